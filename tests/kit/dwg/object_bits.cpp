// Object-by-object bit comparison of two DWG files of one release (see object_bits.h).
#include "object_bits.h"

#include <algorithm>
#include <exception>

#include "kit/dwg/bit_reader.h"
#include "kit/dwg/file.h"
#include "kit/dwg/read_database.h"
#include "kit/dwg/write_database.h"

namespace dwgbits {

namespace {

using kit::dwg::BitReader;
using kit::dwg::File;
using kit::dwg::ObjectInfo;
using kit::dwg::Version;

// A part of an object's data: where it starts in the compared bits and what it is.
struct Part {
    size_t at = 0;         // index into Bits::bits
    uint64_t origin = 0;   // its first bit's offset from the stream's start
    const char* name = "";
    uint64_t base = 0;     // offsets inside the part count from this stream offset
};

// The compared bits of one stream: the stream with the fields a writer lays out on its own left
// out, and the parts they belong to.
struct Bits {
    std::vector<uint8_t> bits;
    std::vector<Part> parts;
};

struct Streams {
    QString kind;
    Bits data, strings;
};

// Appends the stream bits [from, to) of `r`'s buffer to `out`, as part `name`.
void take(const BitReader& r, uint64_t streamBegin, uint64_t from, uint64_t to, const char* name, uint64_t base,
          Bits& out)
{
    if (to <= from)
        return;
    out.parts.push_back({out.bits.size(), from - streamBegin, name, base - streamBegin});
    const uint8_t* p = r.data();
    for (uint64_t k = from; k < to; ++k)
        out.bits.push_back(uint8_t((p[k >> 3] >> (7 - (k & 7))) & 1));
}

Streams streamsOf(const File& f, const ObjectInfo& info)
{
    const Version v = f.version();
    Streams s;
    s.kind = info.typeName.isEmpty() ? QString::number(info.type) : info.typeName;
    BitReader r(f.objectStream(), v);
    r.setEnd(info.dataEnd);
    r.seek(info.dataBegin);
    // The end of the data stream: from R2007 the texts and their size follow it.
    uint64_t dataEnd = info.handlesBegin;
    if (v >= Version::R2007)
        dataEnd = info.stringsBegin ? info.stringsBegin : info.handlesBegin - 1;
    const uint64_t begin = info.dataBegin;
    r.OT();
    // A class kind's type code is the number the file's classes give it: left out (the kind's
    // name is compared instead).
    uint64_t at = info.type >= 500 ? r.position() : begin;
    if (v >= Version::R2000 && v < Version::R2010) {
        take(r, begin, at, r.position(), "type", begin, s.data);
        r.RL();  // the data's bit size
        at = r.position();
    }
    r.H();
    take(r, begin, at, r.position(), "handle", at, s.data);
    at = r.position();
    while (const uint16_t size = uint16_t(r.BS())) {
        r.H();
        r.skipBits(uint64_t(size) * 8);
    }
    take(r, begin, at, r.position(), "extended data", at, s.data);
    at = r.position();
    if (info.isEntity) {
        if (r.B()) {
            const uint64_t n = v >= Version::R2010 ? r.BLL() : r.RL();
            r.skipBits(n * 8);
        }
        take(r, begin, at, r.position(), "graphics", at, s.data);
        at = r.position();
    }
    if (v < Version::R2000) {
        r.RL();  // the data's bit size
        at = r.position();
    }
    take(r, begin, at, info.bodyBegin, info.isEntity ? "entity" : "common", at, s.data);
    take(r, begin, std::max(at, info.bodyBegin), dataEnd, "own", info.bodyBegin, s.data);
    if (v >= Version::R2007 && info.stringsBegin)
        take(r, info.stringsBegin, info.stringsBegin, info.handlesBegin, "texts", info.stringsBegin, s.strings);
    return s;
}

QString bitsAt(const std::vector<uint8_t>& b, size_t at)
{
    QString t;
    for (size_t k = at; k < std::min(b.size(), at + 24); ++k)
        t += QChar(b[k] ? '1' : '0');
    return t.isEmpty() ? QStringLiteral("(end)") : t;
}

// The first difference of two streams as "stream bit N (part +M): ours ... AutoCAD's ...", or
// an empty text when they agree.
QString firstDifference(const char* stream, const Bits& a, const Bits& b)
{
    size_t k = 0;
    const size_t n = std::min(a.bits.size(), b.bits.size());
    while (k < n && a.bits[k] == b.bits[k])
        ++k;
    if (k == n && a.bits.size() == b.bits.size())
        return {};
    QString part = QStringLiteral("end");
    uint64_t offset = k;
    for (const Part& p : a.parts) {
        if (p.at > k)
            break;
        offset = p.origin + (k - p.at);
        part = QStringLiteral("%1 +%2").arg(QString::fromLatin1(p.name)).arg(offset - p.base);
    }
    return QStringLiteral("%1 bit %2 (%3; %4 against %5 bits): AutoCAD %6, ours %7")
        .arg(QString::fromLatin1(stream))
        .arg(offset)
        .arg(part)
        .arg(a.bits.size())
        .arg(b.bits.size())
        .arg(bitsAt(a.bits, k), bitsAt(b.bits, k));
}

}  // namespace

Comparison compareFiles(const QByteArray& original, const QByteArray& written)
{
    Comparison c;
    try {
        const File a = File::open(original);
        const File b = File::open(written);
        c.release = kit::dwg::releaseCode(a.version());
        if (b.version() != a.version()) {
            c.error = QStringLiteral("written as %1").arg(kit::dwg::releaseCode(b.version()));
            return c;
        }
        QHash<uint64_t, qint64> ours;
        for (const auto& [handle, offset] : b.objectMap())
            ours.insert(handle, offset);
        for (const auto& [handle, offset] : a.objectMap()) {
            const ObjectInfo ia = a.objectInfoAt(offset, false);
            const Streams sa = streamsOf(a, ia);
            ++c.compared;
            ++c.comparedByKind[sa.kind];
            const auto it = ours.constFind(handle);
            if (it == ours.cend()) {
                c.differences.push_back({sa.kind, handle, QStringLiteral("missing")});
                continue;
            }
            const ObjectInfo ib = b.objectInfoAt(*it, false);
            const Streams sb = streamsOf(b, ib);
            QString where;
            if (sb.kind != sa.kind)
                where = QStringLiteral("written as %1").arg(sb.kind);
            if (where.isEmpty())
                where = firstDifference("data", sa.data, sb.data);
            if (where.isEmpty())
                where = firstDifference("strings", sa.strings, sb.strings);
            if (!where.isEmpty())
                c.differences.push_back({sa.kind, handle, where});
        }
    } catch (const std::exception& e) {
        c.error = QString::fromUtf8(e.what());
    }
    return c;
}

Comparison resaveAndCompare(const QByteArray& original)
{
    QByteArray written;
    try {
        const auto db = kit::dwg::readDatabase(original);
        written = kit::dwg::writeDatabase(*db, db->version());
    } catch (const std::exception& e) {
        Comparison c;
        c.error = QString::fromUtf8(e.what());
        return c;
    }
    return compareFiles(original, written);
}

QHash<QString, int> countByKind(const Comparison& c)
{
    QHash<QString, int> n;
    for (const Difference& d : c.differences)
        ++n[d.kind];
    return n;
}

}  // namespace dwgbits
