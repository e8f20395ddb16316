#pragma once
// The variables of a dimension style record in their stored order, with their DXF codes: read by
// the reader (map_tables.cpp) and written by the writer (write/write_tables.cpp) from this one
// table.
#include <iterator>

#include "kit/dwg/version.h"

namespace kit::dwg::detail {

// Dimension style variables in stored order, with their DXF codes.
enum class F { B, BS, RC, BD, TV, CMC, H };
struct DimVar {
    F type;
    int code;
    Version from = Version::R13;
    Version until = Version::R2018;
};
using DV = Version;
// clang-format off
constexpr DimVar kDimVars2000[] = {
    {F::TV, 3}, {F::TV, 4}, {F::BD, 40}, {F::BD, 41}, {F::BD, 42}, {F::BD, 43}, {F::BD, 44}, {F::BD, 45},
    {F::BD, 46}, {F::BD, 47}, {F::BD, 48},
    {F::BD, 49, DV::R2007}, {F::BD, 50, DV::R2007}, {F::BS, 69, DV::R2007}, {F::CMC, 70, DV::R2007},
    {F::B, 71}, {F::B, 72}, {F::B, 73}, {F::B, 74}, {F::B, 75}, {F::B, 76}, {F::BS, 77}, {F::BS, 78}, {F::BS, 79},
    {F::BS, 90, DV::R2007},
    {F::BD, 140}, {F::BD, 141}, {F::BD, 142}, {F::BD, 143}, {F::BD, 144}, {F::BD, 145}, {F::BD, 146}, {F::BD, 147},
    {F::BD, 148},
    {F::B, 170}, {F::BS, 171}, {F::B, 172}, {F::B, 173}, {F::B, 174}, {F::B, 175},
    {F::CMC, 176}, {F::CMC, 177}, {F::CMC, 178},
    {F::BS, 179}, {F::BS, 271}, {F::BS, 272}, {F::BS, 273}, {F::BS, 274}, {F::BS, 275}, {F::BS, 276},
    {F::BS, 277}, {F::BS, 278}, {F::BS, 279}, {F::BS, 280}, {F::B, 281}, {F::B, 282}, {F::BS, 283}, {F::BS, 284},
    {F::BS, 285}, {F::BS, 286}, {F::B, 288}, {F::BS, 289},
    {F::B, 290, DV::R2007},
    {F::B, 0, DV::R2010}, {F::BD, 42 + 1000, DV::R2010}, {F::TV, 0, DV::R2010}, {F::BD, 42 + 1000, DV::R2010}, {F::TV, 0, DV::R2010},
    {F::BS, 371}, {F::BS, 372},
};
constexpr DimVar kDimVars13[] = {
    {F::B, 71}, {F::B, 72}, {F::B, 73}, {F::B, 74}, {F::B, 75}, {F::B, 76}, {F::B, 170}, {F::B, 172}, {F::B, 173},
    {F::B, 174}, {F::B, 175}, {F::RC, 171}, {F::RC, 78}, {F::B, 281}, {F::B, 282}, {F::RC, 283}, {F::RC, 280},
    {F::RC, 287}, {F::B, 288}, {F::RC, 284}, {F::RC, 285}, {F::RC, 286}, {F::RC, 77}, {F::BS, 270}, {F::BS, 275},
    {F::BS, 271}, {F::BS, 272}, {F::BS, 273}, {F::BS, 274},
    {F::BD, 40}, {F::BD, 41}, {F::BD, 42}, {F::BD, 43}, {F::BD, 44}, {F::BD, 45}, {F::BD, 46}, {F::BD, 47},
    {F::BD, 48}, {F::BD, 140}, {F::BD, 141}, {F::BD, 142}, {F::BD, 143}, {F::BD, 144}, {F::BD, 145}, {F::BD, 146},
    {F::BD, 147},
    {F::TV, 3}, {F::TV, 4}, {F::TV, 5}, {F::TV, 6}, {F::TV, 7},
    {F::CMC, 176}, {F::CMC, 177}, {F::CMC, 178},
};
// clang-format on

}  // namespace kit::dwg::detail
