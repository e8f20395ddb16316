// The library's colour palette and the colour index of a true colour.
#include <gtest/gtest.h>

#include "util/colour_palette.h"

TEST(ColourPalette, HoldsTheStandardEntriesAtTheirIndexes)
{
    const auto& p = ColourPalette();
    const std::pair<int, PaletteRgb> spots[] = {
        {0, {0, 0, 0}},       {7, {255, 255, 255}},   {8, {152, 152, 152}}, {9, {192, 192, 192}},
        {13, {166, 83, 83}},  {26, {76, 19, 0}},      {99, {19, 38, 19}},   {145, {64, 112, 128}},
        {249, {38, 19, 24}},  {250, {84, 84, 84}},    {252, {152, 152, 152}}, {255, {242, 242, 242}},
    };
    for (const auto& [index, rgb] : spots) {
        EXPECT_EQ(p[size_t(index)].r, rgb.r) << index;
        EXPECT_EQ(p[size_t(index)].g, rgb.g) << index;
        EXPECT_EQ(p[size_t(index)].b, rgb.b) << index;
    }
}

TEST(ColourPalette, RgbToAciGivesPureExactAndNearestIndexesAndNeverByBlock)
{
    struct Case {
        int r, g, b;
        bool firstTen;
        int index;
    };
    const Case cases[] = {
        // The pure colours, also with the restriction; black is drawn as colour 7.
        {255, 0, 0, false, 1}, {255, 255, 0, true, 2}, {0, 255, 0, false, 3}, {0, 255, 255, false, 4},
        {0, 0, 255, false, 5}, {255, 0, 255, false, 6}, {255, 255, 255, false, 7}, {0, 0, 0, false, 7},
        // Exact entries: the first of two equal greys wins.
        {152, 152, 152, false, 8}, {84, 84, 84, false, 250}, {221, 221, 221, false, 254}, {255, 128, 128, false, 11},
        // Nearest entries, over the first ten only and over all.
        {200, 0, 0, true, 1}, {160, 160, 160, true, 8}, {165, 1, 1, false, 12}, {250, 250, 250, true, 7},
        // Near-black is drawn like black: index 0 would make an entity ByBlock.
        {1, 1, 1, false, 7}, {1, 1, 1, true, 7}, {3, 0, 2, false, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RgbToAci(c.r, c.g, c.b, c.firstTen), c.index) << c.r << "," << c.g << "," << c.b << " " << c.firstTen;
}
