// The property row editor driven offscreen as a person would: operator buttons, row stepping,
// switches and enabling, new-layer rows, field checks and pick lists.
#include "tables/cfunctionbutton.h"
#include "tables/cselacadcolor.h"
#include "tables/czel86.h"
#include "tables/czel86list.h"
#include "tables/clayerslistdialog.h"
#include "tables/coldlayerslist.h"
#include "tables/two_list_picker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "test_env.h"

namespace {

// An editor on a table, opened on one row as the table page opens it.
struct Editor {
    CZel86 dlg;

    Editor(const QStringList& oldRows, const QStringList& newRows, int row)
    {
        dlg.m_arrOldRows = oldRows;
        dlg.m_arrNewRows = newRows;
        dlg.m_iCurrentRow = row;
        dlg.m_uRowNumber = unsigned(row + 1);
        // The fields are filled before show(), and the tests read the widgets without any further
        // load. value() gives an empty text for a row past the end, where operator[] would not be
        // allowed.
        dlg.m_fields = DecomposePropertyRow(oldRows.value(row), newRows.value(row));
        dlg.show();
        // A constructor cannot use ASSERT, which returns from its function, so this is an EXPECT.
        // Without the active window the focus steps below would not reach the fields.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }
    QLineEdit* edit(const char* id) { return dlg.findChild<QLineEdit*>(id); }
    QCheckBox* check(const char* id) { return dlg.findChild<QCheckBox*>(id); }
    QPushButton* button(const char* id) { return dlg.findChild<QPushButton*>(id); }
    CFunctionButton* op(const char* id) { return dlg.findChild<CFunctionButton*>(id); }
    QString label(const char* id) { return dlg.findChild<QLabel*>(id)->text(); }
    // Types into a field and leaves it for another one.
    void type(const char* id, const QString& text, const char* next = "1075")
    {
        // setText() alone does not leave a field. The check of the input runs when the focus moves
        // on, which is why the text is set between two focus changes.
        edit(id)->setFocus();
        edit(id)->setText(text);
        edit(next)->setFocus();
    }
};

TEST(OperatorButtons, CycleAndExchange)
{
    CFunctionButton colour, layer;
    // BT_END closes the list of operators, and stepping past the last one returns to the first.
    // Colour has four, so four steps end on "=" again; layer has two.
    colour.SetTypes({BT_EQUAL, BT_LESS_EQUAL, BT_GREATER_EQUAL, BT_SIMILAR, BT_END});
    layer.SetTypes({BT_EQUAL, BT_SIMILAR, BT_END});
    colour.ShowType();
    EXPECT_EQ(colour.text(), "=");
    QStringList shown;
    for (int i = 0; i < 4; ++i)
        colour.NextType(), shown << colour.text();
    EXPECT_EQ(shown, QStringList({"<=", ">=", "~", "="}));
    layer.NextType();
    EXPECT_EQ(layer.text(), "~");
    layer.NextType();
    EXPECT_EQ(layer.text(), "=");

    // Reading takes one leading mark off the text and shows it on the button. "<<5" loses one sign
    // and keeps "<5", and "=5" stays whole because "=" is not stored as a mark. Layer does not
    // offer ">=", so ">A" becomes plain A with "=".
    struct Case {
        CFunctionButton* button;
        QString read, value, shown, written;
    } cases[] = {
        {&colour, "<0.5", "0.5", "<=", "<0.5"}, {&layer, "~A", "A", "~", "~A"}, {&layer, ">A", "A", "=", "A"},
        {&colour, "<<5", "<5", "<=", "<<5"},   {&colour, "=5", "=5", "=", "=5"}, {&colour, "", "", "=", ""},
    };
    for (const Case& c : cases) {
        QString text = c.read;
        CZel86::ExchangeOperator(text, *c.button, false);
        EXPECT_EQ(text, c.value) << c.read.toStdString();
        EXPECT_EQ(c.button->text(), c.shown) << c.read.toStdString();
        // This call goes on with the text and the button as the read left them, so the pair tests
        // the way a row takes through the editor.
        CZel86::ExchangeOperator(text, *c.button, true);
        EXPECT_EQ(text, c.written) << c.read.toStdString();
    }
    QString empty;
    // An empty value gets no mark even when the button shows "~"; a lone "~" would otherwise turn
    // an unused field into a filter item.
    layer.SelectType(BT_SIMILAR);
    CZel86::ExchangeOperator(empty, layer, true);
    EXPECT_EQ(empty, "");
}

TEST(RowEditor, NavigationButtonsFollowTheRow)
{
    const QStringList rows = {"&lay:A", "&lay:B", "&lay:C"};
    const QStringList news = {"&obj:121", "&obj:121", "&obj:121"};
    // 1363 steps back and 1364 forward, so each is disabled at its end of the table, and a single
    // row has both disabled.
    Editor first(rows, news, 0);
    EXPECT_FALSE(first.button("1363")->isEnabled());
    EXPECT_TRUE(first.button("1364")->isEnabled());
    Editor third(rows, news, 2);
    EXPECT_TRUE(third.button("1363")->isEnabled());
    EXPECT_FALSE(third.button("1364")->isEnabled());
    Editor single({"&lay:A"}, {"&obj:121"}, 0);
    EXPECT_FALSE(single.button("1363")->isEnabled());
    EXPECT_FALSE(single.button("1364")->isEnabled());
}

TEST(RowEditor, NewRowIsEmptyAndLast)
{
    // The third row carries a "<" so that the operator button does not start on "=". The new row
    // must reset the button as well as the texts, or the old mark would pass into it.
    Editor e({"&lay:A", "&lay:B", "&txh:<2"}, {"&obj:121", "&obj:121", "&obj:121"}, 2);
    EXPECT_EQ(e.op("1014")->text(), "<=");
    e.button("1362")->click();
    // The row is appended behind the last one: three rows become four and the number field shows
    // 4, counted from 1.
    EXPECT_EQ(e.edit("1388")->text(), "4");
    EXPECT_EQ(e.edit("1075")->text(), "");
    EXPECT_EQ(e.edit("1080")->text(), "");
    EXPECT_EQ(e.op("1014")->text(), "=");
    EXPECT_FALSE(e.button("1364")->isEnabled());
    EXPECT_EQ(e.dlg.m_arrOldRows.size(), 4);
}

TEST(RowEditor, OperatorMarksTravelWithTheRow)
{
    Editor e({"&lay:A", "&lay:B"}, {"&obj:121", "&obj:121"}, 0);
    e.type("1080", "2.5");
    e.op("1014")->click();
    EXPECT_EQ(e.op("1014")->text(), "<=");
    // Stepping on joins button and field into the row text, so 2.5 with "<=" is stored as
    // "&txh:<2.5". Stepping back parts them again, and row B in between shows "=".
    e.button("1364")->click();
    EXPECT_EQ(e.dlg.m_arrOldRows[0], "&lay:A&txh:<2.5");
    EXPECT_EQ(e.edit("1075")->text(), "B");
    EXPECT_EQ(e.op("1014")->text(), "=");
    e.button("1363")->click();
    EXPECT_EQ(e.edit("1080")->text(), "2.5");
    EXPECT_EQ(e.op("1014")->text(), "<=");
}

TEST(RowEditor, DeleteRowDisablesTheNewFields)
{
    Editor e({"&lay:A"}, {"&obj:-"}, 0);
    EXPECT_TRUE(e.check("1054")->isChecked());
    // A deleted element takes no new properties, so the fields of the new side and the lineweight
    // list are all disabled.
    for (const char* id : {"1084", "1039", "1043", "1044", "1047", "1040", "1041", "1042"})
        EXPECT_FALSE(e.edit(id)->isEnabled()) << id;
    EXPECT_FALSE(e.dlg.findChild<QComboBox*>("1060")->isEnabled());
}

TEST(RowEditor, ApplyToLayerDefinitionsNarrowsTheFilter)
{
    Editor e({"&lay:A"}, {"&obj:121"}, 0);
    // The row starts with flags 121, elements only. Ticking 1057 clears 1058, and the filter
    // fields that do not fit a layer definition are disabled. Unticking 1057 ticks 1058 again, so
    // one of the two stays on.
    e.check("1057")->click();
    EXPECT_FALSE(e.check("1058")->isChecked());
    for (const char* id : {"1078", "1079", "1036", "1080", "1081"})
        EXPECT_FALSE(e.edit(id)->isEnabled()) << id;
    EXPECT_EQ(e.label("1521"), "Layername:");
    e.check("1057")->click();
    EXPECT_TRUE(e.check("1058")->isChecked());
    EXPECT_TRUE(e.edit("1078")->isEnabled());
}

TEST(RowEditor, NewLayerMode)
{
    Editor e({"&lay:A"}, {"&obj:121"}, 0);
    // The mode switches as soon as the text changes, without leaving the field. 1057 gets ticked,
    // and of the new fields checked here the name, linetype and colour stay usable.
    e.edit("1075")->setText("[neu]");
    EXPECT_EQ(e.button("1579")->text(), "^ Standard ^");
    EXPECT_TRUE(e.check("1057")->isChecked());
    for (const char* id : {"1084", "1039", "1043"})
        EXPECT_TRUE(e.edit(id)->isEnabled()) << id;
    for (const char* id : {"1076", "1077", "1036", "1044", "1042"})
        EXPECT_FALSE(e.edit(id)->isEnabled()) << id;
    EXPECT_FALSE(e.check("1054")->isEnabled());
    // In this mode 1579 fills in the standard values: lineweight 0.00, linetype CONTINUOUS and
    // colour 7.
    e.button("1579")->click();
    EXPECT_EQ(e.dlg.findChild<QComboBox*>("1060")->currentText(), "0.00");
    EXPECT_EQ(e.edit("1039")->text(), "CONTINUOUS");
    EXPECT_EQ(e.edit("1043")->text(), "7");
}

TEST(RowEditor, BlockLabelAndNewBlockOnOk)
{
    Editor insert({"&obj:Insert"}, {"&blo:B2&obj:121"}, 0);
    EXPECT_EQ(insert.label("1511"), "Blockname:");
    EXPECT_TRUE(insert.edit("1045")->isEnabled());
    // The label follows the kind while it is typed: an insert has a block name, an xref a path,
    // and other kinds the block they belong to.
    insert.edit("1036")->setText("Xref");
    EXPECT_EQ(insert.label("1511"), "Xref Pfad:");

    Editor circle({"&obj:Kreis"}, {"&blo:B2&obj:121"}, 0);
    EXPECT_EQ(circle.label("1511"), QString::fromUtf8("Blockzugehörigkeit:"));
    // The row was read with a new block B2, but a circle is no insert, so OK empties the field and
    // the block item is not written for it.
    circle.button("1")->click();
    EXPECT_EQ(circle.dlg.result(), QDialog::Accepted);
    EXPECT_EQ(circle.dlg.m_fields.newBlock, "");
    EXPECT_EQ(circle.dlg.m_fields.oldKind, "Kreis");
}

TEST(RowEditor, LayerPropertiesPassThrough)
{
    // The part between the two "$" is hidden from the field and the "~" goes to the button, so
    // just "Mauer" can be edited. OK puts all three together again, which keeps the properties
    // from being lost.
    Editor e({"&lay:~Mauer$O-F+$"}, {"&lay:Neu$L+$&obj:121"}, 0);
    EXPECT_EQ(e.edit("1075")->text(), "Mauer");
    EXPECT_EQ(e.edit("1084")->text(), "Neu");
    EXPECT_EQ(e.op("1010")->text(), "~");
    e.button("1")->click();
    EXPECT_EQ(e.dlg.m_fields.oldLayer, "~Mauer$O-F+$");
    EXPECT_EQ(e.dlg.m_fields.newLayer, "Neu$L+$");

    // A single "$" opens no property part and remains in the layer name.
    Editor single({"&lay:A$B"}, {"&obj:121"}, 0);
    EXPECT_EQ(single.edit("1075")->text(), "A$B");
}

TEST(RowEditor, SwitchesCarryOverToRowsWithoutObjectItem)
{
    // The second row has no "&obj:" item and so no switches of its own. After the step it shows
    // those last set, here layers only, instead of the defaults.
    Editor e({"&lay:A", "&lay:B"}, {"&obj:101", "&far:1"}, 0);
    EXPECT_FALSE(e.check("1058")->isChecked() && e.check("1057")->isChecked());
    e.check("1057")->click();  // layer definitions only
    e.button("1364")->click();
    EXPECT_TRUE(e.check("1057")->isChecked());
    EXPECT_FALSE(e.check("1058")->isChecked());
}

TEST(RowEditor, FieldChecksRefuseWithTheirMessages)
{
    Editor e({"&lay:A"}, {"&obj:121"}, 0);
    // 300 is refused when the field is left: the focus comes back and the text stays for
    // correction. That differs from the height below, which is emptied when refused.
    e.type("1077", "300");
    ASSERT_EQ(testenv::recorder().shown().size(), 1u);
    EXPECT_EQ(testenv::recorder().shown()[0].text, "Unbekannte Farbe.");
    EXPECT_EQ(testenv::recorder().shown()[0].caption, "Fehler !!!");
    EXPECT_EQ(testenv::recorder().shown()[0].icon, platform::MessageIcon::Error);
    EXPECT_TRUE(e.edit("1077")->hasFocus());
    EXPECT_EQ(e.edit("1077")->text(), "300");

    // The recorder is cleared so that texts() further down lists the messages from here on.
    testenv::recorder().clear();
    e.type("1077", "3");
    EXPECT_EQ(e.edit("1077")->text(), QString::fromUtf8("grün"));
    // The new side shows colour 7 as "WEIß", but OK stores it as "WEISS", and that spelling goes
    // into the row text.
    e.type("1043", "7");
    EXPECT_EQ(e.edit("1043")->text(), QString::fromUtf8("WEIß"));
    e.type("1036", "Kreisbogen");
    EXPECT_EQ(e.edit("1036")->text(), "Kreisbogen");
    // A refused kind stays and is refused again each time it is left, until it is mended.
    e.edit("1036")->setText("Kreis");
    e.type("1080", "-2");
    // A negative lineweight is a special value and not an error: the comma becomes a point and the
    // word for -1 is added for display.
    e.type("1085", "-1,00");
    EXPECT_EQ(testenv::recorder().texts(),
              QStringList({"Unbekanntes Objekt.", QString::fromUtf8("Falscher Wert für Alt: &txh:")}));
    EXPECT_EQ(e.edit("1080")->text(), "");
    EXPECT_EQ(e.edit("1085")->text(), "-1.00 (VONLAYER)");
    e.button("1")->click();
    EXPECT_EQ(e.dlg.m_fields.newColor, "WEISS");
    EXPECT_EQ(ComposePropertyRow(e.dlg.m_fields).newText, "&far:WEISS&obj:121");
}

TEST(RowEditor, NewLineweightListIsChecked)
{
    Editor e({"&lay:A"}, {"&obj:121"}, 0);
    auto* list = e.dlg.findChild<QComboBox*>("1060");
    ASSERT_EQ(list->count(), 29);
    list->setCurrentIndex(4);
    // The choice reaches m_fields at once through this signal, before OK is pressed.
    // setCurrentIndex() alone does not emit it.
    emit list->activated(4);
    EXPECT_TRUE(testenv::recorder().shown().empty());
    EXPECT_EQ(e.dlg.m_fields.newLineweight, "-5.00 (WIEINSERT)");
}

TEST(RowEditor, PickButtonsFollowTheFocus)
{
    Editor e({"&lay:A"}, {"&obj:121"}, 0);
    e.edit("1077")->setFocus();
    // One pick button is visible at a time in the checks here: 1496 while the old colour has the
    // focus, 1497 for the new one, and neither of them once the focus is on 1042.
    EXPECT_TRUE(e.button("1496")->isVisible());
    e.edit("1043")->setFocus();
    EXPECT_FALSE(e.button("1496")->isVisible());
    EXPECT_TRUE(e.button("1497")->isVisible());
    e.edit("1042")->setFocus();
    EXPECT_FALSE(e.button("1497")->isVisible());
    EXPECT_EQ(e.dlg.m_iFieldCode, 14);
}

TEST(RowEditor, ColourPickerAndListPicks)
{
    Editor e({"&lay:A"}, {"&obj:121"}, 0);
    // The used lineweights are set after the editor is shown, and the pick list still offers them,
    // so they are read when it opens.
    e.dlg.m_lists.usedLineweights = {"0.25", "0.35"};
    QObject::connect(&e.dlg, &CZel86::pickListOpening, &e.dlg, [](QDialog* dialog) {
        QTimer::singleShot(0, dialog, [dialog] {
            if (auto* picker = qobject_cast<CSelACadColor*>(dialog)) {
                picker->findChild<QPushButton*>("1013")->click();
                picker->findChild<QPushButton*>("1")->click();
            } else if (auto* list = qobject_cast<CZel86List*>(dialog)) {
                EXPECT_EQ(list->windowTitle(), QString::fromUtf8("Liste der benutzten Strichstärken"));
                QListWidget* shown = list->shownList();
                shown->setCurrentRow(1);
                list->findChild<QPushButton*>("1")->click();
            } else {
                ADD_FAILURE() << "unexpected pick list";
                dialog->reject();
            }
        });
    });
    e.edit("1043")->setFocus();
    e.button("1497")->click();
    EXPECT_EQ(e.edit("1043")->text(), "WIELAYER");
    e.edit("1085")->setFocus();
    e.button("1510")->click();
    EXPECT_EQ(e.edit("1085")->text(), "0.35");
    // focusWidget() names the field that holds the focus within the window even when the window is
    // not the active one, as can be the case just after a dialog closes.
    EXPECT_EQ(e.dlg.focusWidget(), e.edit("1085"));
}

TEST(RowEditor, LayerPickLists)
{
    // Row 2 defines the new layer N, and its name is the one both pick lists have to offer in row
    // 1.
    Editor e({"&lay:A", "&lay:[neu]"}, {"&lay:Wand&obj:121", "&lay:N&far:rot&obj:111"}, 0);
    QStringList offered;
    // The handlers write to offered by reference. The click that opens a dialog returns after it
    // is closed, so the list is filled when the next line compares it.
    QObject::connect(&e.dlg, &CZel86::pickListOpening, &e.dlg, [&](QDialog* dialog) {
        QTimer::singleShot(0, dialog, [&, dialog] {
            if (auto* old = qobject_cast<COldLayersList*>(dialog)) {
                offered = old->m_arrNames;
                dialog->reject();
            } else if (auto* fresh = qobject_cast<CLayersListDialog*>(dialog)) {
                offered = fresh->m_arrUpperNames;
                fresh->findChild<QPushButton*>("1010")->click();  // "[far]"
            } else {
                ADD_FAILURE() << "unexpected pick list";
                dialog->reject();
            }
        });
    });
    // No analysis: the old side offers the layer another row defines.
    e.edit("1075")->setFocus();
    e.button("1492")->click();
    EXPECT_EQ(offered, QStringList({"N"}));
    // A placeholder word chosen on the new side is appended to the new layer.
    e.dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e.dlg));
    e.edit("1084")->setFocus();
    e.button("1118")->click();
    EXPECT_EQ(offered, QStringList({"N"}));
    EXPECT_EQ(e.edit("1084")->text(), "Wand[far]");

    // Nothing at all: the old side shows the placeholder alone.
    Editor lone({"&lay:A"}, {"&obj:121"}, 0);
    QObject::connect(&lone.dlg, &CZel86::pickListOpening, &lone.dlg, [&](QDialog* dialog) {
        QTimer::singleShot(0, dialog, [&, dialog] {
            if (auto* old = qobject_cast<COldLayersList*>(dialog)) {
                offered = old->m_arrNames;
                // With no names to offer the list still has one entry, the placeholder, and
                // m_bNoValues marks it as text that is not a layer.
                EXPECT_TRUE(old->m_bNoValues);
            }
            dialog->reject();
        });
    });
    lone.edit("1075")->setFocus();
    lone.button("1492")->click();
    EXPECT_EQ(offered, QStringList({QString::fromUtf16(kNoAnalysisValues)}));
}

TEST(RowEditor, NewLayersOfOtherRows)
{
    Editor e({"&lay:A", "&lay:[neu]"}, {"&obj:121", "&lay:N&far:rot&obj:111"}, 0);
    QStringList layers;
    e.dlg.CollectNewLayers(layers);
    // A layer takes five entries here. The name is N, rot has become the number 1, and linetype
    // and lineweight, which the row does not give, read CONTINUOUS and 0.0.
    EXPECT_EQ(layers, QStringList({"N", "0", "1", "CONTINUOUS", "0.0"}));
    // Now the defining row is the current one and is left out, so no layer remains. The same list
    // is passed again, which shows that the call empties it first.
    e.button("1364")->click();
    e.dlg.CollectNewLayers(layers);
    EXPECT_TRUE(layers.isEmpty());
}

}  // namespace
