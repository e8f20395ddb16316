// The simple combo box: its list is open below the edit field, a click into it picks the entry
// as a pick from a pop-up would, and with no list rows only the edit field shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include "widgets/simple_combo_box.h"

TEST(SimpleComboBox, TheListIsOpenAndAClickPicksItsEntry)
{
    CSimpleComboBox combo;
    combo.addItems({"DOS", "WINDOWS", "APPLE", "UNIX"});
    combo.setCurrentIndex(-1);
    combo.resize(combo.sizeHint());
    combo.show();
    QListView* list = combo.list();
    ASSERT_TRUE(list->isVisible());
    EXPECT_GE(list->height(), 4 * list->sizeHintForRow(0));
    // The edit field lies above the list.
    EXPECT_LE(combo.lineEdit()->geometry().bottom(), list->geometry().top());

    QSignalSpy activated(&combo, &QComboBox::activated);
    const QRect row = list->visualRect(combo.model()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(combo.currentText(), "APPLE");
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 2);

    // A pop-up never opens: the list is already there.
    combo.showPopup();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(SimpleComboBox, WithoutListRowsOnlyTheEditFieldShows)
{
    CSimpleComboBox combo;
    combo.setListRows(0);
    combo.addItems({"0", "MAUERWERK", "WAND"});
    combo.resize(combo.sizeHint());
    combo.show();
    EXPECT_FALSE(combo.list()->isVisible());
    EXPECT_LT(combo.height(), 2 * combo.fontMetrics().height() + 16);
    combo.setEditText("NEU");
    EXPECT_EQ(combo.currentText(), "NEU");
}
