// Entity kinds whose fields class_kinds.h describes (the mirror of map/map_more_entities.cpp).
#include <map>
#include <numbers>

#include "../class_kinds.h"
#include "kind_writing.h"
#include "writer.h"
#include "write_solids.h"

namespace kit::dwg::detail {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

// The groups of a kind's own part, taken field by field: a code that comes more than once (two
// binary parts with their sizes, matrices) gives its groups in order, whatever the order of the
// codes (another writer may order a subclass's groups otherwise).
class Groups {
public:
    explicit Groups(GroupView g) : m_g(g) {}
    // The index of the code's next group not taken yet, or -1.
    int take(int code)
    {
        int& used = m_used[code];
        int seen = 0;
        for (int k = m_g.begin(); k < m_g.end(); ++k)
            if (m_g.at(k).code == code && seen++ == used) {
                ++used;
                return k;
            }
        return -1;
    }
    double number(int code, double fallback)
    {
        const int k = take(code);
        if (k < 0)
            return fallback;
        const Group& x = m_g.at(k);
        return x.type == ValueType::Double ? x.d : double(x.i);
    }
    Point3 point(int code, Point3 fallback)
    {
        const int k = take(code);
        return k < 0 ? fallback : pointAt(k);
    }
    // The point whose X group is at k (Y and Z follow it).
    Point3 pointAt(int k) const
    {
        const int code = m_g.at(k).code;
        Point3 p{m_g.at(k).d, 0, 0};
        if (k + 1 < m_g.end() && m_g.at(k + 1).code == code + 10)
            p.y = m_g.at(k + 1).d;
        if (k + 2 < m_g.end() && m_g.at(k + 2).code == code + 20)
            p.z = m_g.at(k + 2).d;
        return p;
    }

private:
    GroupView m_g;
    std::map<int, int> m_used;
};

void writeFields(Writer& w, Out& o, GroupView view, std::span<const ClassField> fields)
{
    BitWriter& d = o.d;
    Groups g(view);
    for (const ClassField& f : fields) {
        if (f.fromR2000 && !w.r2000())
            continue;
        switch (f.type) {
        case FieldType::Bit: d.B(g.number(f.code, f.fallback) != 0); break;
        case FieldType::BitShort: d.BS(int16_t(g.number(f.code, f.fallback))); break;
        case FieldType::BitLong: d.BL(int32_t(g.number(f.code, f.fallback))); break;
        case FieldType::RawChar: d.RC(uint8_t(g.number(f.code, f.fallback))); break;
        case FieldType::Real: d.BD(g.number(f.code, f.fallback)); break;
        case FieldType::Angle: d.BD(g.number(f.code, f.fallback) * kDegToRad); break;
        case FieldType::Point: d.BD3(g.point(f.code, f.point)); break;
        case FieldType::Text: {
            const int k = g.take(f.code);
            w.text(o, k < 0 ? QByteArray() : unescapedText(view.at(k).text));
            break;
        }
        case FieldType::Color: {
            Color c;
            c.index = int16_t(g.number(f.code, f.fallback));
            const int rgb = g.take(f.code + 358);
            if (rgb >= 0) {
                c.hasRgb = true;
                c.rgb = uint32_t(view.at(rgb).i) & 0xffffff;
            }
            d.CMC(c);
            break;
        }
        case FieldType::PointList: {
            std::vector<Point3> points;
            for (int k = g.take(f.code); k >= 0; k = g.take(f.code))
                points.push_back(g.pointAt(k));
            d.BL(int32_t(points.size()));
            for (const Point3& p : points)
                d.BD3(p);
            break;
        }
        case FieldType::Handle: {
            const int k = f.code ? g.take(f.code) : -1;
            o.handle(uint8_t(f.fallback), w.keptOrNull(k < 0 ? 0 : view.at(k).h));
            break;
        }
        case FieldType::HandleList: {
            std::vector<uint64_t> handles;
            for (int k = f.code ? g.take(f.code) : -1; k >= 0; k = g.take(f.code))
                if (const uint64_t h = w.keptOrNull(view.at(k).h))
                    handles.push_back(h);
            d.BS(int16_t(handles.size()));
            for (uint64_t h : handles)
                o.handle(uint8_t(f.fallback), h);
            break;
        }
        case FieldType::Matrix:
            for (int i = 0; i < 16; ++i)
                d.BD(g.number(f.code, i % 5 == 0 ? 1.0 : 0.0));  // the identity where groups are missing
            break;
        case FieldType::Binary: {
            // The size group, then the data's groups right after it.
            QByteArray data;
            const int size = g.take(int(f.fallback));
            for (int k = size + 1; size >= 0 && k < view.end() && view.at(k).code == f.code; ++k) {
                data.append(view.at(k).text.data(), qsizetype(view.at(k).text.size()));
                g.take(f.code);
            }
            d.BL(int32_t(data.size()));
            d.bytes(data);
            break;
        }
        }
    }
}

const ClassKind* kindOf(const DxfObject& obj) { return classKind(obj.name); }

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
    if (k && k->base == ClassBase::Surface && !w.modeler().writable(obj))
        return false;  // modeler data of a form the target cannot hold
    return k && typeOf(w, *k, obj) != 0;
}

int writeClassEntity(Writer& w, Out& o, const DxfObject& obj, GroupView all)
{
    const ClassKind* k = kindOf(obj);
    const int type = k ? typeOf(w, *k, obj) : 0;
    if (!type)
        return -1;
    switch (k->base) {
    case ClassBase::Spline: writeHelixSpline(w, o, obj, all); break;
    case ClassBase::Dimension: writeDimensionPart(w, o, obj, all); break;
    case ClassBase::Surface: {
        w.modeler().write(w, o, obj, all);
        const GroupView g = all.sub("AcDbSurface");
        o.d.BS(int16_t(g.integer(71, 6)));
        o.d.BS(int16_t(g.integer(72, 6)));
        break;
    }
    case ClassBase::None:
    case ClassBase::OleFrame:
    case ClassBase::Ole1Frame: break;
    }
    writeFields(w, o, all.sub(k->marker), k->fields);
    return type;
}

}  // namespace kit::dwg::detail
