// The element-property table page: row operations and their buttons, the row editor run from
// the page, *.tab files and presets.
#include "tables/czel71.h"
#include "tables/cselacadcolor.h"
#include "tables/czel86.h"
#include "tables/czel86list.h"
#include "settings/conversion_settings.h"
#include "tables/property_table_file.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "rules/filter.h"

#include "test_env.h"

namespace {

// The rows go in as two parallel lists, where index i of the old list and index i of the new list
// form one table row. Widgets are found by object names that are numbers written as text.
struct Page {
    CZel71 page;
    explicit Page(const QStringList& oldRows = {}, const QStringList& newRows = {})
    {
        // Rows and program folder are set before ensureInitialized(), and no test asks for a
        // refresh afterwards: the list already shows the rows and row 0 is already selected. Rows
        // assigned later would need a refresh of their own.
        page.m_arrOldRows = oldRows;
        page.m_arrNewRows = newRows;
        page.m_strProgramFolder = testenv::testDir();
        page.ensureInitialized();
    }
    // The widget is looked up again on each call, so no pointer is kept that could go stale.
    // findChild() returns null for an unknown name, and the callers use the result unchecked.
    QListWidget* list() { return page.findChild<QListWidget*>("1150"); }
    QPushButton* button(const char* id) { return page.findChild<QPushButton*>(id); }
    QStringList items()
    {
        // The end marker is a list item too, so a table of n rows gives n + 1 texts and the marker
        // has index n.
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i)
            texts << list()->item(i)->text();
        return texts;
    }
    void select(int item) { list()->setCurrentRow(item); }
};

// Runs drive() on the row editor once it is shown.
template <class Drive>
void OnEditor(CZel71& page, Drive drive)
{
    // This has to be called before the click that opens the editor, because that click returns
    // when the editor is closed again. The connection serves one opening; a second editor in the
    // same test needs another call. The callable is copied, since this function has returned long
    // before it runs.
    QObject::connect(&page, &CZel71::editorOpening, &page, [drive](CZel86* editor) {
        // The signal comes before the editor runs, so the work is put off by a zero timer and
        // starts in the editor's own event loop. With the editor as context the call is dropped if
        // the editor is destroyed first.
        QTimer::singleShot(0, editor, [editor, drive] { drive(*editor); });
    }, Qt::SingleShotConnection);
}

TEST(PropertyPage, EmptyTableShowsTheEndMarker)
{
    Page p;
    EXPECT_EQ(p.items(), QStringList({"<...End>"}));
    // The end marker is no row, so the six buttons that work on an existing row are disabled. 1343
    // is not among them: it adds a row, which a later test does with it.
    for (const char* id : {"1338", "1339", "1580", "1340", "1344", "1345"})
        EXPECT_FALSE(p.button(id)->isEnabled()) << id;
    // Editing the end marker appends a row; cancelled, it stays empty (the sheet drops it).
    OnEditor(p.page, [](CZel86& e) {
        // The editor counts rows from 1, the list from 0: the appended row has index 0 and number
        // 1.
        EXPECT_EQ(e.m_uRowNumber, 1u);
        e.reject();
    });
    p.list()->setCurrentRow(0);
    p.page.OnEditRow();
    EXPECT_EQ(p.items(), QStringList({"\t", "<...End>"}));
}

TEST(PropertyPage, RowOperations)
{
    // Old and new texts differ in every row, so an operation that moved just one of the two lists
    // would show up in the comparisons.
    Page p({"&lay:A", "&lay:B", "&lay:C"}, {"&obj:121", "&obj:111", "&obj:101"});
    EXPECT_EQ(p.list()->currentRow(), 0);
    EXPECT_FALSE(p.button("1344")->isEnabled());
    EXPECT_TRUE(p.button("1345")->isEnabled());
    // click() on a disabled QPushButton does nothing, so it is the disabled state that guards the
    // first row here.
    p.button("1344")->click();  // up on the first row: nothing
    EXPECT_EQ(p.page.m_arrOldRows, QStringList({"&lay:A", "&lay:B", "&lay:C"}));
    // Row 0 changes places with row 1 in both lists, giving B, A, C and 111, 121, 101. The
    // selection moves along to index 1, so a further click would carry the same row on.
    p.button("1345")->click();
    EXPECT_EQ(p.page.m_arrOldRows, QStringList({"&lay:B", "&lay:A", "&lay:C"}));
    EXPECT_EQ(p.page.m_arrNewRows, QStringList({"&obj:111", "&obj:121", "&obj:101"}));
    EXPECT_EQ(p.list()->currentRow(), 1);
    p.select(2);
    EXPECT_FALSE(p.button("1345")->isEnabled());
    p.button("1345")->click();  // down on the last row: nothing
    EXPECT_EQ(p.page.m_arrOldRows.last(), "&lay:C");
    // Copying C at index 2 makes four rows and selects index 3, which is a real row; the end
    // marker moves on to index 4.
    p.button("1338")->click();
    EXPECT_EQ(p.page.m_arrOldRows, QStringList({"&lay:B", "&lay:A", "&lay:C", "&lay:C"}));
    EXPECT_EQ(p.list()->currentRow(), 3);
    // With four rows index 4 is the marker, and deleting there must leave the size at 4 instead of
    // reaching past the end of the lists.
    p.select(4);  // the end marker
    p.button("1339")->click();
    EXPECT_EQ(p.page.m_arrOldRows.size(), 4);
    p.select(3);
    // When the last row goes, the selection falls back to index 2, the new last row, and not to
    // the marker that now has index 3.
    p.button("1339")->click();
    EXPECT_EQ(p.page.m_arrOldRows.size(), 3);
    EXPECT_EQ(p.list()->currentRow(), 2);

    // The answers are used up in order and must be scripted before the clicks: the first question
    // gets No and keeps the three rows, the second gets Yes and empties the table.
    testenv::recorder().scriptAnswers({platform::MessageAnswer::No, platform::MessageAnswer::Yes});
    p.button("1580")->click();
    EXPECT_EQ(p.page.m_arrOldRows.size(), 3);
    p.button("1580")->click();
    EXPECT_TRUE(p.page.m_arrOldRows.isEmpty());
    EXPECT_EQ(p.items(), QStringList({"<...End>"}));
    EXPECT_EQ(testenv::recorder().shown().at(0).text,
              QString::fromUtf8("Soll wirklich die ganze Tabelle gelöscht werden?"));
    EXPECT_EQ(testenv::recorder().shown().at(0).buttons, platform::MessageButtons::YesNo);
}

TEST(PropertyPage, LongOldTextsAreShortened)
{
    // The limit lies between the two lengths: 43 characters stay whole, while 44 are cut to the
    // first 41 plus three dots. Only the old text is cut, and the tab and the new text follow
    // unchanged.
    const QString of43(43, u'x'), of44(44, u'y');
    EXPECT_EQ(CZel71::RowLine(of43, "&obj:121"), of43 + "\t&obj:121");
    EXPECT_EQ(CZel71::RowLine(of44, "n"), QString(41, u'y') + "...\tn");
}

TEST(PropertyPage, AddARowThroughTheEditorAndSaveIt)
{
    Page p({"&lay:A"}, {"&obj:121"});
    // The whole entry runs inside the click on 1343 further down: pick a kind, pick a colour,
    // choose a lineweight, press OK. The checks after that click see the finished row.
    OnEditor(p.page, [](CZel86& e) {
        // This connection stays in force, because two dialogs open one after the other: the kind
        // list from 1508 and the colour picker from 1497. The casts tell them apart.
        QObject::connect(&e, &CZel86::pickListOpening, &e, [](QDialog* dialog) {
            QTimer::singleShot(0, dialog, [dialog] {
                if (auto* list = qobject_cast<CZel86List*>(dialog)) {
                    const QList<QListWidgetItem*> kinds = list->shownList()->findItems("Kreis", Qt::MatchExactly);
                    ASSERT_EQ(kinds.size(), 1);
                    list->shownList()->setCurrentItem(kinds[0]);
                    list->findChild<QPushButton*>("1")->click();
                    return;
                }
                // A dialog of another type is rejected as well as reported, since an open modal
                // dialog would keep the test waiting.
                auto* picker = qobject_cast<CSelACadColor*>(dialog);
                if (!picker) {
                    ADD_FAILURE() << "the new colour opens the colour picker";
                    dialog->reject();
                    return;
                }
                picker->findChild<QPushButton*>("1010")->click();  // onto the layer
                picker->findChild<QPushButton*>("1")->click();
            });
        });
        // Focus events reach a field only in the active window, and the editor works by them: they
        // mark the current field and trigger the check when a field is left.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
        auto* layer = e.findChild<QLineEdit*>("1075");
        layer->setFocus();
        layer->setText("Mauer");
        e.findChild<QPushButton*>("1010")->click();  // "~"
        auto* height = e.findChild<QLineEdit*>("1080");
        height->setFocus();
        height->setText("2,5");
        // Moving the focus does two things: it leaves the height field, and it makes the kind
        // field current before its pick button is clicked.
        e.findChild<QLineEdit*>("1036")->setFocus();
        e.findChild<QPushButton*>("1508")->click();
        // The pick list took the activation away, so the editor must be active again before the
        // next setFocus() can count as entering the colour field.
        e.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
        auto* colour = e.findChild<QLineEdit*>("1043");
        colour->setFocus();
        e.findChild<QPushButton*>("1497")->click();
        auto* weights = e.findChild<QComboBox*>("1060");
        weights->setCurrentIndex(3);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the test emits it. Entry 3 ends up as "&wid:-4.00" in the new text.
        emit weights->activated(3);
        e.findChild<QPushButton*>("1")->click();
    });
    p.button("1343")->click();
    ASSERT_EQ(p.page.m_arrOldRows.size(), 2);
    // The height typed as "2,5" is the 2.5 the conversion library reads (it reads "2,5" as 2).
    EXPECT_EQ(p.page.m_arrOldRows[1], "&lay:~Mauer&obj:Kreis&txh:2.5");
    EXPECT_EQ(p.page.m_arrNewRows[1], "&far:AUFLAYER&obj:121&wid:-4.00");
    EXPECT_EQ(p.items().at(1), "&lay:~Mauer&obj:Kreis&txh:2.5\t&far:AUFLAYER&obj:121&wid:-4.00");
    // The stored texts are joined by a tab, as in the list, and handed to the rule parser, so the
    // check covers the value the conversion gets and not just its spelling.
    CdxlFilter filter;
    filter.ParseTableRow(p.page.m_arrOldRows[1] + u'\t' + p.page.m_arrNewRows[1], 2);
    // first() must not be called on an empty list, so the test stops here if the row gave no rule.
    ASSERT_FALSE(filter.m_arrRules.isEmpty());
    bool height = false;
    for (const _CDXLRULE& term : filter.m_arrRules.first().m_arrIf)
        if (term.m_iCommand == isTextHight)
            height = term.m_dValue == 2.5;
    EXPECT_TRUE(height);

    const QString path = QDir(testenv::testDir()).filePath("neu.tab");
    // A successful save also makes the path the page's current table file, which the last check
    // reads. Rows read back must equal the page's rows, so nothing may be rewritten on the way to
    // disk and back.
    ASSERT_TRUE(p.page.SaveTable(path));
    const PropertyTableRead read = ReadPropertyTable(path);
    EXPECT_EQ(read.oldRows, p.page.m_arrOldRows);
    EXPECT_EQ(read.newRows, p.page.m_arrNewRows);
    EXPECT_EQ(p.page.m_strTableFile, path);
}

TEST(PropertyPage, CancelChangesNothing)
{
    Page p({"&lay:A", "&lay:B"}, {"&obj:121", "&obj:121"});
    OnEditor(p.page, [](CZel86& e) {
        // The text reaches the editor's row 0 when 1364 steps on to row 1. That the page still has
        // "&lay:A" after Cancel shows that the editor works on lists of its own.
        e.findChild<QLineEdit*>("1075")->setText("X");
        e.findChild<QPushButton*>("1364")->click();  // the edited row is left inside the editor
        e.findChild<QPushButton*>("2")->click();
    });
    p.button("1340")->click();
    EXPECT_EQ(p.page.m_arrOldRows, QStringList({"&lay:A", "&lay:B"}));
    EXPECT_EQ(p.page.m_arrNewRows, QStringList({"&obj:121", "&obj:121"}));
}

TEST(PropertyPage, EditorOkTakesTheRowItShows)
{
    Page p({"&lay:A", "&lay:B"}, {"&obj:121", "&obj:121"});
    // Two ways of storing are used: stepping with 1364 stores NA in row 0, and OK stores NB in row
    // 1, the row on show. The page then takes over both lists and the row index the editor ended
    // on.
    OnEditor(p.page, [](CZel86& e) {
        e.findChild<QLineEdit*>("1084")->setText("NA");
        e.findChild<QPushButton*>("1364")->click();
        e.findChild<QLineEdit*>("1084")->setText("NB");
        e.findChild<QPushButton*>("1")->click();
    });
    p.button("1340")->click();
    EXPECT_EQ(p.page.m_arrNewRows, QStringList({"&lay:NA&obj:121", "&lay:NB&obj:121"}));
    EXPECT_EQ(p.page.m_iCurrentRow, 1);
}

TEST(PropertyPage, LoadingAppendsAndNamesBadLines)
{
    const QString path = QDir(testenv::testDir()).filePath("t.tab");
    // The file holds the numbers 256 and 257, and loading turns them into VONLAYER and WIELAYER.
    // The second load adds to the rows of the first instead of replacing them, hence two equal
    // rows.
    ASSERT_TRUE(WritePropertyTable(path, {"&far:256"}, {"&far:257"}));
    Page p;
    p.page.LoadTable(path);
    p.page.LoadTable(path);
    EXPECT_EQ(p.page.m_arrOldRows, QStringList({"&far:VONLAYER", "&far:VONLAYER"}));
    EXPECT_EQ(p.page.m_arrNewRows, QStringList({"&far:WIELAYER", "&far:WIELAYER"}));
    EXPECT_EQ(p.page.findChild<QLabel*>("1159")->text(), path);
    EXPECT_TRUE(testenv::recorder().shown().empty());

    QFile bad(QDir(testenv::testDir()).filePath("bad.tab"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    const QString text = QStringLiteral("kein Code\r\n&lay:Z &lay:Y\r\n");
    // Each QChar is two bytes, so the byte count is twice the text length. No FF FE mark is
    // written, and the good line is still read.
    bad.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // Closing flushes the buffered bytes; LoadTable() opens the file by its name.
    bad.close();
    p.page.LoadTable(bad.fileName());
    // The bad first line does not stop the load: the good line after it becomes a row, and one
    // message quotes the refused line.
    EXPECT_EQ(p.page.m_arrOldRows.last(), "&lay:Z");
    ASSERT_EQ(testenv::recorder().shown().size(), 1u);
    EXPECT_TRUE(testenv::recorder().shown()[0].text.contains("kein Code"));
}

TEST(PropertyPage, AFailedSaveIsReported)
{
    Page p({"&lay:A"}, {"&obj:121"});
    p.page.m_strTableFile = "/alt/eigen.tab";
    // Opening a file for writing does not create its folder, so this save fails. The page must
    // then keep the former file name, because the new path holds no table.
    EXPECT_FALSE(p.page.SaveTable(QDir(testenv::testDir()).filePath("fehlt/x.tab")));
    ASSERT_EQ(testenv::recorder().shown().size(), 1u);
    EXPECT_EQ(testenv::recorder().shown()[0].icon, platform::MessageIcon::Error);
    EXPECT_EQ(p.page.m_strTableFile, "/alt/eigen.tab");
}

TEST(PropertyPage, SheetCopiesDropRowsWithoutFilter)
{
    SConversionSettings settings;
    // The middle row has a new text but no filter. CopyFrom() takes it over, giving three rows,
    // and CopyTo() drops it from both lists at once, so A stays with 121 and C with 111.
    settings.m_arrLBK71_Old = {"&lay:A", "", "&lay:C"};
    settings.m_arrLBK71_New = {"&obj:121", "&lay:X", "&obj:111"};
    settings.m_strTXK71_PLIKNAME = "no name";
    settings.m_strEBK25_1 = "/user/tab";
    // ensureInitialized() is not called here: both copies must work on the page's data alone,
    // without its widgets being set up.
    CZel71 page;
    page.CopyFrom(settings);
    EXPECT_EQ(page.m_arrOldRows.size(), 3);
    EXPECT_EQ(page.m_strUserTablesFolder, "/user/tab");
    page.m_strTableFile = "/t/eigen.tab";
    page.CopyTo(settings);
    EXPECT_EQ(settings.m_arrLBK71_Old, QStringList({"&lay:A", "&lay:C"}));
    EXPECT_EQ(settings.m_arrLBK71_New, QStringList({"&obj:121", "&obj:111"}));
    EXPECT_EQ(settings.m_strTXK71_PLIKNAME, "/t/eigen.tab");
}

TEST(PropertyPage, StartFolderOfTheFileDialogs)
{
    Page p;
    // The folders are tried in order: that of the current table file, then the user's tables
    // folder, then the program folder. "no name" stands for no file, and clearing the user folder
    // leaves the last one.
    p.page.m_strTableFile = "/daten/tabellen/eigen.tab";
    EXPECT_EQ(p.page.TableStartFolder(), "/daten/tabellen");
    p.page.m_strTableFile = "no name";
    p.page.m_strUserTablesFolder = "/user/tab";
    EXPECT_EQ(p.page.TableStartFolder(), "/user/tab");
    p.page.m_strUserTablesFolder.clear();
    EXPECT_EQ(p.page.TableStartFolder(), testenv::testDir());
}

TEST(PropertyPage, PresetsOfBothFolders)
{
    const QDir program(testenv::testDir());
    ASSERT_TRUE(program.mkpath("RV-Standard-Settings/Ger"));
    ASSERT_TRUE(program.mkpath("user"));
    const QString standard = program.filePath("RV-Standard-Settings/Ger/");
    ASSERT_TRUE(WritePropertyTable(standard + "Farben.tab", {"&far:1"}, {"&far:2"}));
    // The upper-case extension has to be found as well, while the .txt file must stay out although
    // its content is a valid table.
    ASSERT_TRUE(WritePropertyTable(standard + "Gross.TAB", {"&far:3"}, {"&far:4"}));
    ASSERT_TRUE(WritePropertyTable(standard + "Notiz.txt", {"&far:5"}, {"&far:6"}));
    ASSERT_TRUE(WritePropertyTable(program.filePath("user/Farben.tab"), {"&far:7"}, {"&far:8"}));

    CZel71 page;
    // Both folders are set before ensureInitialized(), and the combo box is read right after it
    // with no other call to fill it.
    page.m_strProgramFolder = program.path();
    page.m_strUserTablesFolder = program.filePath("user");
    page.ensureInitialized();
    auto* combo = page.findChild<QComboBox*>("1060");
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    EXPECT_EQ(entries, QStringList({QString::fromUtf8("<Hier können Sie Voreinstellungen auswählen>"), "Farben",
                                    "Farben", "Gross"}));
    EXPECT_EQ(combo->currentIndex(), 0);
    // The first entry is a prompt and no preset, so choosing it must leave the table empty.
    emit combo->textActivated(QString::fromUtf8("<Hier können Sie Voreinstellungen auswählen>"));
    EXPECT_TRUE(page.m_arrOldRows.isEmpty());
    // The signal carries just the text, and "Farben" stands in the list twice. The standard folder
    // wins: the row is "&far:1" from there, not "&far:7" from the user folder.
    emit combo->textActivated("Farben");
    EXPECT_EQ(page.m_arrOldRows, QStringList({"&far:1"}));
    EXPECT_EQ(page.m_strTableFile, standard + "Farben.tab");
}

}  // namespace
