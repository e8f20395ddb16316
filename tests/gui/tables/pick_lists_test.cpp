// The pick lists of the row editors and the owner-drawn lists they use, driven offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "tables/clayerslistdialog.h"
#include "tables/cltypelistdialog.h"
#include "tables/coldcolorlist.h"
#include "tables/coldlayerslist.h"
#include "tables/cselacadcolor.h"
#include "tables/czel86list.h"
#include "tables/owner_drawn_lists.h"

namespace {

template <class T>
T* control(QWidget* dialog, const char* id)
{
    T* widget = dialog->findChild<T*>(QString::fromLatin1(id));
    EXPECT_NE(widget, nullptr) << id;
    return widget;
}

// Whether setCurrentRow also selects the row depends on the list's selection mode, so the
// selection is made explicitly.
void selectRow(QListWidget* list, int row)
{
    list->setCurrentRow(row);
    list->item(row)->setSelected(true);
}

// The two lists share one selection: choosing PROTO below clears WAND above, so OK finds a single
// entry to return.
TEST(LayerPickList, TheEntrySelectedLastIsTheResult)
{
    CLayersListDialog dialog;
    dialog.m_arrUpperNames = {"0", "WAND"};
    dialog.m_arrLowerNames = {"PROTO"};
    dialog.show();
    selectRow(dialog.upperList(), 1);
    selectRow(dialog.lowerList(), 0);
    EXPECT_TRUE(dialog.upperList()->selectedItems().isEmpty());
    control<QPushButton>(&dialog, "1")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strResult, "PROTO");
}

TEST(LayerPickList, PlaceholderButtonsAndEmptyLists)
{
    CLayersListDialog dialog;
    dialog.m_arrUpperNames = {"WAND"};
    dialog.m_arrLowerNames = {QString::fromUtf16(kNoAnalysisValues)};
    dialog.m_iLowerEmpty = 1;
    dialog.show();
    selectRow(dialog.upperList(), 0);
    // The placeholder button wins over the selected WAND and closes the dialog with its own value.
    control<QPushButton>(&dialog, "1012")->click();
    EXPECT_EQ(dialog.m_strResult, "[blo]");

    CLayersListDialog empty;
    empty.m_arrLowerNames = {QString::fromUtf16(kNoAnalysisValues)};
    // Marks the lower list as holding only the text for missing values. OK then returns an empty
    // result and not that text.
    empty.m_iLowerEmpty = 1;
    empty.show();
    selectRow(empty.lowerList(), 0);
    control<QPushButton>(&empty, "1")->click();
    EXPECT_EQ(empty.m_strResult, "");
}

TEST(LinetypePickList, PlaceholderValues)
{
    const struct {
        const char* button;
        const char* value;
    } cases[] = {{"1536", "WIELAYER"}, {"1537", "WIEINSERT"}, {"1538", "AUFLAYER"}, {"1010", "VONLAYER"}, {"1011", "VONBLOCK"}};
    // Each button accepts the dialog at once, so every value needs a new dialog.
    for (const auto& c : cases) {
        CLtypeListDialog dialog;
        dialog.show();
        control<QPushButton>(&dialog, c.button)->click();
        EXPECT_EQ(dialog.m_strResult, QString::fromLatin1(c.value));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}

// The filter compares names without regard to case: the used layer wand keeps WAND in the list.
// With no used layers at all the filtered list is empty; it does not fall back to all names.
TEST(OldLayerPickList, UsedLayerFilterAndNewLayer)
{
    COldLayersList dialog;
    dialog.m_arrNames = {"WAND", "0", "TUER"};
    dialog.m_arrUsedLayers = {"wand"};
    dialog.m_bNoValues = false;
    dialog.show();
    auto* list = control<QListWidget>(&dialog, "1053");
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), "0");  // the list sorts
    control<QCheckBox>(&dialog, "1054")->click();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "WAND");
    dialog.m_arrUsedLayers.clear();
    dialog.FillNames(true);
    EXPECT_EQ(list->count(), 0);
    control<QPushButton>(&dialog, "1010")->click();
    EXPECT_EQ(dialog.m_strResult, "[neu]");
}

// VONBLOCK and VONLAYER lead the list whether used or not, so a used 0 adds nothing. 255 is left
// out, 1 gets its name and 42 stays a number. Without used colours the text for missing values
// takes the third place.
TEST(OldColourPickList, EntriesOfTheUsedColours)
{
    EXPECT_EQ(COldColorList::BuildEntries({"0", "1", "255"}), (QStringList{"VONBLOCK", "VONLAYER", "rot"}));
    EXPECT_EQ(COldColorList::BuildEntries({"42"}), (QStringList{"VONBLOCK", "VONLAYER", "42"}));
    EXPECT_EQ(COldColorList::BuildEntries({}),
              (QStringList{"VONBLOCK", "VONLAYER", QString::fromUtf16(kNoAnalysisValues)}));
}

TEST(OldColourPickList, PaletteGivesThePickersName)
{
    COldColorList dialog;
    dialog.m_arrEntries = COldColorList::BuildEntries({"3"});
    // Starts at a value the picker is not expected to have, so the check for 3 also proves that
    // the handler ran.
    int mask = -1;
    QObject::connect(&dialog, &COldColorList::pickerOpening, [&](CSelACadColor* picker) {
        // The picker blocks the click on 1010 until it closes. The zero timer lets these steps run
        // inside it, and mask is still alive because the test waits in that click.
        QTimer::singleShot(0, picker, [picker, &mask] {
            mask = picker->SpecialValueMask;
            picker->findChild<QPushButton*>("1012")->click();
            picker->findChild<QPushButton*>("1")->click();
        });
    });
    dialog.show();
    control<QPushButton>(&dialog, "1010")->click();
    EXPECT_EQ(mask, 3);
    EXPECT_EQ(dialog.m_strResult, "VONBLOCK");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Cancelling the picker only leads back to the list: it stays open, and the result stays empty.
TEST(OldColourPickList, CancelledPickerLeavesTheListOpen)
{
    COldColorList dialog;
    QObject::connect(&dialog, &COldColorList::pickerOpening, [](CSelACadColor* picker) {
        QTimer::singleShot(0, picker, [picker] { picker->reject(); });
    });
    dialog.show();
    control<QPushButton>(&dialog, "1010")->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.m_strResult, "");
}

// Modes without a title of their own, such as 0 and 20, get the plain one.
TEST(CharacterList, TitlesByMode)
{
    EXPECT_EQ(CZel86List::TitleOfMode(0), "Liste");
    EXPECT_EQ(CZel86List::TitleOfMode(20), "Liste");
    EXPECT_EQ(CZel86List::TitleOfMode(14), "Liste der benutzten Texthöhen");
    EXPECT_EQ(CZel86List::TitleOfMode(64), "AutoCAD-Sonderzeichen");
}

// Range 0 begins at the entry U+00A1 and ends with U+00FF, both included, so the first and last of
// the five items fall outside. If the first entry of a range is missing, the result is empty; if
// only the last one is missing, the range runs to the end of the items, as the third check shows.
TEST(CharacterList, UnicodeRangesOpenAndCloseByText)
{
    const QStringList items{"(\\U+00A0) x", "(\\U+00A1) ¡", "(\\U+00B0) °", "(\\U+00FF) ÿ", "(\\U+0100) Ā"};
    EXPECT_EQ(CZel86List::ItemsOfRange(items, 0), items.mid(1, 3));
    EXPECT_TRUE(CZel86List::ItemsOfRange(items, 1).isEmpty());
    EXPECT_EQ(CZel86List::ItemsOfRange(items.mid(0, 3), 0), items.mid(1, 2));
}

TEST(CharacterList, UnicodeTableKeepsTheSelectionWhenAskedForNumbers)
{
    CZel86List dialog;
    dialog.m_bSortedList = false;
    dialog.m_bUnicodeTable = true;
    dialog.m_iMode = 51;
    dialog.m_arrItems = {"(\\U+00A1) ¡", "(\\U+00B0) °", "(\\U+00FF) ÿ", "(\\U+0386) Ά", "(\\U+03F3) ϳ"};
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Liste");
    auto* list = control<QListWidget>(&dialog, "1109");
    // Three of the five items belong to the first range; the two Greek ones appear only after the
    // change of range below.
    EXPECT_EQ(list->count(), 3);
    list->setCurrentRow(1);
    control<QCheckBox>(&dialog, "1054")->click();
    // Asking for numbers must not move the current row.
    EXPECT_EQ(list->currentRow(), 1);
    control<QPushButton>(&dialog, "1011")->click();
    EXPECT_EQ(control<QLineEdit>(&dialog, "1028")->text(), "Unicode Tabelle: Greek (Font Arial Unicode MS)");
    // Row 0 now counts within the Greek range, so it is U+0386 and not the first item of the whole
    // table.
    list->setCurrentRow(0);
    control<QPushButton>(&dialog, "1")->click();
    EXPECT_EQ(dialog.m_strResult, "(\\U+0386) Ά");
    EXPECT_TRUE(dialog.m_bAsNumber);
}

// The sorted list is a control of its own, 1108, where the unsorted one is 1109. OK without a
// selection gives an empty result.
TEST(CharacterList, SortedListAndOkWithoutSelection)
{
    CZel86List dialog;
    dialog.m_arrItems = {"b", "a", "c"};
    dialog.m_iMode = 7;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Liste der benutzten Textstile");
    auto* list = control<QListWidget>(&dialog, "1108");
    EXPECT_EQ(list->item(0)->text(), "a");
    control<QPushButton>(&dialog, "1")->click();
    EXPECT_EQ(dialog.m_strResult, "");
}

// The pixel at (x, y) of a list's row 0 as the list paints it.
QColor pixelOfFirstRow(OwnerDrawnList& list, int x, int dy = 0)
{
    // Size and visibility come first, because the row's rectangle is only reliable once the list
    // has been laid out. The viewport is grabbed and not the list, so that the rectangle and the
    // image share one origin.
    list.resize(400, 120);
    list.show();
    const QRect row = list.visualItemRect(list.item(0));
    const QImage image = list.viewport()->grab().toImage();
    return image.pixelColor(row.left() + x, row.top() + row.height() / 2 + dy);
}

TEST(OwnerDrawnLists, ColourSwatchPaintsThePaletteColour)
{
    CColorListBox list;
    list.addItems({"rot", "42"});
    list.show();
    const QRect row = list.visualItemRect(list.item(0));
    // The swatches stand in one column behind the widest name, so the wider of both texts counts
    // even though only the first row is read. Half a row height further lies inside the swatch.
    const int nameWidth = list.fontMetrics().horizontalAdvance("42") > list.fontMetrics().horizontalAdvance("rot")
                              ? list.fontMetrics().horizontalAdvance("42")
                              : list.fontMetrics().horizontalAdvance("rot");
    EXPECT_EQ(pixelOfFirstRow(list, nameWidth + row.height() / 2), QColor(255, 0, 0));
}

TEST(OwnerDrawnLists, LinetypeRowPaintsItsDashes)
{
    CLineStyleListBox list;
    list.ParseLinetypeDefs({"DASHED 0.5 -0.25"});
    list.addItem("DASHED");
    list.resize(400, 120);
    list.show();
    const QRect row = list.visualItemRect(list.item(0));
    const QImage image = list.viewport()->grab().toImage();
    const int left = row.left() + list.fontMetrics().horizontalAdvance("DASHED") + 20;
    const int right = row.left() + row.width();
    const int y = row.top() + row.height() / 2;
    // The pattern is 0.5 dash and 0.25 gap, 0.75 in all, and the row shows it three times, hence
    // 2.25 units across. The first dash covers 0 to 0.5, the gap reaches 0.75 and the next dash
    // 1.25, so 0.25, 0.625 and 1.0 each fall in the middle of one.
    const double scale = (right - left) / 2.25;
    const QColor blue(0, 0, 255);
    // Inside the first dash and inside the first gap.
    EXPECT_EQ(image.pixelColor(left + int(0.25 * scale), y), blue);
    EXPECT_NE(image.pixelColor(left + int(0.625 * scale), y), blue);
    EXPECT_EQ(image.pixelColor(left + int(1.0 * scale), y), blue);
}

TEST(OwnerDrawnLists, LayerRowShowsItsColourAndPlaceholderStaysText)
{
    CLayerStyleListBox list;
    // Five texts describe one layer. The expected green is colour 3, so the sign of -3 has no
    // effect on the swatch. The row is entered as wall and still finds WALL.
    list.ParseLayerDefs({"WALL", "5", "-3", "CONTINUOUS", "0.25"});
    list.addItems({"wall", QString::fromUtf16(kNoAnalysisValues)});
    list.resize(600, 120);
    list.show();
    const QRect row = list.visualItemRect(list.item(0));
    const QImage image = list.viewport()->grab().toImage();
    const int nameWidth = list.fontMetrics().horizontalAdvance("wall");
    EXPECT_EQ(image.pixelColor(row.left() + nameWidth + row.height() / 2, row.top() + row.height() / 2),
              QColor(0, 255, 0));
    // Nothing but text behind the placeholder: the far right of its row is background.
    const QRect second = list.visualItemRect(list.item(1));
    // A layer's row would be painted further to the right; the untouched background shows that the
    // text was not treated as a layer.
    EXPECT_EQ(image.pixelColor(second.right() - 2, second.top() + second.height() / 2),
              list.palette().color(QPalette::Base));
}

}  // namespace
