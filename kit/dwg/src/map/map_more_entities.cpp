// HELIX, whose fields class_kinds.h describes, written as the groups its DXF shows.
#include "../class_kinds.h"
#include "entity_parts.h"
#include "kind_reading.h"

namespace kit::dwg::detail {

namespace {

// Reads the fields and writes their groups.
void readFields(Mapper& m, Obj& o, std::span<const ClassField> fields)
{
    BitReader& d = o.d;
    GroupWriter& w = m.w();
    for (const ClassField& f : fields) {
        switch (f.type) {
        case FieldType::Bit: w.integer(f.code, d.B()); break;
        case FieldType::BitShort: w.integer(f.code, d.BS()); break;
        case FieldType::Real: w.dbl(f.code, d.BD()); break;
        case FieldType::Point: w.point(f.code, d.BD3()); break;
        }
    }
}

}  // namespace

bool classEntity(Mapper& m, Obj& o, const QByteArray& kind)
{
    const ClassKind* k = classKind(std::string_view(kind.constData(), size_t(kind.size())));
    if (!k)
        return false;
    readHelixSpline(m, o);
    m.w().str(100, k->marker);
    readFields(m, o, k->fields);
    return true;
}

}  // namespace kit::dwg::detail
