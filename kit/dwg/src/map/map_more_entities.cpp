// Entity kinds stored under a class number whose fields class_kinds.h describes: HELIX,
// ARC_DIMENSION, LIGHT and SECTIONOBJECT, written as the groups their DXF shows.
#include "../class_kinds.h"
#include "checked_count.h"
#include "entity_parts.h"

namespace kit::dwg::detail {

namespace {

// A colour as the kind's DXF group shows it: left out when it is the kind's default index.
void writeColor(GroupWriter& w, const Color& c, const ClassField& f)
{
    if (c.hasRgb && c.method == 0xC2) {
        w.integer(f.code, nearestColorIndex(c.rgb & 0xffffff));
        w.integer(f.code + 358, int64_t(c.rgb & 0xffffff));
    } else if (c.index != int16_t(f.fallback)) {
        w.integer(f.code, c.index);
    }
}

void readFields(Mapper& m, Obj& o, std::span<const ClassField> fields)
{
    BitReader& d = o.d;
    GroupWriter& w = m.w();
    for (const ClassField& f : fields) {
        switch (f.type) {
        case FieldType::Bit: w.integer(f.code, d.B()); break;
        case FieldType::BitShort: w.integer(f.code, d.BS()); break;
        case FieldType::BitLong: w.integer(f.code, d.BL()); break;
        case FieldType::RawChar: w.integer(f.code, d.RC()); break;
        case FieldType::Real: w.dbl(f.code, d.BD()); break;
        case FieldType::Angle: w.dbl(f.code, d.BD() * kRadToDeg); break;
        case FieldType::Point: w.point(f.code, d.BD3()); break;
        case FieldType::Text: w.str(f.code, m.text(o)); break;
        case FieldType::Color: writeColor(w, m.cmc(o), f); break;
        case FieldType::PointList: {
            const int32_t n = checkedCount(d.BL(), d, 6);
            w.integer(int(f.fallback), n);
            for (int32_t i = 0; i < n; ++i)
                w.point(f.code, d.BD3());
            break;
        }
        case FieldType::Handle:
            if (const uint64_t h = o.h())
                w.handle(f.code, h);
            break;
        }
    }
}

}  // namespace

bool classEntity(Mapper& m, Obj& o, const QByteArray& kind)
{
    const ClassKind* k = classKind(std::string_view(kind.constData(), size_t(kind.size())));
    if (!k)
        return false;
    switch (k->base) {
    case ClassBase::Spline: splineEntity(m, o, true); break;
    case ClassBase::Dimension: dimension(m, o); break;
    case ClassBase::None: break;
    }
    m.w().str(100, k->marker);
    readFields(m, o, k->fields);
    return true;
}

}  // namespace kit::dwg::detail
