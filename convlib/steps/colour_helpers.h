#pragma once
// Colour numbers of the library options, lineweight scaling and the inline colour codes of
// multiline texts.
//
// A colour number is 1 to 255 for that colour index, 256 for ByLayer, 257 for ByBlock, and 0 or
// below for the true colour -(red * 1000000 + green * 1000 + blue), 0 being black.
#include <QString>

#include <optional>

#include "kit/color.h"

namespace kit {
class MText;
}

inline constexpr int kColourNumberByLayer = 256;
inline constexpr int kColourNumberByBlock = 257;

// The colour of a colour number; nothing for numbers above 257.
std::optional<kit::Color> ColourFromNumber(int number);
// The colour number of a true colour.
int TrueColourNumber(int red, int green, int blue);

// The lineweight code scaled by the factor's absolute value and snapped down to the largest
// standard lineweight not above it (0 when there is none): ByLayer and ByBlock give ByLayer,
// codes that are not standard lineweights (the default lineweight too) give 0.
int ScaleLineweight(int lineweight, double factor);

// Rewrites the inline colour codes "\c<old>;" and "\C<old>;" of the multiline text to
// "\C<new>;" (colour numbers as above; 257 is written 0, a true colour as red + 256 * green +
// 65536 * blue); with keep set nothing changes. The contents are set only when they changed.
void ConvertMTextColorCodes(kit::MText* mtext, int oldNumber, int newNumber, bool keep);
