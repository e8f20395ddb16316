// Style objects: visual styles and materials.
#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "checked_count.h"
#include "kit/dwg/format_error.h"
#include "mapper.h"
#include "../style_fields.h"

namespace kit::dwg::detail {

namespace {

// A CMC colour; "no colour" (method 0xC8 from R2004) is index 257 in the groups, as files
// before R2004 store it.
Color styleColor(Mapper& m, Obj& o)
{
    Color c = m.cmc(o);
    if (c.method == 0xC8)
        c.index = 257;
    return c;
}

// VISUALSTYLE. Before R2010 a fixed list of fields; from R2010 each property is followed by a
// BS flag (group 176) and from R2013 the DXF names the properties by their value type only,
// followed by the properties R2013 added (style_fields.h).
// A colour's RGB goes with the code 358 above its index's (63 -> 421, 62 -> 420).
void visualValue(Mapper& m, Obj& o, Prop type, int code)
{
    BitReader& d = o.d;
    GroupWriter& w = m.w();
    switch (type) {
    case Prop::B: w.integer(code, d.B()); break;
    case Prop::BS: w.integer(code, d.BS()); break;
    case Prop::BL: w.integer(code, d.BL()); break;
    case Prop::BD: w.dbl(code, d.BD()); break;
    case Prop::CMC: m.color(styleColor(m, o), code, code + 358, 0, true); break;
    case Prop::T: w.str(code, m.text(o)); break;
    case Prop::RC: w.integer(code, d.RC()); break;
    case Prop::BLReal: w.dbl(code, double(d.BL())); break;
    }
}

// The fixed field list of files before R2010 (kVisualFieldsBefore2010), read whole, then written
// in the DXF's order.
void visualStyleFields(Mapper& m, Obj& o)
{
    BitReader& d = o.d;
    GroupWriter& w = m.w();
    struct Value {
        int64_t i = 0;
        double d = 0;
        Color c;
    };
    constexpr size_t kCount = std::size(kVisualFieldsBefore2010);
    std::array<Value, kCount> values;
    for (size_t k = 0; k < kCount; ++k) {
        const VisualField& f = kVisualFieldsBefore2010[k];
        Value& v = values[k];
        if (f.fromR2007 && !m.r2007())
            continue;
        switch (f.type) {
        case Prop::B: v.i = d.B(); break;
        case Prop::BS: v.i = d.BS(); break;
        case Prop::BL:
        case Prop::BLReal: v.i = d.BL(); break;
        case Prop::RC: v.i = d.RC(); break;
        case Prop::BD: v.d = d.BD(); break;
        case Prop::CMC: v.c = styleColor(m, o); break;
        case Prop::T: break;
        }
    }
    for (const int code : kVisualDxfOrderBefore2010) {
        if (code == kVisualFaceColorCode) {
            w.integer(code, kVisualFaceColorIndex);
            continue;
        }
        for (size_t k = 0; k < kCount; ++k) {
            const VisualField& f = kVisualFieldsBefore2010[k];
            if (f.code != code)
                continue;
            const Value& v = values[k];
            switch (f.type) {
            case Prop::BD: w.dbl(code, v.d); break;
            case Prop::BLReal: w.dbl(code, double(v.i)); break;
            case Prop::CMC: m.color(v.c, code, code + 358, 0, true); break;
            case Prop::T: break;
            default: w.integer(code, v.i); break;
            }
        }
    }
}

bool visualStyle(Mapper& m, Obj& o)
{
    BitReader& d = o.d;
    GroupWriter& w = m.w();
    w.str(100, "AcDbVisualStyle");
    w.str(2, m.text(o));
    w.integer(70, d.BL());
    if (!m.r2010()) {
        visualStyleFields(m, o);
        return true;
    }
    const int lightingModel = d.BS();
    const bool r2013 = m.r2013();
    // R2013 files keep model 2 in the object; their DXF says 3, the form of the property list
    // it writes, and counts the properties.
    w.integer(177, r2013 ? std::max(lightingModel, 3) : lightingModel);
    w.integer(291, d.B());
    if (r2013)
        w.integer(70, int(std::size(kVisualProps) + std::size(kVisualPropsR2013)));
    for (const VisualProp& p : kVisualProps) {
        if (r2013)
            visualValue(m, o, p.type, visualTypeCode(p.type));
        else
            visualValue(m, o, p.type, p.code);
        w.integer(176, d.BS());
    }
    if (r2013) {
        for (Prop p : kVisualPropsR2013) {
            visualValue(m, o, p, visualTypeCode(p));
            w.integer(176, d.BS());
        }
    }
    return true;
}

// MATERIAL. The DXF leaves out every value at its default, so the object is read whole first.
struct MaterialColor {
    int flag = 0;  // 1: the colour overrides the object's
    double factor = 1.0;
    int32_t rgb = 0;
};

struct MaterialMap {
    double blend = 1.0;
    int projection = 0, tiling = 0, autoTransform = 0;
    double matrix[16] = {};
    int source = 1;  // 0 scene, 1 file, 2 procedural
    QByteArray file;
};

MaterialColor materialColor(BitReader& d)
{
    MaterialColor c;
    c.flag = d.RC();
    c.factor = d.BD();
    if (c.flag == 1)
        c.rgb = d.BL();
    return c;
}

// False for a procedural map (not read: its texture data is not known here).
bool materialMap(Mapper& m, Obj& o, MaterialMap& map)
{
    BitReader& d = o.d;
    map.blend = d.BD();
    map.projection = d.RC();
    map.tiling = d.RC();
    map.autoTransform = d.RC();
    for (double& v : map.matrix)
        v = d.BD();
    map.source = d.RC();
    if (map.source == 1)
        map.file = m.text(o);
    return map.source == 0 || map.source == 1;
}

// The mapper values every sample file stores (planar projection, tiling, no automatic
// transform) and their DXF leaves out; other values are not known to translate one to one.
bool usualMapper(const MaterialMap& map)
{
    return map.projection == kUsualMapper.projection && map.tiling == kUsualMapper.tiling
           && map.autoTransform == kUsualMapper.autoTransform;
}

void writeColor(GroupWriter& w, const MaterialColor& c, const ColorCodes& codes)
{
    if (c.flag != 0)
        w.integer(codes.flag, c.flag);
    if (c.factor != 1.0)
        w.dbl(codes.factor, c.factor);
    if (c.flag == 1)
        w.integer(codes.rgb, c.rgb);
}

void writeMap(GroupWriter& w, const MaterialMap& map, const MapCodes& c)
{
    if (map.blend != 1.0)
        w.dbl(c.blend, map.blend);
    if (map.source != c.defaultSource)
        w.integer(c.source, map.source);
    if (!map.file.isEmpty())
        w.str(c.file, map.file);
    bool identity = true;
    for (int i = 0; i < 16; ++i)
        identity = identity && map.matrix[i] == (i % 5 == 0 ? 1.0 : 0.0);
    if (!identity)
        for (double v : map.matrix)
            w.dbl(c.matrix, v);
}

// Kept raw (false) when a map is procedural or its mapper is not the usual one.
bool material(Mapper& m, Obj& o)
{
    BitReader& d = o.d;
    const QByteArray name = m.text(o);
    const QByteArray description = m.text(o);
    const MaterialColor ambient = materialColor(d);
    const MaterialColor diffuse = materialColor(d);
    MaterialMap diffuseMap, specularMap, reflectionMap, opacityMap, bumpMap, refractionMap;
    if (!materialMap(m, o, diffuseMap))
        return false;
    const MaterialColor specular = materialColor(d);
    if (!materialMap(m, o, specularMap))
        return false;
    const double gloss = d.BD();
    if (!materialMap(m, o, reflectionMap))
        return false;
    const double opacity = d.BD();
    if (!materialMap(m, o, opacityMap) || !materialMap(m, o, bumpMap))
        return false;
    const double refraction = d.BD();
    if (!materialMap(m, o, refractionMap))
        return false;
    for (const MaterialMap* map : {&diffuseMap, &specularMap, &reflectionMap, &opacityMap, &bumpMap, &refractionMap})
        if (!usualMapper(*map))
            return false;

    GroupWriter& w = m.w();
    w.str(100, "AcDbMaterial");
    w.str(1, name);
    if (!description.isEmpty())
        w.str(2, description);
    writeColor(w, ambient, kAmbientColor);
    writeColor(w, diffuse, kDiffuseColor);
    writeMap(w, diffuseMap, kDiffuseMap);
    if (gloss != kDefaultGloss)
        w.dbl(44, gloss);
    writeColor(w, specular, kSpecularColor);
    writeMap(w, specularMap, kSpecularMap);
    writeMap(w, reflectionMap, kReflectionMap);
    if (opacity != kDefaultOpacity)
        w.dbl(140, opacity);
    writeMap(w, opacityMap, kOpacityMap);
    writeMap(w, bumpMap, kBumpMap);
    if (refraction != kDefaultRefraction)
        w.dbl(145, refraction);
    writeMap(w, refractionMap, kRefractionMap);
    if (m.r2007()) {
        // Written when not zero, but the channel flags (94) always.
        const auto& codes = kMaterialR2007Codes;
        for (int i = 0; i < 3; ++i)
            if (const double v = d.BD(); v != 0.0)
                w.dbl(codes[i], v);
        for (int i = 3; i < 6; ++i)
            if (const int32_t v = d.BL(); v != 0 || codes[i] == kMaterialChannelCode)
                w.integer(codes[i], v);
    }
    return true;
}

}  // namespace

bool styleObject(Mapper& m, Obj& o, const QByteArray& kind)
{
    if (kind == "VISUALSTYLE")
        return visualStyle(m, o);
    if (kind == "MATERIAL")
        return material(m, o);
    return false;
}

}  // namespace kit::dwg::detail
