// Entity kinds whose fields class_kinds.h describes: HELIX, ARC_DIMENSION, LIGHT, SECTIONOBJECT,
// OLEFRAME, OLE2FRAME and the surfaces (plane, extruded, revolved, swept, lofted, NURBS), written as the groups
// their DXF shows.
#include "../class_kinds.h"
#include "checked_count.h"
#include "entity_parts.h"
#include "kind_reading.h"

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

// Reads the fields and writes their groups; the bytes of a binary field are kept in `binary`.
void readFields(Mapper& m, Obj& o, std::span<const ClassField> fields, QByteArray& binary)
{
    BitReader& d = o.d;
    GroupWriter kept(GroupWriter::Side{});
    for (const ClassField& f : fields) {
        if (f.fromR2000 && !m.r2000())
            continue;
        // A field no DXF group shows is read into a writer whose groups are dropped.
        GroupWriter& w = f.code ? m.w() : kept;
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
        case FieldType::HandleList: {
            const int n = checkedCount(d.BS(), o.s.handles(), 8);
            for (int i = 0; i < n; ++i)
                if (const uint64_t h = o.h(); h && f.code)
                    w.handle(f.code, h);
            break;
        }
        case FieldType::Matrix:
            for (int i = 0; i < 16; ++i)
                w.dbl(f.code, d.BD());
            break;
        case FieldType::Binary: {
            const int32_t n = checkedCount(d.BL(), d, 8);
            binary.resize(n);
            d.bytes(reinterpret_cast<uint8_t*>(binary.data()), size_t(n));
            w.integer(int(f.fallback), n);
            w.binary(f.code, reinterpret_cast<const uint8_t*>(binary.constData()), size_t(n));
            break;
        }
        }
    }
}

// The corners of an OLE frame as its data starts: a 16-bit tag (0x5501), then the upper-left,
// upper-right, lower-right and lower-left corners as raw doubles.
void oleCorners(GroupWriter& w, const QByteArray& data)
{
    constexpr qsizetype kCorners = 2 + 12 * 8;
    if (data.size() < kCorners || uint8_t(data[0]) != 0x01 || uint8_t(data[1]) != 0x55)
        return;
    BitReader r(data, Version::R2000);
    r.RS();
    Point3 c[4];
    for (Point3& p : c)
        p = r.RD3();
    w.point(10, c[0]);
    w.point(11, c[2]);
}

}  // namespace

bool classEntity(Mapper& m, Obj& o, const QByteArray& kind)
{
    const ClassKind* k = classKind(std::string_view(kind.constData(), size_t(kind.size())));
    if (!k)
        return false;
    switch (k->base) {
    case ClassBase::Spline: readHelixSpline(m, o); break;
    case ClassBase::Dimension: readDimensionPart(m, o); break;
    case ClassBase::Surface:
        modelerGeometry(m, o);
        m.w().str(100, "AcDbSurface");
        m.w().integer(71, o.d.BS());
        m.w().integer(72, o.d.BS());
        break;
    case ClassBase::None:
    case ClassBase::OleFrame:
    case ClassBase::Ole1Frame: break;
    }
    GroupWriter& w = m.w();
    w.str(100, k->marker);
    if (k->base == ClassBase::OleFrame)
        w.integer(70, 2);
    QByteArray binary;
    readFields(m, o, k->fields, binary);
    if (k->base == ClassBase::OleFrame)
        oleCorners(w, binary);
    if (k->base == ClassBase::OleFrame || k->base == ClassBase::Ole1Frame)
        w.str(1, "OLE");
    return true;
}

}  // namespace kit::dwg::detail
