#pragma once
// The variables of a dimension style record in their stored order, with their DXF codes and the
// values AutoCAD gives them when its DXF leaves them out: the list kinds/dimstyle.h walks both
// ways.
#include <cstdint>

#include "kit/dwg/version.h"

namespace kit::dwg::detail::kinds {

enum class DimType : uint8_t { B, BS, RC, BD, T, CMC };

struct DimVar {
    DimType type;
    int code;  // 0: the DXF holds none
    Version from = Version::R13;
    double stored = 0;  // without a DXF code: the value AutoCAD stores
};

// The value of a variable the DXF leaves out (AutoCAD's DXF gives only the values that differ from
// these, those of its imperial "Standard" style).
constexpr double dimDefault(int code)
{
    switch (code) {
    case 40: case 49: case 73: case 74: case 144: case 146: case 283: return 1;
    case 41: case 44: case 140: return 0.18;
    case 42: return 0.0625;
    case 43: return 0.38;
    case 50: return 0.78539816339744828;  // 45 degrees, in radians
    case 141: case 147: return 0.09;
    case 143: return 25.4;
    case 171: case 270: case 273: case 274: case 277: return 2;
    case 271: case 272: return 4;
    case 278: return 46;  // '.'
    case 287: case 289: return 3;
    case 371: case 372: return -2;
    default: return 0;
    }
}

using DT = DimType;
using DV = Version;
// clang-format off
constexpr DimVar kDimVars2000[] = {
    {DT::T, 3}, {DT::T, 4}, {DT::BD, 40}, {DT::BD, 41}, {DT::BD, 42}, {DT::BD, 43}, {DT::BD, 44}, {DT::BD, 45},
    {DT::BD, 46}, {DT::BD, 47}, {DT::BD, 48},
    {DT::BD, 49, DV::R2007}, {DT::BD, 50, DV::R2007}, {DT::BS, 69, DV::R2007}, {DT::CMC, 70, DV::R2007},
    {DT::B, 71}, {DT::B, 72}, {DT::B, 73}, {DT::B, 74}, {DT::B, 75}, {DT::B, 76}, {DT::BS, 77}, {DT::BS, 78}, {DT::BS, 79},
    {DT::BS, 90, DV::R2007},
    {DT::BD, 140}, {DT::BD, 141}, {DT::BD, 142}, {DT::BD, 143}, {DT::BD, 144}, {DT::BD, 145}, {DT::BD, 146}, {DT::BD, 147},
    {DT::BD, 148},
    {DT::B, 170}, {DT::BS, 171}, {DT::B, 172}, {DT::B, 173}, {DT::B, 174}, {DT::B, 175},
    {DT::CMC, 176}, {DT::CMC, 177}, {DT::CMC, 178},
    {DT::BS, 179}, {DT::BS, 271}, {DT::BS, 272}, {DT::BS, 273}, {DT::BS, 274}, {DT::BS, 275}, {DT::BS, 276},
    {DT::BS, 277}, {DT::BS, 278}, {DT::BS, 279}, {DT::BS, 280}, {DT::B, 281}, {DT::B, 282}, {DT::BS, 283}, {DT::BS, 284},
    {DT::BS, 285}, {DT::BS, 286}, {DT::B, 288}, {DT::BS, 289},
    {DT::B, 290, DV::R2007},
    // The text direction, then the sub-unit factors and suffixes of alternate and primary units.
    {DT::B, 0, DV::R2010}, {DT::BD, 0, DV::R2010, 100}, {DT::T, 0, DV::R2010}, {DT::BD, 0, DV::R2010, 100},
    {DT::T, 0, DV::R2010},
    {DT::BS, 371}, {DT::BS, 372},
};
constexpr DimVar kDimVars13[] = {
    {DT::B, 71}, {DT::B, 72}, {DT::B, 73}, {DT::B, 74}, {DT::B, 75}, {DT::B, 76}, {DT::B, 170}, {DT::B, 172}, {DT::B, 173},
    {DT::B, 174}, {DT::B, 175}, {DT::RC, 171}, {DT::RC, 78}, {DT::B, 281}, {DT::B, 282}, {DT::RC, 283}, {DT::RC, 280},
    {DT::RC, 287}, {DT::B, 288}, {DT::RC, 284}, {DT::RC, 285}, {DT::RC, 286}, {DT::RC, 77}, {DT::BS, 270}, {DT::BS, 275},
    {DT::BS, 271}, {DT::BS, 272}, {DT::BS, 273}, {DT::BS, 274},
    {DT::BD, 40}, {DT::BD, 41}, {DT::BD, 42}, {DT::BD, 43}, {DT::BD, 44}, {DT::BD, 45}, {DT::BD, 46}, {DT::BD, 47},
    {DT::BD, 48}, {DT::BD, 140}, {DT::BD, 141}, {DT::BD, 142}, {DT::BD, 143}, {DT::BD, 144}, {DT::BD, 145}, {DT::BD, 146},
    {DT::BD, 147},
    {DT::T, 3}, {DT::T, 4}, {DT::T, 5}, {DT::T, 6}, {DT::T, 7},
    {DT::CMC, 176}, {DT::CMC, 177}, {DT::CMC, 178},
};
// clang-format on

}  // namespace kit::dwg::detail::kinds
