// Colours of table cells and the block reference part of a table.
#include "checked_count.h"
#include "kit/dwg/format_error.h"
#include "table_parts.h"

namespace kit::dwg::detail {

// A colour of tables and table styles: stored with its true colour in every release.
Color tableCmc(Mapper& m, Obj& o)
{
    return m.cmc(o, true);
}

// A colour of a table or table style, as the colour index the DXF shows (the DXF of tables
// has no groups for true colours).
void tableColor(GroupWriter& w, const Color& c, int indexCode)
{
    // ByLayer 256, ByBlock 0, none (no colour at all) 257.
    int index = c.index;
    if (c.method == 0xC0)
        index = 256;
    else if (c.method == 0xC1)
        index = 0;
    else if (c.method == 0xC8)
        index = 257;
    else if (c.hasRgb && (index <= 0 || index >= 256))
        index = nearestColorIndex(c.rgb & 0xffffff);  // a true colour shows as its nearest index
    w.integer(indexCode, index);
}

TableReference tableReference(Mapper& m, Obj& o)
{
    BitReader& d = o.d;
    TableReference r;
    r.at = d.BD3();
    if (!m.r2000()) {
        r.scale = d.BD3();
    } else {
        switch (d.BB()) {
        case 3: break;
        case 1:
            r.scale.y = d.DD(1.0);
            r.scale.z = d.DD(1.0);
            break;
        case 2:
            r.scale.x = d.RD();
            r.scale.y = r.scale.z = r.scale.x;
            break;
        default:
            r.scale.x = d.RD();
            r.scale.y = d.DD(r.scale.x);
            r.scale.z = d.DD(r.scale.x);
            break;
        }
    }
    r.rotation = d.BD();
    r.extrusion = d.BD3();
    const bool attributes = d.B();
    int32_t owned = 0;
    if (m.r2004() && attributes)
        owned = checkedCount(d.BL(), o.s.handles(), 8);
    r.block = o.h();
    if (attributes) {
        if (!m.r2004()) {
            o.h();
            o.h();
        } else {
            for (int32_t i = 0; i < owned; ++i)
                o.h();
        }
        o.h();  // the sequence end
    }
    return r;
}

void writeReference(Mapper& m, const TableReference& r)
{
    GroupWriter& w = m.w();
    w.str(100, "AcDbBlockReference");
    w.str(2, m.nameOf(r.block));
    w.point(10, r.at);
    scaleAndRotation(w, r.scale, r.rotation);
    normal(w, r.extrusion);
}

}  // namespace kit::dwg::detail
