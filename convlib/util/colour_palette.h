#pragma once
// The library's colour palette: the red, green and blue of every colour index 0 to 255, kept
// once for the rule engine and the conversion steps, and the lookup of the colour index nearest
// to a true colour.
#include <array>
#include <cstdint>

struct PaletteRgb {
    std::uint8_t r, g, b;
};

// The palette, indexed by colour index (0 black, 1 to 7 the pure colours, 8 and 9 greys,
// 10 to 249 twenty-four hues of ten, 250 to 255 greys).
const std::array<PaletteRgb, 256>& ColourPalette();

// The colour index of a true colour: the pure colours 1 to 7 directly (black gives 7, the
// colour drawn black on white), else the first palette entry equal to the colour, else the
// nearest one (squared distance, the lower index on a tie), searched over entries 0 to 9 when
// firstTenOnly is set and over all entries otherwise. A colour nearest to the black entry 0
// gives 7 like black itself: index 0 is ByBlock for an entity and never a colour.
int RgbToAci(int red, int green, int blue, bool firstTenOnly);
