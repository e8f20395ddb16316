#pragma once
// Builds DWG files of the releases before R13 byte by byte, from the description of the format:
// a header with the drawing variables and the table locators, the sections of entities, the
// tables and the block entities.
#include <QByteArray>
#include <QtEndian>
#include <cstring>
#include <vector>

namespace olddwg {

// Little-endian byte builder.
struct Bytes {
    QByteArray b;
    Bytes& u8(int v) { b.append(char(v & 0xff)); return *this; }
    Bytes& i16(int v) { char c[2]; qToLittleEndian<int16_t>(int16_t(v), c); b.append(c, 2); return *this; }
    Bytes& i32(int v) { char c[4]; qToLittleEndian<int32_t>(v, c); b.append(c, 4); return *this; }
    Bytes& f64(double v) { char c[8]; qToLittleEndian<double>(v, c); b.append(c, 8); return *this; }
    Bytes& pt(double x, double y) { return f64(x).f64(y); }
    Bytes& pt(double x, double y, double z) { return f64(x).f64(y).f64(z); }
    Bytes& name(const char* s, int n) { QByteArray f(s); f.resize(n, '\0'); b.append(f); return *this; }
    Bytes& str(const char* s) { i16(int(strlen(s)) + 1); b.append(s); b.append('\0'); return *this; }
};

// Mode bits and option bits of an entity record.
constexpr int kColor = 0x01, kLtype = 0x02, kElevation = 0x04, kThickness = 0x08, kAttribs = 0x80;
constexpr int opt2(int n) { return 0x8000 >> (n - 1); }
constexpr int opt3(int n) { return 0x80 >> (n - 1); }

// One R10 to R12 record: kind, mode, size, 16-bit layer, two option bytes, the body, a CRC
// (not checked).
inline QByteArray record(int kind, int mode, int layer, int options, const Bytes& body)
{
    Bytes r;
    r.u8(kind).u8(mode).i16(1 + 1 + 2 + 2 + 2 + int(body.b.size()) + 2).i16(layer);
    r.u8(options >> 8).u8(options & 0xff);
    r.b.append(body.b);
    r.i16(0);
    return r.b;
}

// One R2.5 to R9 record: kind, mode, size, 8-bit layer, an unused byte, two option bytes, the
// body; no CRC.
inline QByteArray record9(int kind, int mode, int layer, int options, const Bytes& body, int unused = 0)
{
    Bytes r;
    r.u8(kind).u8(mode).i16(1 + 1 + 2 + 1 + 1 + 2 + int(body.b.size())).u8(layer).u8(unused);
    r.u8(options >> 8).u8(options & 0xff);
    r.b.append(body.b);
    return r.b;
}

// One R2.1 record: kind, mode, size, 16-bit layer, two option bytes, the body; no CRC.
inline QByteArray record21(int kind, int mode, int layer, int options, const Bytes& body)
{
    Bytes r;
    r.u8(kind).u8(mode).i16(1 + 1 + 2 + 2 + 2 + int(body.b.size())).i16(layer);
    r.u8(options >> 8).u8(options & 0xff);
    r.b.append(body.b);
    return r.b;
}

struct R12File {
    QByteArray entities, blockEntities;
    std::vector<QByteArray> blocks, layers, styles, ltypes;
    // The release: its code, the size of its header and the count of header variables at 0x11.
    // R11/R12 put sentinels around the parts; the older ones do not. Before R10 the end of the
    // block entities is at 0x24.
    const char* code = "AC1009";
    int headerSize = 0x6bd + 2;
    int headerVars = 205;

    static R12File release(const char* code, int headerSize, int headerVars)
    {
        R12File f;
        f.code = code;
        f.headerSize = headerSize;
        f.headerVars = headerVars;
        return f;
    }
    bool r11() const { return std::strcmp(code, "AC1009") == 0; }
    bool beforeR10() const { return !r11() && std::strcmp(code, "AC1006") != 0; }

    QByteArray build() const
    {
        QByteArray h(headerSize, '\0');
        memcpy(h.data(), code, 6);
        qToLittleEndian<int16_t>(int16_t(headerVars), h.data() + 0x11);
        auto putF = [&](int at, double v) { qToLittleEndian<double>(v, h.data() + at); };
        auto put16 = [&](int at, int v) { qToLittleEndian<int16_t>(int16_t(v), h.data() + at); };
        auto put32 = [&](int at, uint32_t v) { qToLittleEndian<uint32_t>(v, h.data() + at); };
        putF(0xb8, 420.0);  // $LIMMAX
        putF(0xc0, 297.0);
        putF(0x132, 2.5);   // $LTSCALE
        put16(0x14a, 1);    // $CLAYER: the second layer
        putF(0x1db, 3.5);   // $DIMTXT
        putF(0x1e3, 0.09);  // $DIMCEN

        const QByteArray sentinel(r11() ? 16 : 0, '\x5a');
        QByteArray file = h;
        auto section = [&](const QByteArray& data) {
            file += sentinel;
            const qint64 at = file.size();
            file += data;
            file += sentinel;
            return uint32_t(at);
        };
        const uint32_t ents = section(entities);
        put32(0x14, ents);
        put32(0x18, ents + uint32_t(entities.size()));
        auto table = [&](int locator, const std::vector<QByteArray>& items) {
            QByteArray data;
            for (const QByteArray& i : items)
                data += i;
            const uint32_t at = section(data);
            put16(locator, items.empty() ? 0 : int(items.front().size()));
            put16(locator + 2, int(items.size()));
            put32(locator + 6, at);
        };
        table(0x2c, blocks);
        table(0x36, layers);
        table(0x40, styles);
        table(0x4a, ltypes);
        const uint32_t blockAt = section(blockEntities);
        put32(0x1c, blockAt);
        put32(0x20, uint32_t(blockEntities.size()) | 0x40000000u);
        if (beforeR10())
            put32(0x24, blockAt + uint32_t(blockEntities.size()));
        file.replace(0, h.size(), h);
        return file;
    }
};

}  // namespace olddwg
