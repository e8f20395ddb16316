// Proxies of the release being written, for objects the kit keeps as the stored data of another
// release: the class the object belongs to, and for entities the graphics that programs without
// the class draw (those go with the common entity data).
#include "writer.h"

#include "kit/dwg/format_error.h"
#include "parsers.h"

namespace kit::dwg::detail {

namespace {

// The drawing format a proxy's data is of, as the release numbers it (low word).
uint32_t drawingFormat(Version v) { return 19 + 2 * uint32_t(v); }

}  // namespace

int64_t proxyClass(GroupView g, bool entity)
{
    const int type = entity ? 498 : 499;
    const int64_t stored = g.integer(91, type);
    if (stored != type)
        return stored;
    // The stored data is itself a proxy: its class follows the common header.
    const int64_t from = g.integer(95) - 1;
    QByteArray data;
    for (int k : g.all(310))
        data.append(g.at(k).text().data(), qsizetype(g.at(k).text().size()));
    const int64_t bits = g.integer(93);
    if (from < 0 || from > int64_t(Version::R2018) || data.isEmpty() || bits <= 0 || bits > int64_t(data.size()) * 8)
        return type;
    const Version v = Version(from);
    BitWriter head(v);
    head.MS(uint32_t(data.size()));
    if (v >= Version::R2010)
        head.UMC(uint64_t(data.size()) * 8 - uint64_t(bits));
    QByteArray object(reinterpret_cast<const char*>(head.data()), qsizetype(head.sizeBytes()));
    object += data;
    object += QByteArray(2, '\0');  // the CRC place
    try {
        const ObjectInfo info = readObjectHeader(object, 0, v, [entity](int t) { return entity && t == 498; });
        if (info.type != type)
            return type;
        BitReader r(object, v);
        r.setEnd(info.dataEnd);
        r.seek(info.bodyBegin);
        return r.BL();
    } catch (const FormatError&) {
        return type;
    }
}

bool hasGraphics(GroupView all)
{
    const GroupView e = all.sub("AcDbEntity");
    return (e.has(92) || e.has(160)) && e.has(310);
}

int writeProxy(Writer& w, Out& o, int64_t classId, bool entity)
{
    const int type = entity ? 498 : 499;
    // The application's class: its number in the classes section (a fixed type below 500).
    if (classId <= 0 || (classId >= 500 && classId - 500 >= int64_t(w.in().classes.size())))
        classId = type;
    o.d.BL(int32_t(classId));
    o.d.BL(int32_t(drawingFormat(w.version())));
    if (w.r2018())
        o.d.BL(0);  // maintenance release
    if (w.r2000())
        o.d.B(false);  // the data is of DWG, not of DXF
    // The stored data is of another release and cannot be carried over: the proxy holds no data
    // and no object references of its own.
    return type;
}

}  // namespace kit::dwg::detail
