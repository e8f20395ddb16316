// VISUALSTYLE and MATERIAL from their DXF groups (the mirror of map/map_styles.cpp); the fields of
// both are described once in style_fields.h.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "../style_fields.h"
#include "writer.h"

namespace kit::dwg::detail {

namespace {

double number(const Group& x) { return x.type == ValueType::Double ? x.d : double(x.i); }

// A visual style's value groups, whichever form the DXF gives them in: before R2010 one group
// per field by code; from R2010 the properties in order, each followed by its flag (176), under
// their own codes (R2010) or their value type's (R2013 and later, after the property count).
struct VisualGroups {
    explicit VisualGroups(GroupView g) : g(g)
    {
        for (int* list : {props, flags})
            std::fill(list, list + std::size(kVisualProps), -1);
        for (int* list : {later, laterFlags})
            std::fill(list, list + std::size(kVisualPropsR2013), -1);
        const int model = g.find(177);
        if (model < 0) {
            for (const VisualField& f : kVisualFieldsBefore2010)
                byCode[f.code] = g.find(f.code);
            return;
        }
        listed = true;
        int k = g.find(291, model);
        k = k < 0 ? model + 1 : k + 1;
        // The property count of the R2013 form (a second group 70).
        if (k < g.end() && g.at(k).code == 70) {
            r2013Form = true;
            ++k;
        }
        auto take = [&](Prop type, int& value, int& flag) {
            if (k >= g.end() || g.at(k).code == 176)
                return;
            value = k++;
            if (type == Prop::CMC && k < g.end() && g.at(k).code == g.at(value).code + 358)
                ++k;
            if (k < g.end() && g.at(k).code == 176)
                flag = k++;
        };
        for (size_t i = 0; i < std::size(kVisualProps); ++i) {
            take(kVisualProps[i].type, props[i], flags[i]);
            if (props[i] >= 0)
                byCode[kVisualProps[i].code] = props[i];
        }
        byCode[291] = g.find(291, model);
        for (size_t i = 0; i < std::size(kVisualPropsR2013) && r2013Form; ++i)
            take(kVisualPropsR2013[i], later[i], laterFlags[i]);
    }
    int at(int code) const { return byCode.value(code, -1); }

    GroupView g;
    bool listed = false, r2013Form = false;
    QHash<int, int> byCode;  // code (of the R2010 DXF) -> value group
    int props[std::size(kVisualProps)];
    int flags[std::size(kVisualProps)];
    int later[std::size(kVisualPropsR2013)];
    int laterFlags[std::size(kVisualPropsR2013)];

};

// A style colour: index 257 is "no colour" (method 0xC8 from R2004); the RGB in the group 358
// codes above the index's.
Color styleColor(GroupView g, int k)
{
    Color c;
    if (k < 0)
        return c;
    c.index = int16_t(g.at(k).i);
    if (k + 1 < g.end() && g.at(k + 1).code == g.at(k).code + 358) {
        c.hasRgb = true;
        c.rgb = uint32_t(g.at(k + 1).i) & 0xffffff;
    }
    return c;
}

void writeStyleColor(const Writer& w, BitWriter& d, const Color& c)
{
    if (c.index == 257 && !c.hasRgb && w.r2004()) {
        d.BS(0);
        d.BL(int32_t(0xC8000000u));
        d.RC(0);
        return;
    }
    d.CMC(c);
}

// One value of the type from the group at k (-1: none, the value is 0).
void visualValue(Writer& w, Out& o, Prop type, GroupView g, int k)
{
    BitWriter& d = o.d;
    const double v = k < 0 ? 0.0 : number(g.at(k));
    switch (type) {
    case Prop::B: d.B(v != 0); break;
    case Prop::BS: d.BS(int16_t(v)); break;
    case Prop::BL: d.BL(int32_t(v)); break;
    case Prop::RC: d.RC(uint8_t(int(v))); break;
    case Prop::BD: d.BD(v); break;
    case Prop::BLReal: d.BL(int32_t(std::lround(v))); break;
    case Prop::CMC: writeStyleColor(w, d, styleColor(g, k)); break;
    case Prop::T: w.text(o, k < 0 ? QByteArray() : unescapedText(g.at(k).text)); break;
    }
}

int visualStyle(Writer& w, Out& o, GroupView all)
{
    const GroupView g = all.sub("AcDbVisualStyle");
    const VisualGroups v(g);
    BitWriter& d = o.d;
    w.text(o, g.text(2));
    d.BL(int32_t(g.integer(70)));
    if (!w.r2010()) {
        for (const VisualField& f : kVisualFieldsBefore2010)
            if (!f.fromR2007 || w.r2007())
                visualValue(w, o, f.type, g, v.at(f.code));
        return w.classType("VISUALSTYLE");
    }
    // The R2013 DXF says lighting model 3 for the form of its list; the object keeps 2.
    int model = int(g.integer(177, 2));
    if (v.r2013Form && model >= 3)
        model = 2;
    d.BS(int16_t(model));
    d.B(g.integer(291) != 0);
    auto flag = [&](int k) { d.BS(int16_t(k < 0 ? 1 : g.at(k).i)); };
    for (size_t i = 0; i < std::size(kVisualProps); ++i) {
        visualValue(w, o, kVisualProps[i].type, g, v.listed ? v.props[i] : v.at(kVisualProps[i].code));
        flag(v.flags[i]);
    }
    if (w.r2013())
        for (size_t i = 0; i < std::size(kVisualPropsR2013); ++i) {
            visualValue(w, o, kVisualPropsR2013[i], g, v.later[i]);
            flag(v.laterFlags[i]);
        }
    return w.classType("VISUALSTYLE");
}

void materialColor(BitWriter& d, GroupView g, const ColorCodes& c)
{
    const int flag = int(g.integer(c.flag));
    d.RC(uint8_t(flag));
    d.BD(g.dbl(c.factor, 1.0));
    if (flag == 1)
        d.BL(int32_t(g.integer(c.rgb)));
}

void materialMap(Writer& w, Out& o, GroupView g, const MapCodes& c)
{
    BitWriter& d = o.d;
    d.BD(g.dbl(c.blend, 1.0));
    d.RC(uint8_t(kUsualMapper.projection));
    d.RC(uint8_t(kUsualMapper.tiling));
    d.RC(uint8_t(kUsualMapper.autoTransform));
    const std::vector<int> matrix = g.all(c.matrix);
    for (int i = 0; i < 16; ++i)
        d.BD(matrix.size() == 16 ? number(g.at(matrix[size_t(i)])) : i % 5 == 0 ? 1.0 : 0.0);
    const int source = int(g.integer(c.source, c.defaultSource));
    d.RC(uint8_t(source));
    if (source == 1)
        w.text(o, g.text(c.file));
}

constexpr const MapCodes* kMaps[] = {&kDiffuseMap, &kSpecularMap, &kReflectionMap, &kOpacityMap, &kBumpMap, &kRefractionMap};

int material(Writer& w, Out& o, GroupView all)
{
    const GroupView g = all.sub("AcDbMaterial");
    BitWriter& d = o.d;
    w.text(o, g.text(1));
    w.text(o, g.text(2));
    materialColor(d, g, kAmbientColor);
    materialColor(d, g, kDiffuseColor);
    materialMap(w, o, g, kDiffuseMap);
    materialColor(d, g, kSpecularColor);
    materialMap(w, o, g, kSpecularMap);
    d.BD(g.dbl(44, kDefaultGloss));
    materialMap(w, o, g, kReflectionMap);
    d.BD(g.dbl(140, kDefaultOpacity));
    materialMap(w, o, g, kOpacityMap);
    materialMap(w, o, g, kBumpMap);
    d.BD(g.dbl(145, kDefaultRefraction));
    materialMap(w, o, g, kRefractionMap);
    if (w.r2007()) {
        const auto& codes = kMaterialR2007Codes;
        for (int i = 0; i < 3; ++i)
            d.BD(g.dbl(codes[i]));
        for (int i = 3; i < 6; ++i)
            d.BL(int32_t(g.integer(codes[i])));
    }
    return w.classType("MATERIAL");
}

}  // namespace

bool materialWritable(GroupView all)
{
    // A procedural map (source 2) needs texture data the groups do not hold.
    const GroupView g = all.sub("AcDbMaterial");
    for (const MapCodes* c : kMaps)
        if (g.integer(c->source, c->defaultSource) == 2)
            return false;
    return true;
}

int writeStyleObject(Writer& w, Out& o, std::string_view kind, GroupView all)
{
    if (kind == "VISUALSTYLE")
        return visualStyle(w, o, all);
    if (kind == "MATERIAL")
        return material(w, o, all);
    return -1;
}

}  // namespace kit::dwg::detail
