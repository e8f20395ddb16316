// The colour and layer table page on its own tables, driven offscreen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>

#include "tables/pchangecolorsdlg.h"
#include "test_env.h"

namespace {

// Finds a child widget by object name and type. A missing one is reported with its id, since a
// null pointer alone would not say which control is gone.
template <class T>
T* control(QWidget* page, const char* id)
{
    T* widget = page->findChild<T*>(QString::fromLatin1(id));
    EXPECT_NE(widget, nullptr) << id;
    return widget;
}

// QAbstractButton covers push buttons and check boxes alike. On a disabled button click() does
// nothing.
void click(QWidget* page, const char* id) { control<QAbstractButton>(page, id)->click(); }

// The page edits the fixture's colours and layers directly, so tests read the results from these
// members. They are declared before the page and are therefore destroyed after it.
struct ColourPage : testing::Test {
    settings::ColourTable colours;
    QStringList layers;
    std::unique_ptr<PChangeColorsDlg> page;
    // -1 marks a colour with no replacement.
    void SetUp() override { colours.fill(-1); }
    // Kept apart from SetUp so that a test can fill the tables first. The defined layers are set
    // before ensureInitialized().
    void open()
    {
        page = std::make_unique<PChangeColorsDlg>(colours, layers);
        page->m_arrDefinedLayers = {"WAND", "TUER", "0"};
        page->resize(900, 600);
        page->show();
        page->ensureInitialized();
    }
    // Looks for the number as text because a row's index shifts when the list is filtered. FAIL()
    // leaves only this helper, so the test continues with the old selection.
    void pick(const char* id, int number)
    {
        auto* list = control<QListWidget>(page.get(), id);
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == QString::number(number)) {
                list->setCurrentRow(i);
                return;
            }
        FAIL() << number;
    }
};

TEST_F(ColourPage, ColourPairsGoStraightIntoTheTable)
{
    open();
    EXPECT_EQ(control<QListWidget>(page.get(), "1083")->count(), 0);
    EXPECT_FALSE(control<QPushButton>(page.get(), "1005")->isEnabled());
    pick("1081", 5);
    pick("1082", 5);
    click(page.get(), "1010");
    // Replacing 5 by itself is no change, so the table keeps -1.
    EXPECT_EQ(colours[5], -1);
    pick("1082", 1);
    click(page.get(), "1010");
    EXPECT_EQ(colours[5], 1);
    auto* pairs = control<QListWidget>(page.get(), "1083");
    ASSERT_EQ(pairs->count(), 1);
    EXPECT_EQ(PColorsListBox::ColorText(5), "5 (blau)");
    EXPECT_EQ(PColorsListBox::ColorText(256), "256 (VONLAYER)");

    // The pair row: the swatch of 5 (blue) at its start, the swatch of 1 (red) behind the arrow.
    const QRect row = pairs->visualItemRect(pairs->item(0));
    const QImage image = pairs->viewport()->grab().toImage();
    const int y = row.top() + row.height() / 2;
    // The swatch is a square as high as the row, so its middle lies half the row's height from the
    // left edge.
    EXPECT_EQ(image.pixelColor(row.left() + row.height() / 2, y), QColor(0, 0, 255));
    // The second swatch begins after the first square, a text column of 75 pixels and the arrow's
    // width in the list's font. A change to how the row is drawn must be matched here.
    const int arrowEnd = row.height() + 75 + pairs->fontMetrics().horizontalAdvance(" ---> ");
    EXPECT_EQ(image.pixelColor(row.left() + arrowEnd + row.height() / 2, y), QColor(255, 0, 0));

    pairs->setCurrentRow(0);
    click(page.get(), "1005");
    // Deleting the pair puts -1 back in the table, and with no pair left the delete button is
    // disabled again.
    EXPECT_EQ(colours[5], -1);
    EXPECT_FALSE(control<QPushButton>(page.get(), "1005")->isEnabled());
}

TEST_F(ColourPage, OnlyUsedColoursNeedAnAnalysis)
{
    open();
    click(page.get(), "1056");
    EXPECT_EQ(testenv::recorder().texts(), QStringList{"Dateien wurden noch nicht analysiert!"});
    // Without an analysis the click brings the message but leaves the box checked and the list
    // complete, with all 255 colours.
    EXPECT_TRUE(control<QCheckBox>(page.get(), "1056")->isChecked());
    EXPECT_EQ(control<QListWidget>(page.get(), "1081")->count(), 255);

    page->m_usedColors[3] = page->m_usedColors[250] = true;
    // The box is still checked from the first click. With the flag cleared, the next click narrows
    // the list to the two colours marked as used.
    page->m_bOnlyUsed = false;
    pick("1081", 25);
    click(page.get(), "1056");
    auto* old = control<QListWidget>(page.get(), "1081");
    ASSERT_EQ(old->count(), 2);
    EXPECT_EQ(old->currentItem()->text(), "250");  // 25 is not listed: the first one beginning with it
}

TEST_F(ColourPage, LayerRenamesWithTheDuplicateCheck)
{
    open();
    auto* oldName = control<QComboBox>(page.get(), "1060");
    auto* newName = control<QComboBox>(page.get(), "1061");
    auto add = [&](const char* a, const char* b) {
        oldName->setCurrentText(a);
        newName->setCurrentText(b);
        click(page.get(), "1011");
    };
    add("A", "B");
    // Refused because "b" equals the new name "B" when case is ignored.
    add("C", "b");
    EXPECT_EQ(testenv::recorder().texts(), QStringList{"Der Layername wurde in der Umwandlungstabelle bereits benutzt!"});
    // Accepted although both names are in use: "A" was so far only an old name, so two layers can
    // be swapped. The row after it has an empty old name and is not added.
    add("B", "A");
    add("", "X");
    EXPECT_EQ(layers, (QStringList{"A\t-->\tB", "B\t-->\tA"}));

    auto* list = control<QListWidget>(page.get(), "1064");
    list->setCurrentRow(0);
    // Selecting a row copies its names into the boxes, so clearing the old name and pressing 1012
    // keeps "B" as the new one. Unlike adding, changing a row allows an empty old name.
    EXPECT_EQ(oldName->currentText(), "A");
    oldName->setCurrentText("");
    click(page.get(), "1012");
    EXPECT_EQ(layers.first(), "\t-->\tB");
    EXPECT_EQ(PChangeColorsDlg::LayerRowOldName(layers.first()), "");
    EXPECT_EQ(PChangeColorsDlg::LayerRowNewName("A\t-->\t"), "");

    // The last row goes first, so the index of the other one stays valid.
    list->setCurrentRow(1);
    click(page.get(), "1013");
    list->setCurrentRow(0);
    click(page.get(), "1013");
    EXPECT_TRUE(layers.isEmpty());
    for (const char* id : {"1012", "1013", "1014"})
        EXPECT_FALSE(control<QPushButton>(page.get(), id)->isEnabled()) << id;
}

TEST_F(ColourPage, TablesFromTheOptionFileAreShown)
{
    // Filled before open(), since the page must show what the tables already hold. 256 is a valid
    // replacement although it has no swatch among 1 to 255.
    colours[7] = 256;
    layers = {"ALT\t-->\tNEU"};
    open();
    auto* pairs = control<QListWidget>(page.get(), "1083");
    ASSERT_EQ(pairs->count(), 1);
    EXPECT_TRUE(control<QPushButton>(page.get(), "1005")->isEnabled());
    EXPECT_EQ(control<QListWidget>(page.get(), "1064")->item(0)->text(), "ALT\t-->\tNEU");
    for (const char* id : {"1011", "1012", "1013", "1014"})
        EXPECT_TRUE(control<QPushButton>(page.get(), id)->isEnabled()) << id;
    // 1014 empties the whole layer table and needs no selected row.
    click(page.get(), "1014");
    EXPECT_TRUE(layers.isEmpty());
}

}  // namespace
