// Sentinel-framed sections and the classes section.
#include <algorithm>
#include <cstring>

#include "kit/dwg/bit_writer.h"
#include "kit/dwg/crc.h"
#include "kit/dwg/format_error.h"
#include "parsers.h"
#include "sections.h"

namespace kit::dwg::detail {

namespace {

constexpr uint8_t kClassesSentinel[16] = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                          0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};
// A drawing with more custom classes than this is damage.
constexpr int kMaxClasses = 5000;

}  // namespace

FramedSection openFramedSection(const QByteArray& section, const uint8_t (&sentinel)[16], Version v,
                                int maintenance, const char* what, QStringList& findings)
{
    if (section.size() < 16 + 4 || std::memcmp(section.constData(), sentinel, 16) != 0)
        throw FormatError(ErrorCode::BadSection, std::string("DWG ") + what + " section does not start with its sentinel");
    const uint32_t size = readLE32(section, 16);
    qint64 dataBegin = 20;
    if ((v >= Version::R2010 && maintenance > 3) || v >= Version::R2018)
        dataBegin += 4;  // high half of the size
    if (qint64(size) > section.size() - dataBegin)
        throw FormatError(ErrorCode::BadSection, std::string("DWG ") + what + " section claims "
                                                     + std::to_string(size) + " bytes but holds "
                                                     + std::to_string(section.size() - dataBegin));
    const qint64 crcAt = dataBegin + size;
    if (crcAt + 2 <= section.size()) {
        const auto* p = reinterpret_cast<const uint8_t*>(section.constData());
        const uint16_t computed = crc8(0xC0C1, p + 16, size_t(crcAt - 16));
        const uint16_t stored = readLE16(section, crcAt);
        if (computed != stored)
            findings << QStringLiteral("%1 section CRC mismatch (stored %2, computed %3)")
                            .arg(QLatin1String(what), hex(stored), hex(computed));
    }
    return {uint64_t(dataBegin) * 8, uint64_t(crcAt) * 8};
}

uint64_t findStringStream(BitReader& r, uint64_t beginBit, uint64_t endBit)
{
    if (endBit < beginBit + 1)
        return 0;
    uint64_t pos = endBit - 1;
    r.seek(pos);
    if (!r.B())
        return 0;
    if (pos < beginBit + 16)
        throw FormatError(ErrorCode::BadObject, "string stream size lies before the data");
    pos -= 16;
    r.seek(pos);
    uint64_t size = r.RS();
    if (size & 0x8000) {
        if (pos < beginBit + 16)
            throw FormatError(ErrorCode::BadObject, "string stream size lies before the data");
        pos -= 16;
        r.seek(pos);
        const uint64_t hi = r.RS();
        size = (size & 0x7fff) | (hi << 15);
    }
    if (size > pos - beginBit)
        throw FormatError(ErrorCode::BadObject, "string stream of " + std::to_string(size)
                                                    + " bits is larger than its data");
    return pos - size;
}

QList<ClassInfo> parseClasses(const QByteArray& section, Version v, int maintenance, QStringList& findings)
{
    const FramedSection f = openFramedSection(section, kClassesSentinel, v, maintenance, "classes", findings);
    BitReader r(section, v);
    r.setEnd(f.dataEnd);
    r.seek(f.dataBegin);
    QList<ClassInfo> out;

    if (v < Version::R2004) {
        const uint64_t endByte = f.dataEnd / 8;
        while ((r.position() + 7) / 8 + 1 < endByte) {
            ClassInfo c;
            c.number = uint16_t(r.BS());
            c.proxyFlags = uint16_t(r.BS());
            c.appName = r.TV();
            c.cppName = r.TV();
            c.dxfName = r.TV();
            c.wasZombie = r.B();
            c.isEntity = uint16_t(r.BS()) == 0x1F2;
            out.append(c);
            if (out.size() > kMaxClasses)
                throw FormatError(ErrorCode::LimitExceeded, "DWG classes section lists too many classes");
        }
        return out;
    }

    BitReader strings(section, v);
    bool split = false;
    if (v >= Version::R2007) {
        const uint32_t bitSize = r.RL();
        const uint64_t mainEnd = f.dataBegin + bitSize;
        if (mainEnd > f.dataEnd)
            throw FormatError(ErrorCode::BadSection, "DWG classes section bit size exceeds the section");
        const uint64_t strBegin = findStringStream(strings, f.dataBegin, mainEnd);
        if (strBegin) {
            strings.seek(strBegin);
            strings.setEnd(mainEnd);
            split = true;
        }
        r.seek(f.dataBegin + 32);
    }
    const int maxNumber = uint16_t(r.BS());
    r.RC();
    r.RC();
    r.B();
    const int count = maxNumber - 499;
    if (count < 0 || count > kMaxClasses)
        throw FormatError(ErrorCode::BadSection, "DWG classes section has an implausible highest class number "
                                                     + std::to_string(maxNumber));
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        ClassInfo c;
        c.number = uint16_t(r.BS());
        c.proxyFlags = uint16_t(r.BS());
        BitReader& t = split ? strings : r;
        c.appName = t.text();
        c.cppName = t.text();
        c.dxfName = t.text();
        c.wasZombie = r.B();
        c.isEntity = uint16_t(r.BS()) == 0x1F2;
        c.instanceCount = r.BL();
        r.BL();  // release of the class
        r.BL();  // maintenance release of the class
        r.BL();
        r.BL();
        out.append(c);
    }
    return out;
}

}  // namespace kit::dwg::detail

namespace kit::dwg::detail {

QByteArray frameSection(const uint8_t (&sentinel)[16], const BitWriter& data, Version v, int maintenance)
{
    QByteArray out;
    const uint32_t size = uint32_t(data.sizeBytes());
    out.reserve(qsizetype(size) + 48);
    out.append(reinterpret_cast<const char*>(sentinel), 16);
    for (int k = 0; k < 4; ++k)
        out.push_back(char(uint8_t(size >> (8 * k))));
    if ((v >= Version::R2010 && maintenance > 3) || v >= Version::R2018)
        out.append(4, '\0');  // high half of the size
    out.append(reinterpret_cast<const char*>(data.data()), qsizetype(size));
    const uint16_t crc = crc8(0xC0C1, reinterpret_cast<const uint8_t*>(out.constData()) + 16, size_t(out.size() - 16));
    out.push_back(char(uint8_t(crc)));
    out.push_back(char(uint8_t(crc >> 8)));
    // The end sentinel is the start sentinel with every bit inverted.
    for (uint8_t b : sentinel)
        out.push_back(char(uint8_t(~b)));
    return out;
}

QByteArray writeClasses(const QList<ClassInfo>& given, Version v, int maintenance)
{
    // From R2004 the section opens with the highest class number, which readers take as 499 plus
    // the number of classes and refuse below 500. AutoCAD's files always list classes; a drawing
    // without any (one from R12) gets the one of its layouts, which every file of these releases
    // lists.
    QList<ClassInfo> classes = given;
    if (classes.isEmpty() && v >= Version::R2004) {
        ClassInfo layout;
        layout.number = 500;
        layout.appName = QStringLiteral("ObjectDBX Classes");
        layout.cppName = QStringLiteral("AcDbLayout");
        layout.dxfName = QStringLiteral("LAYOUT");
        classes.append(layout);
    }
    BitWriter w(v);
    if (v < Version::R2004) {
        for (const ClassInfo& c : classes) {
            w.BS(int16_t(c.number));
            w.BS(int16_t(c.proxyFlags));
            w.TV(c.appName);
            w.TV(c.cppName);
            w.TV(c.dxfName);
            w.B(c.wasZombie);
            w.BS(int16_t(c.isEntity ? 0x1F2 : 0x1F3));
        }
        return frameSection(kClassesSentinel, w, v, maintenance);
    }
    // From R2007 the names go into a string stream after the values; the data starts with the bit
    // size of values and names.
    const bool split = v >= Version::R2007;
    BitWriter strings(v);
    BitWriter& t = split ? strings : w;
    if (split)
        w.RL(0);
    int highest = 499;
    for (const ClassInfo& c : classes)
        highest = std::max(highest, c.number);
    w.BS(int16_t(highest));
    w.RC(0);
    w.RC(0);
    w.B(true);
    for (const ClassInfo& c : classes) {
        w.BS(int16_t(c.number));
        w.BS(int16_t(c.proxyFlags));
        t.text(c.appName);
        t.text(c.cppName);
        t.text(c.dxfName);
        w.B(c.wasZombie);
        w.BS(int16_t(c.isEntity ? 0x1F2 : 0x1F3));
        w.BL(std::max(0, c.instanceCount));
        w.BL(0);  // release of the class
        w.BL(0);  // its maintenance release
        w.BL(0);
        w.BL(0);
    }
    if (split) {
        const uint64_t bits = strings.position();
        w.append(strings);
        w.textStreamSize(bits);
        w.B(bits != 0);
        w.patchRL(0, uint32_t(w.position()));
    }
    return frameSection(kClassesSentinel, w, v, maintenance);
}

}  // namespace kit::dwg::detail
