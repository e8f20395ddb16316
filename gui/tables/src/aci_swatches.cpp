// The swatches of the ACI colour picker: their colours, where each colour stands, and which colour
// a point of the dialog hits.
#include "tables/aci_swatches.h"

#include <cmath>

namespace {

constexpr QRgb kBasic[9] = {qRgb(255, 0, 0),   qRgb(255, 255, 0), qRgb(0, 255, 0),
                            qRgb(0, 255, 255), qRgb(0, 0, 255),   qRgb(255, 0, 255),
                            qRgb(255, 255, 255), qRgb(127, 127, 127), qRgb(192, 192, 192)};
constexpr QRgb kGrey[6] = {qRgb(0, 0, 0),       qRgb(51, 51, 51),    qRgb(91, 91, 91),
                           qRgb(127, 127, 127), qRgb(192, 192, 192), qRgb(255, 255, 255)};
// The twelve palette cells painted with plain values: the full hues 10, 50, ..., 210 and the
// half-intensity ones 16, 56, ..., 216.
constexpr QRgb kPlainFull[6] = {qRgb(255, 0, 0), qRgb(255, 255, 0), qRgb(0, 255, 0),
                                qRgb(0, 255, 255), qRgb(0, 0, 255), qRgb(255, 0, 255)};
constexpr QRgb kPlainHalf[6] = {qRgb(128, 0, 0), qRgb(128, 128, 0), qRgb(0, 128, 0),
                                qRgb(0, 128, 128), qRgb(0, 0, 128), qRgb(128, 0, 128)};
// Returned by AciPickerColor for numbers outside 1 to 255.
constexpr QRgb kLightGrey = qRgb(192, 192, 192);
// The brightest channel of the ten shades of a hue (full and pale alternate).
constexpr int kShadeMax[5] = {255, 204, 153, 127, 76};

// The published ACI value of 10..249: 24 hues of 15 degrees, five brightness steps, each full
// and pale (the pale shade's weakest channel is half of its brightest).
QColor PublishedAci(int color)
{
    // Four hue steps of 15 degrees make one 60 degree sector, so hue / 4 selects the channel order
    // and hue % 4 the position within it. Colour 21 gives hue 1, shade 1, high 255, low 127 and f
    // 0.25; up becomes 159 and the result is 255, 159, 127.
    const int k = color - 10;
    const int hue = k / 10, shade = k % 10;
    const double high = kShadeMax[shade / 2];
    const double low = shade % 2 ? std::floor(high / 2) : 0.0;
    const double f = (hue % 4) / 4.0;
    const int up = int(std::floor(low + (high - low) * f));
    const int down = int(std::floor(low + (high - low) * (1.0 - f)));
    const int h = int(high), l = int(low);
    switch (hue / 4) {
    case 0: return QColor(h, up, l);
    case 1: return QColor(down, h, l);
    case 2: return QColor(l, h, up);
    case 3: return QColor(l, down, h);
    case 4: return QColor(up, l, h);
    default: return QColor(h, l, down);
    }
}

}  // namespace

// The plain cells are tested before PublishedAci because the half-intensity ones differ from its
// result: colour 16 is painted with 128, while the formula would give 127.
QColor AciPickerColor(int color)
{
    if (color >= 1 && color <= 9)
        return QColor(kBasic[color - 1]);
    if (color >= 250 && color <= 255)
        return QColor(kGrey[color - 250]);
    if (color >= 10 && color <= 249) {
        const int k = color - 10;
        if (k % 40 == 0)
            return QColor(kPlainFull[k / 40]);
        if (k % 40 == 6)
            return QColor(kPlainHalf[k / 40]);
        return PublishedAci(color);
    }
    return QColor(kLightGrey);
}

// The upper five rows hold the full shades with the brightest at the bottom, the lower five the
// pale shades with the brightest on top. Column 0 therefore reads 18, 16, 14, 12, 10 and then 11,
// 13, 15, 17, 19.
int AciPaletteColor(int row, int column)
{
    return row <= 4 ? 10 + 10 * column + (8 - 2 * row) : 10 + 10 * column + 2 * (row - 5) + 1;
}

// Positions 0 to 239 run row by row through the palette, 241 to 249 are the basic colours and 250
// to 255 the greys; 240 belongs to no colour. Colour 35 has column 2 and shade 5, hence row 7 and
// position 170. AciColorAtPosition must stay the exact inverse.
int AciPositionOfColor(int color)
{
    if (color >= 1 && color <= 9)
        return 240 + color;
    if (color >= 250 && color <= 255)
        return color;
    if (color >= 10 && color <= 249) {
        const int k = color - 10, column = k / 10, shade = k % 10;
        const int row = shade % 2 == 0 ? (8 - shade) / 2 : 5 + (shade - 1) / 2;
        return 24 * row + column;
    }
    return -1;
}

int AciColorAtPosition(int position)
{
    if (position >= 0 && position < 240)
        return AciPaletteColor(position / 24, position % 24);
    if (position >= 241 && position <= 249)
        return position - 240;
    if (position >= 250 && position <= 255)
        return position;
    return -1;
}

AciSwatchLayout::AciSwatchLayout(const QRect& basicGroup, const QRect& greyGroup, const QRect& paletteGroup,
                                 const QRect& nameField)
    : basic_(basicGroup), grey_(greyGroup), palette_(paletteGroup)
{
    // A group larger than its cells has them centred.
    auto origin = [](const QRect& g, int wideFrom, int dx, int highFrom, int dy) {
        // Up to the given width or height the group's own corner is the origin; beyond it the
        // origin lies dx or dy before the centre. Each axis is decided separately.
        QPoint o = g.topLeft();
        if (g.width() > wideFrom)
            o.setX(g.left() + g.width() / 2 - dx);
        if (g.height() > highFrom)
            o.setY(g.top() + g.height() / 2 - dy);
        return o;
    };
    basicOrigin_ = origin(basic_, 144, 77, 16, 18);
    greyOrigin_ = origin(grey_, 96, 53, 16, 18);
    paletteOrigin_ = origin(palette_, 384, 197, 168, 92);
    // QRect::right() is the last pixel inside the field, so 1 is added to reach its outer edge
    // before the gap of 8.
    sample_ = QRect(nameField.right() + 1 + 8, nameField.top() + 2, kCell, kCell);
}

QRect AciSwatchLayout::cellRect(int color) const
{
    auto at = [](QPoint origin, int column, int y) {
        return QRect(origin.x() + 5 + kPitch * column, origin.y() + y, kCell, kCell);
    };
    if (color >= 1 && color <= 9)
        return at(basicOrigin_, color - 1, 18);
    if (color >= 250 && color <= 255)
        return at(greyOrigin_, color - 250, 18);
    // Colours 1 to 9 and 250 to 255 have returned above, so what fails here is a number without a
    // swatch; it gets a null rectangle.
    const int position = AciPositionOfColor(color);
    if (position < 0 || position >= 240)
        return {};
    const int row = position / 24;
    // The pale rows, 5 and below, stand 5 pixels lower than the pitch alone would put them;
    // hitTest allows for the same gap.
    return at(paletteOrigin_, position % 24, 18 + kPitch * row + (row >= 5 ? 5 : 0));
}

// The result and inBand are separate answers: a point inside a band but between two cells returns
// -1 with inBand true, a point outside the bands returns -1 with inBand false.
int AciSwatchLayout::hitTest(const QPoint& p, bool* inBand) const
{
    if (inBand)
        *inBand = false;
    // A one-row band of cells: the basic colours and the grey steps.
    auto row = [&](const QRect& group, QPoint origin, int first, int count, int& hit) {
        const int dx = p.x() - origin.x(), dy = p.y() - origin.y();
        if (!(dy > 18 && dy < group.height() - 4 && dx > 4 && dx < group.width() - 6))
            return false;
        hit = -1;
        // Both comparisons are strict, so a point exactly on a pitch line belongs to neither
        // neighbour and hit stays -1.
        for (int i = 1; i <= count; ++i)
            if (p.x() > origin.x() + 4 + kPitch * (i - 1) && p.x() < origin.x() + 4 + kPitch * i)
                hit = first + i - 1;
        return true;
    };
    int hit = -1;
    if (row(basic_, basicOrigin_, 1, 9, hit) || row(grey_, greyOrigin_, 250, 6, hit)) {
        if (inBand)
            *inBand = true;
        return hit;
    }
    const int ox = p.x() - paletteOrigin_.x(), oy = p.y() - paletteOrigin_.y();
    if (!(oy > 18 && oy < palette_.height() - 4 && ox > 4 && ox < palette_.width() - 7))
        return -1;
    if (inBand)
        *inBand = true;
    // Distances now count from the pitch line before the first cell. A remainder of 0 is a line
    // between cells, and columns from 24 on lie right of the last hue.
    const int dx = ox - 4, dy = oy - 18;
    if (dx % kPitch == 0 || dx / kPitch >= 24)
        return -1;
    int r = -1;
    // Values from 79 to 84 fall into the gap between the full and the pale rows and leave r at -1.
    if (dy < 79 && dy % kPitch != 0)
        r = dy / kPitch;
    else if (dy > 84 && (dy - 84) % kPitch != 0)
        r = 5 + (dy - 84) / kPitch;
    if (r < 0 || r > 9)
        return -1;
    return AciPaletteColor(r, dx / kPitch);
}
