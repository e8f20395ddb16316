// The rows of the element-property conversion table: property items, colour names and the
// split of a row into its fields and back.
#pragma once

#include <QString>

namespace norvane::tables {

// Colour number as the pickers show it: 0 "VONBLOCK", 1..7 the German names, 256 "VONLAYER",
// 258 "WIELAYER", 259 "WIEINSERT", 260 "AUFLAYER"; any other number as its digits.
QString ColorNumberToName(int color);

}  // namespace norvane::tables
