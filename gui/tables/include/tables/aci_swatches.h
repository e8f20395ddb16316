#pragma once
// The swatches of the ACI colour picker: their colours, where each colour stands, and which
// colour a point of the dialog hits. Pure geometry, so the picker's paint and mouse handling
// and the tests share it.
#include <QColor>
#include <QPoint>
#include <QRect>

// The colour a swatch of the picker shows: the basic colours 1..9, the published ACI values of
// 10..249 (twelve of them as plain RGB values), the grey steps 250..255. Special values and 0
// give the light grey of the sample swatch.
QColor AciPickerColor(int color);

// Colour of the palette cell in row r (0..9) and column c (0..23).
int AciPaletteColor(int row, int column);
// Position of a colour in the swatch layout: 241..249 for 1..9, the palette cell 24r + c for
// 10..249, the colour itself for 250..255; -1 for 0, the special values and anything else.
int AciPositionOfColor(int color);
// The colour shown at a position (the reverse of AciPositionOfColor); -1 for none.
int AciColorAtPosition(int position);

// The layout of the three swatch groups (rectangles in the dialog's coordinates).
class AciSwatchLayout {
public:
    static constexpr int kPitch = 16;
    static constexpr int kCell = 15;

    AciSwatchLayout() = default;
    AciSwatchLayout(const QRect& basicGroup, const QRect& greyGroup, const QRect& paletteGroup,
                    const QRect& nameField);

    // The cell rectangle (border included) of a colour with a cell; empty for the others.
    QRect cellRect(int color) const;
    // The sample swatch beside the name field.
    QRect sampleRect() const { return sample_; }
    // The colour whose cell the point hits; -1 for grid lines, the gap between the palette's
    // blocks and points in no band. inBand tells whether the point lay in a group's band.
    int hitTest(const QPoint& point, bool* inBand = nullptr) const;

    QPoint basicOrigin() const { return basicOrigin_; }
    QPoint greyOrigin() const { return greyOrigin_; }
    QPoint paletteOrigin() const { return paletteOrigin_; }

private:
    QRect basic_, grey_, palette_, sample_;
    QPoint basicOrigin_, greyOrigin_, paletteOrigin_;
};
