// The colours the owner-drawn lists paint for the AutoCAD colour numbers 0..255.
#include "tables/aci_display_palette.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace norvane::tables {

namespace {

// Hue in degrees, value 0..255, saturation 1 or 0.5, rounded to whole channel values.
QColor hsv(int hue, double value, double saturation)
{
    // The sector decides which channel holds max, which holds min and which one ramps: rising in
    // even sectors, falling in odd ones. Hue 15, value 255, saturation 0.5 gives fraction 0.25,
    // min 127.5 and rising 159.375, rounded to 255, 159, 128.
    const double max = value;
    const double min = value * (1.0 - saturation);
    const int sector = hue / 60;
    const double fraction = (hue % 60) / 60.0;
    const double rising = min + (max - min) * fraction;
    const double falling = max - (max - min) * fraction;
    double r = 0, g = 0, b = 0;
    switch (sector % 6) {
    case 0: r = max; g = rising; b = min; break;
    case 1: r = falling; g = max; b = min; break;
    case 2: r = min; g = max; b = rising; break;
    case 3: r = min; g = falling; b = max; break;
    case 4: r = rising; g = min; b = max; break;
    default: r = max; g = min; b = falling; break;
    }
    return QColor(int(std::lround(r)), int(std::lround(g)), int(std::lround(b)));
}

// Three runs fill the table without gap or overlap: 0 to 9 from basic, 10 to 249 from the hue
// loops, 250 to 255 from greys.
std::array<QColor, 256> buildPalette()
{
    std::array<QColor, 256> palette;
    const QColor basic[] = {{0, 0, 0},       {255, 0, 0},     {255, 255, 0},   {0, 255, 0},  {0, 255, 255},
                            {0, 0, 255},     {255, 0, 255},   {255, 255, 255}, {152, 152, 152}, {192, 192, 192}};
    for (int i = 0; i < 10; ++i)
        palette[i] = basic[i];
    const double levels[] = {255, 166, 128, 76, 38};
    for (int group = 0; group < 24; ++group)
        for (int level = 0; level < 5; ++level) {
            // The even number gets the full colour, the odd one behind it the half-saturated one;
            // group 23, level 4 gives 248 and 249.
            const int number = 10 + group * 10 + level * 2;
            palette[number] = hsv(group * 15, levels[level], 1.0);
            palette[number + 1] = hsv(group * 15, levels[level], 0.5);
        }
    const int greys[] = {84, 118, 152, 187, 221, 242};
    for (int i = 0; i < 6; ++i)
        palette[250 + i] = QColor(greys[i], greys[i], greys[i]);
    return palette;
}

// Built on the first call, then shared by both lookups.
const std::array<QColor, 256>& palette()
{
    static const std::array<QColor, 256> colours = buildPalette();
    return colours;
}

}  // namespace

QColor AciDisplayColor(int number)
{
    return palette()[number >= 0 && number <= 255 ? number : 0];
}

QColor AciListColor(int number)
{
    // The sign is dropped, so -3 paints like 3; above 255 the result is black.
    const int n = std::abs(number);
    if (n > 255)
        return palette()[0];
    // 255 is pure white here, whereas AciDisplayColor returns the table's grey of 242.
    if (n == 255)
        return QColor(255, 255, 255);
    return palette()[n];
}

}  // namespace norvane::tables
