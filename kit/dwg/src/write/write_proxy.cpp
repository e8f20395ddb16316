// Proxies of the release being written, for objects the kit keeps as the stored data of another
// release (or of a kind the release lacks): the class the object belongs to, and for entities the
// graphics that programs without the class draw (those go with the common entity data).
#include "writer.h"

namespace kit::dwg::detail {

namespace {

// The drawing format a proxy's data is of, as the release numbers it (low word).
uint32_t drawingFormat(Version v) { return 19 + 2 * uint32_t(v); }

}  // namespace

int writeProxy(Writer& w, Out& o, GroupView all, bool entity)
{
    const GroupView g = all.sub(entity ? "AcDbProxyEntity" : "AcDbProxyObject");
    const int type = entity ? 498 : 499;
    // The application's class: its number in the classes section (a fixed type below 500).
    int64_t classId = g.integer(91, type);
    if (classId >= 500 && classId - 500 >= int64_t(w.in().classes.size()))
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
