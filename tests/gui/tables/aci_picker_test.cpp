// The ACI colour picker: swatch colours and positions, hit tests, the initial clamp, the
// special-value mask and the OK refusals, driven offscreen.
#include "tables/cselacadcolor.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(AciSwatches, PaletteCellsAndPositions)
{
    // The arguments are column and row. Row 0 holds 18 in column 0, 10 in column 4 and 11 in
    // column 5; row 23, column 9 holds 249, which is 10 + 23 * 10 + 9.
    EXPECT_EQ(AciPaletteColor(0, 0), 18);
    EXPECT_EQ(AciPaletteColor(4, 0), 10);
    EXPECT_EQ(AciPaletteColor(5, 0), 11);
    EXPECT_EQ(AciPaletteColor(9, 23), 249);
    for (int color = 1; color <= 255; ++color) {
        const int position = AciPositionOfColor(color);
        // Fatal, so that a position of -1 is not passed on to the reverse lookup below.
        ASSERT_GE(position, 0) << color;
        EXPECT_EQ(AciColorAtPosition(position), color);
    }
    // Only 1 to 255 have a swatch. The values on both sides of that range, special ones such as
    // 256 included, must give -1.
    for (int color : {0, 256, 257, 258, 259, 260, -1})
        EXPECT_EQ(AciPositionOfColor(color), -1) << color;
}

TEST(AciSwatches, PublishedAndPlainColours)
{
    // The match is exact, with no tolerance: 16 has 128 in its red part where 17 has 127, so one
    // rounding rule applied to every colour would not pass.
    const std::pair<int, QColor> cases[] = {
        {1, QColor(255, 0, 0)},     {8, QColor(127, 127, 127)}, {9, QColor(192, 192, 192)},
        {10, QColor(255, 0, 0)},    {11, QColor(255, 127, 127)}, {12, QColor(204, 0, 0)},
        {13, QColor(204, 102, 102)}, {15, QColor(153, 76, 76)}, {16, QColor(128, 0, 0)},
        {17, QColor(127, 63, 63)},  {19, QColor(76, 38, 38)},   {20, QColor(255, 63, 0)},
        {21, QColor(255, 159, 127)}, {30, QColor(255, 127, 0)}, {56, QColor(128, 128, 0)},
        {100, QColor(0, 255, 63)},  {150, QColor(0, 127, 255)}, {200, QColor(191, 0, 255)},
        {240, QColor(255, 0, 63)},  {249, QColor(76, 38, 47)},  {250, QColor(0, 0, 0)},
        {255, QColor(255, 255, 255)}, {256, QColor(192, 192, 192)},
    };
    for (const auto& [color, rgb] : cases)
        EXPECT_EQ(AciPickerColor(color), rgb) << color;
}

TEST(AciSwatches, HitTestsAvoidLinesAndTheGap)
{
    const AciSwatchLayout layout(QRect(0, 0, 164, 44), QRect(0, 50, 116, 44), QRect(0, 100, 404, 198),
                                 QRect(10, 320, 100, 20));
    // Every cell's centre hits its own colour.
    for (int color = 1; color <= 255; ++color)
        EXPECT_EQ(layout.hitTest(layout.cellRect(color).center()), color) << color;
    const QPoint top = layout.paletteOrigin();
    // A vertical grid line, the line above the first row, the gap between the blocks.
    EXPECT_EQ(layout.hitTest(top + QPoint(4 + 16, 18 + 8)), -1);
    // Both points lie 16 along one axis and 8 along the other, which puts them on a line but
    // halfway along a cell's side.
    EXPECT_EQ(layout.hitTest(top + QPoint(4 + 8, 18 + 16)), -1);
    bool inBand = false;
    // The result is -1 in the gap and outside alike; inBand tells the two apart. The same variable
    // is passed again below, so the call must also set it back to false.
    EXPECT_EQ(layout.hitTest(top + QPoint(4 + 8, 18 + 82), &inBand), -1);
    EXPECT_TRUE(inBand);
    EXPECT_EQ(layout.hitTest(QPoint(1000, 1000), &inBand), -1);
    EXPECT_FALSE(inBand);
    // Centring: a wide basic group moves its cells to the middle.
    const AciSwatchLayout wide(QRect(0, 0, 300, 44), QRect(), QRect(), QRect());
    // The group's middle is (150, 22). Taking off half the block of cells, 77 by 18, gives the
    // origin (73, 4).
    EXPECT_EQ(wide.basicOrigin(), QPoint(150 - 77, 22 - 18));
}

// Runs the picker modally and lets check() drive it once it is shown.
template <class Drive>
int RunPicker(CSelACadColor& picker, Drive drive)
{
    // The timer is queued before exec() and fires once its event loop runs. The lambda can capture
    // by reference because exec() does not return until the dialog closes. If drive() leaves the
    // picker open, reject() ends the loop so the test cannot hang; if drive() has already closed
    // it, the result stays as it was.
    QTimer::singleShot(0, &picker, [&] {
        drive();
        if (picker.isVisible())
            picker.reject();
    });
    return picker.exec();
}

QLineEdit* NameField(CSelACadColor& p) { return p.findChild<QLineEdit*>("1002"); }

TEST(AciPicker, InitialColourIsClampedAndShownByName)
{
    // One value above the special ones, one just past 256 and one negative all fall back to 7.
    // RunPicker rejects the dialog here, so the clamped value stays in SelectedColor even after a
    // cancel.
    for (int initial : {257, 300, -3}) {
        CSelACadColor picker;
        picker.SelectedColor = initial;
        RunPicker(picker, [&] { EXPECT_EQ(NameField(picker)->text(), QString::fromUtf8("weiß")); });
        EXPECT_EQ(picker.SelectedColor, 7);
    }
}

TEST(AciPicker, MaskEnablesTheSpecialButtons)
{
    CSelACadColor picker;
    // 3 sets the two lowest bits, which enables 1011 and 1012 and leaves the other three buttons
    // off.
    picker.SpecialValueMask = 3;
    RunPicker(picker, [&] {
        for (const char* id : {"1011", "1012"})
            EXPECT_TRUE(picker.findChild<QPushButton*>(id)->isEnabled()) << id;
        for (const char* id : {"1013", "1009", "1010"})
            EXPECT_FALSE(picker.findChild<QPushButton*>(id)->isEnabled()) << id;
    });
}

TEST(AciPicker, OkRefusesASpecialValueTheMaskDoesNotOffer)
{
    CSelACadColor picker;
    picker.SelectedColor = 256;
    // A mask of 2 does not offer 256, so the picker shows its name but OK must not accept it.
    picker.SpecialValueMask = 2;
    const int result = RunPicker(picker, [&] {
        EXPECT_EQ(NameField(picker)->text(), "VONLAYER");
        picker.findChild<QPushButton*>("1")->click();
        // RunPicker would close a visible picker only after this lambda ends, so being visible
        // here means that OK was refused.
        EXPECT_TRUE(picker.isVisible());
        // A cell pick makes OK work.
        QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.swatchLayout().cellRect(250).center());
        EXPECT_EQ(NameField(picker)->text(), "250");
        picker.findChild<QPushButton*>("1")->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(picker.SelectedColor, 250);
    EXPECT_EQ(picker.SelectedColorName, "250");
}

TEST(AciPicker, SpecialButtonAndPaletteClicks)
{
    CSelACadColor picker;
    // 31 sets all five bits. Without the right bit 1013 would be disabled, and click() on a
    // disabled button does nothing.
    picker.SpecialValueMask = 31;
    const int result = RunPicker(picker, [&] {
        const AciSwatchLayout& l = picker.swatchLayout();
        QTest::mouseClick(&picker, Qt::LeftButton, {}, l.cellRect(18).center());
        // A click on a cell changes SelectedColor at once, before OK is pressed.
        EXPECT_EQ(picker.SelectedColor, 18);
        // A grid line changes nothing.
        QTest::mouseClick(&picker, Qt::LeftButton, {}, l.paletteOrigin() + QPoint(4 + 32, 18 + 8));
        EXPECT_EQ(picker.SelectedColor, 18);
        picker.findChild<QPushButton*>("1013")->click();
        EXPECT_EQ(NameField(picker)->text(), "WIELAYER");
        picker.findChild<QPushButton*>("1")->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(picker.SelectedColor, 258);
    EXPECT_EQ(picker.SelectedColorName, "WIELAYER");
}

TEST(AciPicker, DoubleClickOnACellPicksAndCloses)
{
    CSelACadColor picker;
    const int result = RunPicker(picker, [&] {
        const QPoint p = picker.swatchLayout().cellRect(249).center();
        QTest::mouseClick(&picker, Qt::LeftButton, {}, p);
        QTest::mouseDClick(&picker, Qt::LeftButton, {}, p);
    });
    // OK is never pressed. Had the double click not closed the picker, RunPicker would have
    // rejected it and the result would be Rejected.
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(picker.SelectedColor, 249);
}

TEST(AciPicker, SampleSwatchShowsThePickedColour)
{
    CSelACadColor picker;
    picker.SelectedColor = 250;
    RunPicker(picker, [&] {
        const QImage image = picker.grab().toImage();
        const QPoint c = picker.swatchLayout().sampleRect().center();
        // The rectangle is in logical pixels and the grabbed image in device pixels, so the point
        // is scaled by the image's ratio before the lookup.
        EXPECT_EQ(image.pixelColor(c * image.devicePixelRatio()), QColor(0, 0, 0));
        picker.SpecialValueMask = 0;
    });
}

}  // namespace
