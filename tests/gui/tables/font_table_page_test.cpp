// The font table page, its row editor and the font search, with planted font folders.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "platform/textfile.h"
#include "tables/czel73.h"
#include "tables/czel86list.h"
#include "tables/czel93.h"
#include "tables/font_search.h"
#include "test_env.h"

using namespace norvane::tables;

namespace {

// The dialogs' controls carry their numeric id as object name, and findChild searches nested
// children for both name and type. A missing control is only reported and null is still returned,
// so callers must use ids that exist.
template <class T>
T* control(QWidget* dialog, const char* id)
{
    T* widget = dialog->findChild<T*>(QString::fromLatin1(id));
    EXPECT_NE(widget, nullptr) << id;
    return widget;
}

// The click runs its handlers before it returns, so whatever has to act on a dialog opened by the
// button must be connected beforehand. A disabled button ignores the call.
void click(QWidget* dialog, const char* id) { control<QPushButton>(dialog, id)->click(); }

// Creates missing parent folders and leaves an empty file. The font search for *.shx goes by file
// names, so no content is needed.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// A font folder with DejaVu Sans (fonts-dejavu-core), a file that is no font and a family whose
// name would be refused.
QString plantTrueTypeFolder()
{
    // The real font lies one level down, so it is found only if the search enters subfolders; the
    // broken file has an upper-case ending to show that case does not matter.
    const QString folder = testenv::testDir() + "/fonts";
    QDir().mkpath(folder + "/sub");
    // QFile::copy does not overwrite, so planting a second time into the same test folder would
    // fail here.
    EXPECT_TRUE(QFile::copy(kDejaVu, folder + "/sub/DejaVuSans.ttf")) << "fonts-dejavu-core is missing";
    QFile broken(folder + "/broken.TTF");
    EXPECT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a font");
    return folder;
}

// The result follows the order of the folders: CAD first, then the drawings, then the program. A
// name counts as found regardless of case, so the program's txt.shx is dropped in favour of
// TXT.SHX. CadProgramFolder has to strip both the program name and its switch for the first folder
// to be right.
TEST(FontSearch, ShxFontsOfCadDrawingAndProgramFoldersOnceEach)
{
    const QString root = testenv::testDir();
    touch(root + "/cad/Fonts/TXT.SHX");
    touch(root + "/cad/Support/romans.shx");
    touch(root + "/cad/Support/readme.txt");
    touch(root + "/drawings/special.SHX");
    touch(root + "/program/Fonts/txt.shx");
    touch(root + "/program/Fonts/isocp.shx");
    const QStringList found =
        FindShxFonts({{CadProgramFolder(root + "/cad/acad.exe /nologo")}, {root + "/drawings"}, root + "/program"});
    EXPECT_EQ(found, (QStringList{"TXT.SHX", "romans.shx", "special.SHX", "isocp.shx"}));
    // A folder that does not exist and an empty program folder give no fonts and no failure.
    EXPECT_TRUE(FindShxFonts({{root + "/none"}, {}, QString()}).isEmpty());
    EXPECT_EQ(CadProgramFolder(""), "");
}

// files and families run in parallel, one family per file. The first two entries do not come from
// the planted folder, hence mid(2). A file that cannot be read as a font stays in the list with an
// empty family, and TrueTypeEntries then leaves it out; listed holds the file name for each entry
// that remains.
TEST(FontSearch, TrueTypeFamiliesReadFromTheFiles)
{
    QStringList files, families;
    ListTrueTypeFontFiles({plantTrueTypeFolder()}, files, families);
    ASSERT_EQ(files.size(), 4);
    EXPECT_EQ(files.mid(2), (QStringList{"broken.TTF", "DejaVuSans.ttf"}));
    EXPECT_EQ(families.mid(2), (QStringList{"", "DejaVu Sans"}));
    QStringList listed;
    EXPECT_EQ(TrueTypeEntries(files, families, &listed), QStringList{"DejaVu Sans (DejaVuSans.ttf)"});
    EXPECT_EQ(listed, QStringList{"DejaVuSans.ttf"});
}

TEST(FontSearch, FontconfigFoldersAndFilesReachedTwice)
{
    const QString root = testenv::testDir();
    const QString planted = plantTrueTypeFolder();
    QDir().mkpath(root + "/data/fonts");
    // The folder with the xdg prefix is resolved through this variable, so it must be set before
    // the configuration is read. It applies to the whole process and is therefore removed again
    // below.
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
    const QString config = root + "/fonts.conf";
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                "<fontconfig>\n<dir>" + planted + "</dir>\n<dir prefix=\"xdg\">fonts</dir>\n"
                "<dir>" + root + "/missing</dir>\n<dir>" + planted + "/</dir>\n</fontconfig>\n").toUtf8());
    // Closing writes out the buffered text; the search opens the file by its path and would
    // otherwise find it incomplete.
    file.close();
    const QStringList folders = FontconfigFontFolders(config);
    ASSERT_GE(folders.size(), 2);
    // The planted folder is named twice, once with a trailing slash, and must appear once. Only
    // the first two places are fixed, since further folders may follow.
    EXPECT_EQ(folders.mid(0, 2), (QStringList{planted, root + "/data/fonts"}));
    EXPECT_EQ(folders.count(planted), 1);
    qunsetenv("XDG_DATA_HOME");

    QStringList files, families;
    // The second folder lies inside the first, so the same font file is reached twice but may be
    // listed once.
    ListTrueTypeFontFiles({planted, planted + "/sub"}, files, families);
    EXPECT_EQ(files.count("DejaVuSans.ttf"), 1);
}

// The third font is left out although its name is longer than the accepted AB; what differs is its
// .otf file.
TEST(FontSearch, EntriesWithAtSignsOrTooShortAreLeftOut)
{
    EXPECT_TRUE(TrueTypeEntries({"a.ttf", "b.ttf", "c.otf"}, {"@MS Gothic", "", "Name"}).isEmpty());
    EXPECT_EQ(TrueTypeEntries({"x.ttf"}, {"AB"}), QStringList{"AB (x.ttf)"});
}

// Only the direction from TTF to SHX is refused, and the endings are compared without regard to
// case.
TEST(FontSearch, TrueTypeToShxIsRefused)
{
    EXPECT_TRUE(IsTrueTypeToShxExchange("arial.ttf", "txt.shx"));
    EXPECT_TRUE(IsTrueTypeToShxExchange("ARIAL.TTF", "ROMANS.SHX"));
    EXPECT_FALSE(IsTrueTypeToShxExchange("txt.shx", "arial.ttf"));
    EXPECT_FALSE(IsTrueTypeToShxExchange("arial.ttf", "DejaVuSans.TTF"));
}

// The tests set rows and other fields on the page first and call open() afterwards, because the
// page takes them over when it is initialised. SetUp therefore only prepares folders and does not
// show anything.
struct FontPage : testing::Test {
    CZel73 page;
    void SetUp() override
    {
        page.m_strProgramFolder = testenv::testDir() + "/program";
        page.m_arrTrueTypeFolders = {plantTrueTypeFolder()};
        touch(testenv::testDir() + "/program/Fonts/isocp.shx");
    }
    void open()
    {
        page.show();
        page.ensureInitialized();
    }
};

TEST_F(FontPage, NewRowFromThePickListsOfTheEditor)
{
    page.m_arrFonts = {"txt.shx", "simplex.shx"};
    open();
    // The editor runs its own event loop inside the click on 1359, so the test cannot go on until
    // it closes. The signal arrives before that loop starts; the zero timer postpones the steps
    // until the loop runs. Each path through them must close the editor, or the test hangs.
    QObject::connect(&page, &CZel73::editorOpening, &page, [](CZel93* editor) {
        QTimer::singleShot(0, editor, [editor] {
            auto* system = control<QComboBox>(editor, "1061");
            // One entry, because the broken file has no family name.
            ASSERT_EQ(system->count(), 1);
            system->setCurrentIndex(0);
            // Setting the index in code does not emit activated, which Qt keeps for choices by the
            // user, so the test sends it itself.
            emit system->activated(0);
            EXPECT_EQ(control<QLineEdit>(editor, "1102")->text(), "DejaVuSans.ttf");
            auto* acad = control<QComboBox>(editor, "1060");
            EXPECT_EQ(acad->findText("isocp.shx"), 0);
            // "?" fills the field that had the focus last: the old font.
            QObject::connect(editor, &CZel93::listOpening, editor, [](CZel86List* list) {
                QTimer::singleShot(0, list, [list] {
                    list->shownList()->setCurrentRow(1);  // sorted: simplex, txt
                    list->findChild<QPushButton*>("1")->click();
                });
            });
            click(editor, "1181");
            EXPECT_EQ(control<QLineEdit>(editor, "1101")->text(), "txt.shx");
            control<QLineEdit>(editor, "1103")->setText("2");
            control<QLineEdit>(editor, "1104")->setText("3");
            // This choice makes the scale absolute: 2 and 3 are stored as -2/3.
            control<QRadioButton>(editor, "1527")->setChecked(true);
            click(editor, "1");
        });
    });
    click(&page, "1359");
    EXPECT_EQ(page.m_rows.oldFonts, QStringList{"txt.shx"});
    EXPECT_EQ(page.m_rows.newFonts, QStringList{"DejaVuSans.ttf"});
    EXPECT_EQ(page.m_rows.scales, QStringList{"-2/3"});
    auto* list = control<QListWidget>(&page, "1074");
    EXPECT_EQ(list->item(0)->text(), "txt.shx\tDejaVuSans.ttf\t-2/3");
    EXPECT_EQ(list->item(1)->text(), "<...End>");
}

// After the message the row is not restored but left with empty fonts. Its scale shows the way
// through the editor: 1 was split into width 1 and no height, and composed again as 1/.
TEST_F(FontPage, TrueTypeToShxRefusedInTheEditor)
{
    page.m_rows.append("ARIAL.TTF", "arial.ttf", "1");
    open();
    QObject::connect(&page, &CZel73::editorOpening, &page, [](CZel93* editor) {
        QTimer::singleShot(0, editor, [editor] {
            EXPECT_EQ(control<QLineEdit>(editor, "1103")->text(), "1");
            EXPECT_EQ(control<QLineEdit>(editor, "1104")->text(), "");
            control<QLineEdit>(editor, "1102")->setText("ROMANS.SHX");
            click(editor, "1");
        });
    });
    control<QListWidget>(&page, "1074")->setCurrentRow(0);
    click(&page, "1169");
    EXPECT_EQ(testenv::recorder().texts(),
              QStringList{"Der Austausch eines TTF-Fonts gegen einen SHX-Font wird nicht unterstützt."});
    EXPECT_EQ(page.m_rows.oldFonts, QStringList{""});
    EXPECT_EQ(page.m_rows.newFonts, QStringList{""});
    EXPECT_EQ(page.m_rows.scales, QStringList{"1/"});
}

TEST_F(FontPage, EditorStepsAndCancelKeepsThePageRows)
{
    page.m_rows.append("a.shx", "b.shx", "2/3");
    page.m_rows.append("c.shx", "d.shx", "1");
    open();
    QObject::connect(&page, &CZel73::editorOpening, &page, [](CZel93* editor) {
        QTimer::singleShot(0, editor, [editor] {
            EXPECT_EQ(control<QLineEdit>(editor, "1104")->text(), "3");
            // Steps to the second row, whose scale 1 has no height. It is the last one, so the
            // button is disabled there.
            click(editor, "1105");
            EXPECT_EQ(control<QLineEdit>(editor, "1104")->text(), "");
            EXPECT_FALSE(control<QPushButton>(editor, "1105")->isEnabled());
            click(editor, "1089");
            EXPECT_EQ(control<QLineEdit>(editor, "1368")->text(), "3");
            // Leaving with this button passes nothing on to the page: both rows keep their scales,
            // and no third one appears.
            click(editor, "2");
        });
    });
    control<QListWidget>(&page, "1074")->setCurrentRow(0);
    click(&page, "1169");
    EXPECT_EQ(page.m_rows.size(), 2);
    EXPECT_EQ(page.m_rows.scales, (QStringList{"2/3", "1"}));
}

TEST_F(FontPage, FilesWithTheDefaultRowAndPresets)
{
    const QString presets = testenv::testDir() + "/program/RV-Standard-Settings/Ger";
    QDir().mkpath(presets);
    // The preset must exist before the page is opened, since the combo box is filled from the
    // folder.
    ASSERT_TRUE(platform::writeTextLines(presets + "/Standard.fon", {";List : Standard.fon", ";", "txt.shx romans.shx*1/1",
                                                                     "* arial.ttf*1"}));
    page.m_bDefaultRow = true;
    page.m_strDefaultFont = "isocp.shx";
    open();
    auto* combo = control<QComboBox>(&page, "1060");
    ASSERT_EQ(combo->count(), 2);
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    // The * line of the file arrives as an ordinary & row and does not fill the page's default
    // font.
    EXPECT_EQ(page.m_rows.oldFonts, (QStringList{"txt.shx", "&"}));
    EXPECT_FALSE(page.m_bDefaultRow);  // loading clears the default row
    EXPECT_EQ(page.m_strDefaultScale, "1");

    page.m_bDefaultRow = true;
    page.m_strDefaultFont = "isocp.shx";
    const QString saved = testenv::testDir() + "/saved.fon";
    ASSERT_TRUE(page.SaveTable(saved));
    EXPECT_EQ(platform::readTextLines(saved).last(), "* isocp.shx*1");
    EXPECT_EQ(page.DialogFolder(), testenv::testDir());

    // The folder is not created, so saving fails with one message, and the page goes on naming the
    // last file that was saved.
    EXPECT_FALSE(page.SaveTable(testenv::testDir() + "/no/folder/x.fon"));
    EXPECT_EQ(page.m_strTableFile, saved);
    EXPECT_EQ(testenv::recorder().shown().size(), 1u);
}

TEST_F(FontPage, DeleteAllLeavesEditDisabledUntilThePageIsBuiltAgain)
{
    page.m_rows.append("a.shx", "b.shx", "1");
    open();
    // The question appears during the click, so its answer has to be waiting already.
    testenv::recorder().scriptAnswers({platform::MessageAnswer::Yes});
    click(&page, "1581");
    EXPECT_EQ(page.m_rows.size(), 0);
    EXPECT_FALSE(control<QPushButton>(&page, "1169")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(&page, "1581")->isEnabled());
    QObject::connect(&page, &CZel73::editorOpening, &page, [](CZel93* editor) {
        QTimer::singleShot(0, editor, [editor] {
            control<QLineEdit>(editor, "1101")->setText("x.shx");
            click(editor, "1");
        });
    });
    click(&page, "1359");
    EXPECT_EQ(page.m_rows.oldFonts, QStringList{"x.shx"});
    // The new row does not enable the button again, although there is now something to edit.
    EXPECT_FALSE(control<QPushButton>(&page, "1169")->isEnabled());
}

TEST_F(FontPage, LongOldFontsAreShortenedInTheList)
{
    // 25 characters still fit. From 26 on, the first 23 are kept and three dots added, which gives
    // 26 in all.
    EXPECT_EQ(CZel73::RowLine(QString(25, u'a'), "n", "1"), QString(25, u'a') + "\tn\t1");
    EXPECT_EQ(CZel73::RowLine(QString(26, u'a'), "n", "1"), QString(23, u'a') + "...\tn\t1");
}

}  // namespace
