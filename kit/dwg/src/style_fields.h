#pragma once
// The fields of VISUALSTYLE and MATERIAL objects as the reader (map/map_styles.cpp) and the
// writer (write/write_styles.cpp) both take them: one description of each.
#include <cstdint>

namespace kit::dwg::detail {

// VISUALSTYLE from R2010: the properties in stored order, each followed by a BS flag (group 176).
// The R2010 DXF gives each property under its own code; from R2013 the DXF names the properties
// by their value type only (visualTypeCode) and adds those of kVisualPropsR2013.
// RC and BLReal (a BL the DXF gives as a real) only before R2010.
enum class Prop : uint8_t { B, BS, BL, BD, CMC, T, RC, BLReal };
struct VisualProp {
    Prop type;
    int code;  // of the R2010 DXF
};
inline constexpr VisualProp kVisualProps[] = {
    {Prop::BL, 71},  {Prop::BL, 72},  {Prop::BL, 73},  {Prop::BS, 90},  {Prop::BD, 40},  {Prop::BD, 41},
    {Prop::CMC, 63}, {Prop::BL, 74},  {Prop::BL, 91},  {Prop::CMC, 64}, {Prop::CMC, 65}, {Prop::BL, 75},
    {Prop::BL, 175}, {Prop::BD, 42},  {Prop::BL, 92},  {Prop::CMC, 66}, {Prop::BD, 43},  {Prop::BL, 76},
    {Prop::BL, 77},  {Prop::BL, 78},  {Prop::CMC, 67}, {Prop::BL, 79},  {Prop::BL, 170}, {Prop::BL, 171},
    {Prop::B, 290},  {Prop::BL, 93},  {Prop::BD, 44},  {Prop::BL, 173},
};
// Added by R2013 (written with the value type's code).
inline constexpr Prop kVisualPropsR2013[] = {
    Prop::B,  Prop::B,  Prop::B,  Prop::B,   Prop::B,  Prop::B,  Prop::B,  Prop::B,  Prop::B,  Prop::BL,
    Prop::BD, Prop::BD, Prop::BL, Prop::CMC, Prop::BL, Prop::BL, Prop::CMC, Prop::B, Prop::BL, Prop::BL,
    Prop::BL, Prop::B,  Prop::BL, Prop::CMC, Prop::BD, Prop::BL, Prop::T,  Prop::B,  Prop::BD, Prop::BD,
};

// The group code R2013 and later DXF give a property of the type.
constexpr int visualTypeCode(Prop type)
{
    switch (type) {
    case Prop::B: return 290;
    case Prop::BS:
    case Prop::BL:
    case Prop::RC: return 90;
    case Prop::BD:
    case Prop::BLReal: return 40;
    case Prop::CMC: return 62;
    case Prop::T: return 1;
    }
    return 90;
}

// VISUALSTYLE before R2010: a fixed list of fields in stored order, with the DXF's codes
// (`fromR2007`: stored from R2007). The DXF gives them in kVisualDxfOrderBefore2010, with a face
// colour index 5 of its own (group 62) before the mono colour.
struct VisualField {
    Prop type;
    int code;
    bool fromR2007 = false;
};
inline constexpr VisualField kVisualFieldsBefore2010[] = {
    {Prop::BL, 71},  {Prop::BL, 72},  {Prop::BL, 73},  {Prop::BD, 40},  {Prop::BD, 41},     {Prop::CMC, 63},
    {Prop::BL, 90},  {Prop::BL, 74},  {Prop::BL, 91},  {Prop::CMC, 64}, {Prop::CMC, 65},    {Prop::BL, 75},
    {Prop::BD, 42},  {Prop::BL, 92},  {Prop::CMC, 66}, {Prop::BD, 43},  {Prop::BS, 76},     {Prop::BS, 77},
    {Prop::BL, 78},  {Prop::CMC, 67}, {Prop::BS, 79},  {Prop::RC, 170}, {Prop::BS, 171},    {Prop::B, 290},
    {Prop::BS, 174}, {Prop::BS, 175}, {Prop::BL, 93},  {Prop::BLReal, 44}, {Prop::BL, 173}, {Prop::BD, 45, true},
    {Prop::B, 291},
};
inline constexpr int kVisualFaceColorCode = 62;
inline constexpr int kVisualFaceColorIndex = 5;
inline constexpr int kVisualDxfOrderBefore2010[] = {
    71, 72, 73, 90, 40, 41, 62, 63, 74, 91, 64, 65, 75, 175, 42, 92,
    66, 43, 76, 77, 78, 67, 79, 170, 171, 290, 174, 93, 44, 173, 291, 45,
};

// MATERIAL: the group codes of one map (blend factor, source, file name, transformation) and the
// source its DXF leaves out. The map's mapper (projection, tiling, automatic transform) is not
// in the DXF: both sides take it as kUsualMapper.
struct MapCodes {
    int blend, source, file, matrix;
    int defaultSource;
};
inline constexpr MapCodes kDiffuseMap{42, 72, 3, 43, 1};
inline constexpr MapCodes kSpecularMap{46, 77, 4, 47, 1};
inline constexpr MapCodes kReflectionMap{48, 171, 6, 49, 1};
inline constexpr MapCodes kOpacityMap{141, 175, 7, 142, 1};
inline constexpr MapCodes kBumpMap{143, 179, 8, 144, 1};
inline constexpr MapCodes kRefractionMap{146, 273, 9, 147, 0};
// Planar projection, tiling, no automatic transform: what every sample stores.
struct Mapper3 {
    int projection, tiling, autoTransform;
};
inline constexpr Mapper3 kUsualMapper{2, 1, 1};
// A material colour: its override flag, factor and RGB groups.
struct ColorCodes {
    int flag, factor, rgb;
};
inline constexpr ColorCodes kAmbientColor{70, 40, 90};
inline constexpr ColorCodes kDiffuseColor{71, 41, 91};
inline constexpr ColorCodes kSpecularColor{76, 45, 92};
// Values without their group in the DXF.
inline constexpr double kDefaultGloss = 0.5, kDefaultOpacity = 1.0, kDefaultRefraction = 1.0;
// Stored from R2007: three reals, then three longs; the DXF leaves each out at 0 but for the
// channel flags (94).
inline constexpr int kMaterialR2007Codes[] = {148, 149, 468, 93, 94, 282};
inline constexpr int kMaterialChannelCode = 94;

}  // namespace kit::dwg::detail
