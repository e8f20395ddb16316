// The colours the owner-drawn lists paint for the AutoCAD colour numbers 0..255.
#pragma once

#include <QColor>

namespace norvane::tables {

// The display palette of the colour and layer table page: 0 black, 1..9 the basic colours,
// 10..249 24 hues of ten shades, 250..255 six greys. Numbers outside 0..255 give entry 0.
QColor AciDisplayColor(int number);
// The palette of the pick lists: the same, but 255 is white; the number's absolute value is
// taken (a negative layer colour means the layer is off) and numbers above 255 give black.
QColor AciListColor(int number);

}  // namespace norvane::tables
