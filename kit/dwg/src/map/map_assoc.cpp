// Clip boundaries (spatial filters) and dimension associations.
#include <bit>
#include <string>

#include "kit/dwg/format_error.h"
#include "checked_count.h"
#include "mapper.h"

namespace kit::dwg::detail {

namespace {

// Clip boundary of a block reference or external reference (XCLIP).
bool spatialFilter(Mapper& m, Obj& o)
{
    BitReader& d = o.d;
    GroupWriter& w = m.w();
    const int n = checkedCount(d.BS(), d, 128);
    w.str(100, "AcDbFilter");
    w.str(100, "AcDbSpatialFilter");
    w.integer(70, n);
    for (int i = 0; i < n; ++i)
        w.point(10, d.RD2());
    w.point(210, d.BD3());
    w.point(11, d.BD3());
    w.integer(71, d.BS());
    const int front = d.BS();
    w.integer(72, front);
    if (front)
        w.dbl(40, d.BD());
    const int back = d.BS();
    w.integer(73, back);
    if (back)
        w.dbl(41, d.BD());
    // The inverse block transformation, then the transformation into the boundary's system.
    for (int i = 0; i < 24; ++i)
        w.dbl(40, d.BD());
    return true;
}

// Object snap references of an associative dimension: one per set bit of the associativity
// flags, each reference with a last-point reference followed by that reference.
bool dimAssoc(Mapper& m, Obj& o)
{
    BitReader& d = o.d;
    GroupWriter& w = m.w();
    w.str(100, "AcDbDimAssoc");
    w.handle(330, o.h());
    const int32_t associativity = d.BL();
    w.integer(90, associativity);
    w.integer(70, d.B());
    w.integer(71, d.RC());
    int due = std::popcount(uint32_t(associativity) & 0x3f);
    bool lastPoint = false;
    for (int refs = 0; (due > 0 || lastPoint) && refs < 12; ++refs) {
        if (!lastPoint)
            --due;
        w.str(1, m.text(o));
        const int osnap = d.RC();
        w.integer(72, osnap);
        const int xrefs = checkedCount(d.BS(), o.s.handles(), 8);
        for (int i = 0; i < xrefs; ++i)
            w.handle(331, o.h());
        if (osnap != 0 && xrefs > 0) {
            w.integer(73, d.BS());
            w.integer(91, d.BL());
            const int paths = checkedCount(d.BS(), d, 8);
            for (int i = 0; i < paths; ++i)
                w.str(301, m.text(o));
        }
        w.dbl(40, d.BD());
        w.point(10, d.BD3());
        if (osnap == 6 || osnap == 11) {
            const int32_t objects = checkedCount(d.BL(), o.s.handles(), 8);
            for (int32_t i = 0; i < objects; ++i)
                w.handle(332, o.h());
            w.integer(74, d.BS());
            w.integer(92, d.BL());
            const int paths = checkedCount(d.BS(), d, 8);
            for (int i = 0; i < paths; ++i)
                w.str(302, m.text(o));
        }
        lastPoint = d.B();
        w.integer(75, lastPoint);
    }
    return due == 0 && !lastPoint;
}

}  // namespace

bool assocObject(Mapper& m, Obj& o, const QByteArray& kind)
{
    struct Decoder {
        const char* kind;
        bool (*decode)(Mapper&, Obj&);
    };
    static const Decoder kDecoders[] = {
        {"SPATIAL_FILTER", spatialFilter},
        {"DIMASSOC", dimAssoc},
    };
    // Several of these objects hold lists whose entries are known only in the forms the
    // drawings seen so far hold; an object whose data is not read to its end (byte padding
    // aside) holds something else and is kept as it is rather than written with wrong groups.
    for (const Decoder& k : kDecoders)
        if (kind == k.kind)
            return k.decode(m, o) && o.d.remaining() < 8;
    return false;
}

}  // namespace kit::dwg::detail
