// HELIX, whose fields class_kinds.h describes (the mirror of map/map_more_entities.cpp).
#include "../class_kinds.h"
#include "kind_writing.h"
#include "writer.h"

namespace kit::dwg::detail {

namespace {

void writeFields(BitWriter& d, GroupView g, std::span<const ClassField> fields)
{
    for (const ClassField& f : fields) {
        switch (f.type) {
        case FieldType::Bit: d.B(g.dbl(f.code, f.fallback) != 0); break;
        case FieldType::BitShort: d.BS(int16_t(g.dbl(f.code, f.fallback))); break;
        case FieldType::Real: d.BD(g.dbl(f.code, f.fallback)); break;
        case FieldType::Point: d.BD3(g.point(f.code, f.point)); break;
        }
    }
}

const ClassKind* kindOf(const DxfObject& obj) { return classKind(obj.name); }

// The type code the kind is written with: its class's number (0 when the drawing has no such
// class).
int typeOf(const Writer& w, const DxfObject& obj)
{
    return w.classType(QByteArray::fromRawData(obj.name.data(), qsizetype(obj.name.size())));
}

}  // namespace

bool classEntityKnown(const Writer& w, const DxfObject& obj) { return kindOf(obj) && typeOf(w, obj) != 0; }

int writeClassEntity(Writer& w, Out& o, const DxfObject& obj, GroupView all)
{
    const ClassKind* k = kindOf(obj);
    const int type = k ? typeOf(w, obj) : 0;
    if (!type)
        return -1;
    writeHelixSpline(w, o, obj, all);
    writeFields(o.d, all.sub(k->marker), k->fields);
    return type;
}

}  // namespace kit::dwg::detail
