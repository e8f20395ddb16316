// MLEADERSTYLE from its DXF groups (the mirror of the style in map/map_styles.cpp).
#include <utility>

#include "writer.h"

namespace kit::dwg::detail {

namespace {

// A colour as the 32-bit value these kinds hold (method in the high byte), as CMC.
void rawCmc(Writer& w, BitWriter& d, int64_t raw)
{
    const uint32_t v = uint32_t(raw);
    if (!w.r2004()) {
        const uint32_t method = v >> 24;
        d.BS(int16_t(method == 0xC3 ? int(v & 0xff) : method == 0xC1 ? 0 : 256));
        return;
    }
    d.BS(0);
    d.BL(int32_t(v));
    d.RC(0);
}

}  // namespace

int writeMultiLeaderStyle(Writer& w, Out& o, GroupView all)
{
    const GroupView g = all.sub("AcDbMLeaderStyle");
    BitWriter& d = o.d;
    if (w.r2010())
        d.BS(int16_t(g.integer(179, 2)));
    // The fields in the order of the DWG: value kinds and DXF codes.
    enum Kind : uint8_t { BS, BL, BD, B, CMC, H, T };
    static constexpr std::pair<Kind, int> kFields[] = {
        {BS, 170}, {BS, 171}, {BS, 172}, {BL, 90},  {BD, 40},  {BD, 41},  {BS, 173}, {CMC, 91}, {H, 340},
        {BL, 92},  {B, 290},  {BD, 42},  {B, 291},  {BD, 43},  {T, 3},    {H, 341},  {BD, 44},  {T, 300},
        {H, 342},  {BS, 174}, {BS, 178}, {BS, 175}, {BS, 176}, {CMC, 93}, {BD, 45},  {B, 292},  {B, 297},
        {BD, 46},  {H, 343},  {CMC, 94}, {BD, 47},  {BD, 49},  {BD, 140}, {B, 293},  {BD, 141}, {B, 294},
        {BS, 177}, {BD, 142}, {B, 296},  {B, 295},  {BD, 143},
    };
    for (const auto& [kind, code] : kFields) {
        switch (kind) {
        case BS: d.BS(int16_t(g.integer(code))); break;
        case BL: d.BL(int32_t(g.integer(code))); break;
        case BD: d.BD(g.dbl(code)); break;
        case B: d.B(g.integer(code) != 0); break;
        case CMC: rawCmc(w, d, g.integer(code, int64_t(int32_t(0xC0000000u)))); break;
        case H: o.handle(HardPointer, w.keptOrNull(g.handle(code))); break;
        case T: w.text(o, g.text(code)); break;
        }
    }
    if (w.r2010()) {
        d.BS(int16_t(g.integer(271)));
        d.BS(int16_t(g.integer(273)));
        d.BS(int16_t(g.integer(272)));
    }
    if (w.r2013())
        d.B(g.integer(298) != 0);
    return w.classType("MLEADERSTYLE");
}

}  // namespace kit::dwg::detail
