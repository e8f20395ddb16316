// The text and special-character table page and its row editor, driven offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "platform/textfile.h"
#include "tables/canwendung.h"
#include "tables/czel72.h"
#include "tables/czel72vorschlag.h"
#include "tables/czel86list.h"
#include "tables/czel91.h"
#include "test_env.h"

namespace {

// Finds a control by its object name, which is the number of the control as text. A wrong number
// or type is reported with the name, since the null pointer alone would not say which control was
// meant.
template <class T>
T* control(QWidget* dialog, const char* id)
{
    T* widget = dialog->findChild<T*>(QString::fromLatin1(id));
    EXPECT_NE(widget, nullptr) << id;
    return widget;
}

// A disabled button ignores click(), while a hidden one still reacts.
void click(QWidget* dialog, const char* id) { control<QPushButton>(dialog, id)->click(); }

// Answers the next list of the editor: picks the first line containing `line` (none: no
// selection), sets "Als UNICODE Nummer" when asked, and presses OK.
void answerList(CZel91& editor, const QString& line, bool asNumber = false, QStringList* shown = nullptr,
                QString* title = nullptr)
{
    // Call this before the click that opens the list, because it only waits for the signal. The
    // connection is used up by one list, so each list needs its own call.
    QObject::connect(&editor, &CZel91::listOpening, &editor, [=](CZel86List* list) {
        // The timer fires once the list runs its event loop, that is, while the click that opened
        // it is still waiting. What shown and title point to must exist until then.
        QTimer::singleShot(0, list, [=] {
            if (title)
                *title = list->windowTitle();
            // The box is ticked before shownList() is asked for, so the search runs over the list
            // that is shown after the switch.
            if (asNumber)
                list->findChild<QCheckBox*>("1054")->click();
            QListWidget* items = list->shownList();
            if (shown)
                for (int i = 0; i < items->count(); ++i)
                    *shown << items->item(i)->text();
            for (int i = 0; i < items->count() && !line.isEmpty(); ++i)
                if (items->item(i)->text().contains(line)) {
                    items->setCurrentRow(i);
                    break;
                }
            list->findChild<QPushButton*>("1")->click();
        });
    }, Qt::SingleShotConnection);
}

void focusSide(CZel91& editor, const char* id)
{
    // Sent directly and handled before sendEvent returns, so no active window is needed. sendEvent
    // does not take ownership, which allows an event on the stack.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(control<QLineEdit>(&editor, id), &in);
}

QString programFolder() { return testenv::sourceDir() + "/data"; }

// Each test gets its own page. SetUp only sets the folders; rows, switches and other folders are
// set by the test before it calls open().
struct PageFixture : testing::Test {
    CZel72 page;
    void SetUp() override
    {
        page.m_strProgramFolder = programFolder();
        page.m_strTempFolder = testenv::testDir();
    }
    void open()
    {
        page.show();
        page.ensureInitialized();
    }
    // One line per row, old and new text separated by a tab, and "<...End>" as the last line, so
    // the list is one longer than the table.
    QStringList lines()
    {
        QStringList out;
        auto* list = control<QListWidget>(&page, "1164");
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    int selectedLine() { return control<QListWidget>(&page, "1164")->currentRow(); }
};

TEST_F(PageFixture, NewRowComposedFromCharacterListPicks)
{
    open();
    // Connected before the click on "1349", which returns only after the editor is closed. All
    // steps in the editor therefore run from the timer, inside that click.
    QObject::connect(&page, &CZel72::editorOpening, &page, [](CZel91* editor) {
        QTimer::singleShot(0, editor, [editor] {
            answerList(*editor, "($228)");
            click(editor, "1179");  // Windows list, old side
            EXPECT_EQ(editor->oldKind(), "ASCII-Nummer");
            // A picked character goes to the side that had the focus last. The first pick went to
            // the old side without this call; the second is meant for the new one.
            focusSide(*editor, "1100");
            answerList(*editor, "(\\U+00C4)", true);
            click(editor, "1180");  // Unicode table as number, new side
            // The label shows the opening mark for the kind, here that of a Unicode number, which
            // is missing from the field itself.
            EXPECT_EQ(control<QLabel>(editor, "1512")->text(), "(\\U+");
            click(editor, "1");
        });
    });
    click(&page, "1349");
    EXPECT_EQ(page.m_arrOldTexts, QStringList{"($228)"});
    EXPECT_EQ(page.m_arrNewTexts, QStringList{"(\\U+00C4)"});
    EXPECT_EQ(lines(), (QStringList{"($228)\t(\\U+00C4)", "<...End>"}));
}

TEST_F(PageFixture, EditorStepsThroughRowsAndCancelDropsEverything)
{
    page.m_arrOldTexts = {"(Text$$romans$$)", "[Wort)"};
    page.m_arrNewTexts = {"(delete string)", "($228)"};
    open();
    // Connected for one editor only; the second half of the test opens another one with different
    // steps.
    QObject::connect(&page, &CZel72::editorOpening, &page, [](CZel91* editor) {
        QTimer::singleShot(0, editor, [editor] {
            EXPECT_EQ(control<QLineEdit>(editor, "1099")->text(), "Text");
            EXPECT_EQ(control<QLineEdit>(editor, "1525")->text(), "romans");
            EXPECT_EQ(editor->newKind(), "Zeichenkette löschen");
            // At the first row there is no way back and, further down, at the last row none
            // forward.
            EXPECT_FALSE(control<QPushButton>(editor, "1366")->isEnabled());
            click(editor, "1367");
            EXPECT_EQ(editor->oldKind(), "Wortanfang");
            EXPECT_EQ(control<QLineEdit>(editor, "1099")->text(), "Wort");
            EXPECT_FALSE(control<QPushButton>(editor, "1367")->isEnabled());
            // Starts a new row behind the two, hence number 3. Cancel then drops it, and the table
            // still has two rows.
            click(editor, "1365");
            EXPECT_EQ(control<QLineEdit>(editor, "1107")->text(), "3");
            click(editor, "2");
        });
    }, Qt::SingleShotConnection);
    click(&page, "1350");
    EXPECT_EQ(page.m_arrOldTexts.size(), 2);

    // Stepping stores the shown row: the font is kept, the row after it is changed and kept.
    QObject::connect(&page, &CZel72::editorOpening, &page, [](CZel91* editor) {
        QTimer::singleShot(0, editor, [editor] {
            click(editor, "1367");
            // Only the bare text is replaced. The kind stays "Wortanfang", so the row is composed
            // as "[Anfang)" when the step back stores it.
            control<QLineEdit>(editor, "1099")->setText("Anfang");
            click(editor, "1366");
            click(editor, "1");
        });
    }, Qt::SingleShotConnection);
    click(&page, "1350");
    EXPECT_EQ(page.m_arrOldTexts, (QStringList{"(Text$$romans$$)", "[Anfang)"}));
    EXPECT_EQ(page.m_arrNewTexts, (QStringList{"(delete string)", "($228)"}));
    // The editor was closed on the first row after stepping back, and the page takes over that
    // position.
    EXPECT_EQ(page.m_iCurrentRow, 0);
}

TEST_F(PageFixture, AnalysisAndSpecialCharacterPicks)
{
    // The texts are in quotes in the file, but the pick puts M12 without them into the field.
    ASSERT_TRUE(platform::writeTextLines(testenv::testDir() + "/ZelTextAnalysis.temp", {"\"12 mm\"", "\"M12\""}));
    ASSERT_TRUE(platform::writeTextLines(testenv::testDir() + "/mar.14",
                                         {"ä", "    1    2Mängel", "    1    3", "    2    1Fläche"}));
    page.m_arrSpecialChars = {"($132)", "($228)"};
    page.m_byConfigSwitches = 0x04;
    page.m_bySourceCodeSet = 1;
    page.m_byTargetCodeSet = 2;
    open();
    QStringList shown;
    QString title;
    // Captured by reference: the click on "1349" below lasts until the editor is closed, so shown
    // and title are still there when the timers run.
    QObject::connect(&page, &CZel72::editorOpening, &page, [&](CZel91* editor) {
        QTimer::singleShot(0, editor, [&, editor] {
            answerList(*editor, "M12", false, nullptr, &title);
            click(editor, "1175");
            EXPECT_EQ(title, "Liste der Texte");
            EXPECT_EQ(control<QLineEdit>(editor, "1099")->text(), "M12");
            answerList(*editor, "($228)", false, &shown);
            click(editor, "1177");
            // The line picked reads "($228) - ä", but only the number goes into the field. It
            // replaces M12 from the pick before, and the kind changes with it.
            EXPECT_EQ(control<QLineEdit>(editor, "1099")->text(), "228");
            EXPECT_EQ(editor->oldKind(), "ASCII-Nummer");
            auto* context = control<QListWidget>(editor, "1053");
            EXPECT_EQ(context->count(), 2);
            click(editor, "1");
        });
    });
    click(&page, "1349");
    // The page holds two special characters, but only ($228) is offered, followed by the character
    // it stands for.
    EXPECT_EQ(shown, QStringList{"($228) - ä"});
    EXPECT_EQ(page.m_arrOldTexts, QStringList{"($228)"});
    // Nothing was entered on the new side, which is composed as empty brackets.
    EXPECT_EQ(page.m_arrNewTexts, QStringList{"()"});
}

TEST_F(PageFixture, RowOperationsKeepTheSelectionRules)
{
    page.m_arrOldTexts = {"(a)", "(b)", "(c)"};
    page.m_arrNewTexts = {"(1)", "(2)", "(3)"};
    open();
    auto* list = control<QListWidget>(&page, "1164");
    list->setCurrentRow(2);
    click(&page, "1352");  // delete the last row: the new last row is selected
    EXPECT_EQ(selectedLine(), 1);
    // The selection moves with the row: "(b)" goes from index 1 to 0, and at the top the button
    // for moving up is disabled.
    click(&page, "1346");  // up
    EXPECT_EQ(page.m_arrOldTexts, (QStringList{"(b)", "(a)"}));
    EXPECT_EQ(selectedLine(), 0);
    EXPECT_FALSE(control<QPushButton>(&page, "1346")->isEnabled());
    // The copy is put below its original and becomes the selected row.
    click(&page, "1517");  // copy below
    EXPECT_EQ(page.m_arrOldTexts, (QStringList{"(b)", "(b)", "(a)"}));
    EXPECT_EQ(selectedLine(), 1);

    // The answer has to be waiting before the click, since the question is asked during it. No
    // leaves all three rows, Yes empties the table.
    testenv::recorder().scriptAnswers({platform::MessageAnswer::No});
    click(&page, "1357");
    EXPECT_EQ(page.m_arrOldTexts.size(), 3);
    testenv::recorder().scriptAnswers({platform::MessageAnswer::Yes});
    click(&page, "1357");
    EXPECT_TRUE(page.m_arrOldTexts.isEmpty());
    EXPECT_EQ(lines(), QStringList{"<...End>"});
    EXPECT_FALSE(control<QPushButton>(&page, "1350")->isEnabled());
    EXPECT_EQ(testenv::recorder().texts().last(), "Soll wirklich die ganze Tabelle gelöscht werden?");
}

TEST_F(PageFixture, LongOldTextsAreShortenedInTheList)
{
    // Up to 43 characters are shown in full. From 44 on, the first 41 are kept and "..." is added.
    // The table itself keeps the whole text.
    page.m_arrOldTexts = {QString(43, u'x'), QString(44, u'y')};
    page.m_arrNewTexts = {"(a)", "(b)"};
    open();
    EXPECT_EQ(lines()[0], QString(43, u'x') + "\t(a)");
    EXPECT_EQ(lines()[1], QString(41, u'y') + "...\t(b)");
}

TEST_F(PageFixture, FilesAndPresetsAppendTheirRows)
{
    const QString presets = testenv::testDir() + "/program/RV-Standard-Settings/Ger";
    ASSERT_TRUE(QDir().mkpath(presets));
    ASSERT_TRUE(platform::writeTextLines(presets + "/umlaute.asc", {";List : umlaute.asc", ";", "($132) ($228)"}));
    // Neither this file nor the .txt file below may be offered: the box holds the prompt and
    // umlaute.asc, which makes two entries.
    ASSERT_TRUE(platform::writeTextLines(presets + "/translate_de.asc", {"(a) (b)"}));
    ASSERT_TRUE(platform::writeTextLines(presets + "/notizen.txt", {"(a) (b)"}));
    // Replaces the folder from SetUp, and has to do so before open().
    page.m_strProgramFolder = testenv::testDir() + "/program";
    open();
    auto* combo = control<QComboBox>(&page, "1060");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "<Hier können Sie Voreinstellungen auswählen>");
    combo->setCurrentIndex(1);
    // Setting the index from code does not emit activated, which Qt sends for a choice by the
    // user, so the test emits it.
    emit combo->activated(1);
    // Choosing the same preset again appends its row a second time instead of replacing the first.
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    EXPECT_EQ(page.m_arrOldTexts, (QStringList{"($132)", "($132)"}));
    EXPECT_EQ(page.m_strTableFile, presets + "/umlaute.asc");

    const QString saved = testenv::testDir() + "/saved.asc";
    ASSERT_TRUE(page.SaveTable(saved));
    page.LoadTable(saved);
    // Loading appends too: two rows were saved and two are added to those still in the table.
    EXPECT_EQ(page.m_arrOldTexts.size(), 4);
    EXPECT_TRUE(testenv::recorder().shown().empty());
}

TEST_F(PageFixture, UnreadableAndUnwritableFilesAreReported)
{
    page.m_arrOldTexts = {"(a)"};
    page.m_arrNewTexts = {"(b)"};
    page.m_strTableFile = "no name";
    open();
    EXPECT_FALSE(page.SaveTable(testenv::testDir() + "/missing/folder/t.asc"));
    // A failed save must not leave its path behind as the name of the table.
    EXPECT_EQ(page.m_strTableFile, "no name");
    page.LoadTable(testenv::testDir() + "/none.asc");
    EXPECT_EQ(page.m_arrOldTexts.size(), 1);
    // One message for the failed save and one for the failed load.
    ASSERT_EQ(testenv::recorder().shown().size(), 2u);

    const QString bad = testenv::testDir() + "/bad.asc";
    // The good row is still appended; the line of control characters is skipped and counted in the
    // message.
    ASSERT_TRUE(platform::writeTextLines(bad, {"(c) (d)", QString("\x01\x02")}));
    page.LoadTable(bad);
    EXPECT_EQ(page.m_arrOldTexts, (QStringList{"(a)", "(c)"}));
    EXPECT_TRUE(testenv::recorder().texts().last().startsWith("1 fehlerhafte Zeilen"));
}

TEST(TextTableProposal, RowsBetweenCodeSets)
{
    // The names are compared without regard to case, and equal code sets need no replacements.
    EXPECT_TRUE(CZel72::ProposalRows("Dos", "DOS").isEmpty());
    const auto rows = CZel72::ProposalRows("DOS", "WINDOWS");
    ASSERT_EQ(rows.size(), 7);
    // The same letter in both code sets: ä is 132 in DOS and 228 in Windows; the last pair does
    // this for ß.
    EXPECT_EQ(rows.first(), qMakePair(QString("($132)"), QString("($228)")));
    EXPECT_EQ(rows.last(), qMakePair(QString("($225)"), QString("($223)")));
    // A source without codes leaves the old side empty, while the new side still gets those of the
    // target.
    EXPECT_EQ(CZel72::ProposalRows("Atari", "Unix").first(), qMakePair(QString(), QString("($204)")));
}

TEST_F(PageFixture, HiddenProposalAndScopeDialogs)
{
    open();
    EXPECT_FALSE(control<QPushButton>(&page, "1061")->isVisible());
    QObject::connect(&page, &CZel72::proposalOpening, &page, [](CZel72Vorschlag* dialog) {
        QTimer::singleShot(0, dialog, [dialog] {
            dialog->setTarget("Apple");
            click(dialog, "1");
        });
    });
    // The button is hidden but enabled, so click() reaches its handler.
    control<QPushButton>(&page, "1061")->click();
    // The seven proposed pairs become rows of the table, which was empty before.
    ASSERT_EQ(page.m_arrOldTexts.size(), 7);
    EXPECT_EQ(page.m_arrNewTexts.first(), "($138)");

    QObject::connect(&page, &CZel72::scopeOpening, &page, [](CAnwendung* dialog) {
        QTimer::singleShot(0, dialog, [dialog] {
            control<QCheckBox>(dialog, "1231")->click();
            click(dialog, "1");
        });
    });
    // The scope button stays hidden and disabled on the page; its handler still works.
    control<QPushButton>(&page, "1073")->setEnabled(true);
    control<QPushButton>(&page, "1073")->click();
    // The box in the dialog stands for bit 0x08. The one on the page then adds 0x01 and must leave
    // the other bit set, which gives 0x09.
    EXPECT_EQ(page.m_byScope, 0x08);
    control<QCheckBox>(&page, "1228")->click();
    EXPECT_EQ(page.m_byScope, 0x09);
}

}  // namespace
