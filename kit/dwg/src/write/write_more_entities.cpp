// Entity kinds whose fields class_kinds.h describes (the mirror of map/map_more_entities.cpp).
#include <numbers>

#include "../class_kinds.h"
#include "writer.h"

namespace kit::dwg::detail {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

// The points of one group code in order (a list's points follow its count group).
std::vector<Point3> pointsOf(GroupView g, int code)
{
    std::vector<Point3> out;
    for (int k : g.all(code))
        out.push_back(Point3{g.at(k).d, k + 1 < g.end() && g.at(k + 1).code == code + 10 ? g.at(k + 1).d : 0,
                             k + 2 < g.end() && g.at(k + 2).code == code + 20 ? g.at(k + 2).d : 0});
    return out;
}

void writeFields(Writer& w, Out& o, GroupView g, std::span<const ClassField> fields)
{
    BitWriter& d = o.d;
    for (const ClassField& f : fields) {
        if (f.fromR2000 && !w.r2000())
            continue;
        switch (f.type) {
        case FieldType::Bit: d.B(g.integer(f.code, int64_t(f.fallback)) != 0); break;
        case FieldType::BitShort: d.BS(int16_t(g.integer(f.code, int64_t(f.fallback)))); break;
        case FieldType::BitLong: d.BL(int32_t(g.integer(f.code, int64_t(f.fallback)))); break;
        case FieldType::RawChar: d.RC(uint8_t(g.integer(f.code, int64_t(f.fallback)))); break;
        case FieldType::Real: d.BD(g.dbl(f.code, f.fallback)); break;
        case FieldType::Angle: d.BD(g.dbl(f.code, f.fallback) * kDegToRad); break;
        case FieldType::Point: d.BD3(g.point(f.code, f.point)); break;
        case FieldType::Text: w.text(o, g.text(f.code)); break;
        case FieldType::Color: {
            Color c;
            c.index = int16_t(g.integer(f.code, int64_t(f.fallback)));
            if (g.has(f.code + 358)) {
                c.hasRgb = true;
                c.rgb = uint32_t(g.integer(f.code + 358)) & 0xffffff;
            }
            d.CMC(c);
            break;
        }
        case FieldType::PointList: {
            const std::vector<Point3> points = pointsOf(g, f.code);
            d.BL(int32_t(points.size()));
            for (const Point3& p : points)
                d.BD3(p);
            break;
        }
        case FieldType::Handle: o.handle(uint8_t(f.fallback), w.keptOrNull(g.handle(f.code))); break;
        case FieldType::Matrix: {
            const std::vector<int> at = g.all(f.code);
            for (size_t i = 0; i < 16; ++i)
                d.BD(i < at.size() ? g.at(at[i]).d : (i % 5 == 0 ? 1.0 : 0.0));  // identity
            break;
        }
        case FieldType::Binary: {
            QByteArray data;
            for (int k : g.all(f.code))
                data.append(g.at(k).text.data(), qsizetype(g.at(k).text.size()));
            d.BL(int32_t(data.size()));
            d.bytes(data);
            break;
        }
        }
    }
}

const ClassKind* kindOf(const DxfObject& obj) { return classKind(obj.name); }

// The modeler data in its text form (format 1): the DXF's lines (group 1, continued in groups 3)
// in blocks up to a zero size, then no wireframe and a single data stream. Files from R2013 keep
// the data in the data-storage section, which the writer does not write.
void writeModeler(Out& o, GroupView g)
{
    QByteArray text;
    for (int k = g.begin(); k < g.end(); ++k) {
        const Group& x = g.at(k);
        if (x.code != 1 && x.code != 3)
            continue;
        if (x.code == 1 && !text.isEmpty())
            text += '\n';
        text += unescapedText(x.text);
    }
    text += '\n';
    BitWriter& d = o.d;
    d.B(false);  // the data is there
    d.B(false);
    d.BS(1);
    constexpr qsizetype kBlock = 4096;
    for (qsizetype at = 0; at < text.size(); at += kBlock) {
        const QByteArray block = text.mid(at, kBlock);
        d.BL(int32_t(block.size()));
        d.bytes(block);
    }
    d.BL(0);
    d.B(false);  // no wireframe
    d.B(true);   // no second data stream
}

// The type code the kind is written with: its fixed one, or its class's number (0 when the
// drawing has no such class).
int typeOf(const Writer& w, const ClassKind& k, const DxfObject& obj)
{
    return k.fixedType ? k.fixedType : w.classType(QByteArray(obj.name.data(), qsizetype(obj.name.size())));
}

}  // namespace

bool classEntityKnown(const Writer& w, const DxfObject& obj)
{
    const ClassKind* k = kindOf(obj);
    if (k && k->base == ClassBase::Surface
        && (w.r2013() || !GroupView(w.in(), obj).sub("AcDbModelerGeometry").has(1)))
        return false;  // modeler data only in the text form, before R2013
    return k && typeOf(w, *k, obj) != 0;
}

int writeClassEntity(Writer& w, Out& o, const DxfObject& obj, GroupView all)
{
    const ClassKind* k = kindOf(obj);
    const int type = k ? typeOf(w, *k, obj) : 0;
    if (!type)
        return -1;
    switch (k->base) {
    case ClassBase::Spline: writeSpline(w, o, all); break;
    case ClassBase::Dimension: {
        const GroupView g = all.sub("AcDbDimension");
        writeDimensionCommon(w, o, g);
        o.d.BD3(g.point(10));
        writeDimensionHandles(w, o, g);
        break;
    }
    case ClassBase::Surface: {
        writeModeler(o, all.sub("AcDbModelerGeometry"));
        const GroupView g = all.sub("AcDbSurface");
        o.d.BS(int16_t(g.integer(71, 6)));
        o.d.BS(int16_t(g.integer(72, 6)));
        break;
    }
    case ClassBase::None:
    case ClassBase::OleFrame: break;
    }
    writeFields(w, o, all.sub(k->marker), k->fields);
    return type;
}

}  // namespace kit::dwg::detail
