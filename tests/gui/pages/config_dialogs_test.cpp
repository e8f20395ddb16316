// The option dialogs driven as a person would: the translation settings (with the service key
// kept only in the secret store), the raster-to-vector options and the folder selection.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "helpers/gui_helpers.h"
#include "pages/ckatalog.h"
#include "pages/language_table.h"
#include "pages/zeldlgrastertovector.h"
#include "pages/zelgoogletranslation.h"
#include "pages/zelgoogletranslationextra.h"
#include "platform/paths.h"
#include "settings/settings_writer.h"
#include "settings/translation_key.h"
#include "test_env.h"

namespace {

// Drives the translation, raster and folder dialogs through their controls, which are found by
// object name, and compares the options or the chosen folder afterwards. The options object is
// handed to a dialog by the test and read back after OK or Cancel, so it must outlive the dialog.
// Small tests of the page functions for language rows, counters, digits and paths stand beside the
// dialog tests and fix the rules that the dialogs show. The key test goes further and searches the
// files on disk. Tests that open the folder dialog for walking or typing also restore the working
// directory, which belongs to the whole process.
template <class T = QWidget>
T* Control(QWidget& dialog, const char* id)
{
    T* w = dialog.findChild<T*>(QString::fromLatin1(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
}

// QAbstractButton covers check boxes, radio buttons and push buttons alike. Qt ignores click() on
// a disabled button, so a control must be enabled before it is used here.
void Click(QWidget& dialog, const char* id) { Control<QAbstractButton>(dialog, id)->click(); }
bool Checked(QWidget& dialog, const char* id) { return Control<QAbstractButton>(dialog, id)->isChecked(); }
bool Enabled(QWidget& dialog, const char* id) { return Control(dialog, id)->isEnabled(); }
QString Text(QWidget& dialog, const char* id) { return Control<QLineEdit>(dialog, id)->text(); }

// Every file below the folder that holds the text as UTF-8 or UTF-16LE.
QStringList FilesHolding(const QString& folder, const QString& text, const QString& except)
{
    // The UTF-16LE form is built by hand, low byte first: the letter A becomes 41 00. Searching
    // only for UTF-8 would overlook text written as wide characters.
    QByteArray utf16;
    for (const QChar c : text) {
        utf16.append(char(c.unicode() & 0xFF));
        utf16.append(char(c.unicode() >> 8));
    }
    QStringList found;
    // Hidden files and all subfolders are included, so a configuration file in a dot folder is
    // searched as well.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A plain text comparison, so the caller must spell the excepted path just as the iterator
        // does, starting with the same folder text.
        if (path == except)
            continue;
        QFile file(path);
        // A file that cannot be opened is passed over and does not appear in the result.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        if (bytes.contains(text.toUtf8()) || bytes.contains(utf16))
            found << path;
    }
    return found;
}

}  // namespace

// --- Translation settings

TEST(TranslationSettings, LanguageTableHasItsRowsAndDuplicates)
{
    const QList<pages::LANGTRAN> table = pages::BuildLanguageTable();
    // ASSERT, because the rows below index up to 53 and would run past a shorter table.
    ASSERT_EQ(table.size(), 54);
    // English stands at rows 0 and 14 and German at rows 1 and 20, each with the same code. The
    // index field still gives each row its own number.
    const struct { int row; const char* name; const char* code; } rows[] = {
        {0, "English", "en"}, {1, "German", "de"}, {8, "Chinese Simplified", "zh-CN"},
        {14, "English", "en"}, {16, "Filipino", "tl"}, {20, "German", "de"}, {22, "Hebrew", "iw"},
        {53, "Yiddish", "yi"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(table[r.row].name, r.name);
        EXPECT_EQ(table[r.row].code, r.code);
        EXPECT_EQ(table[r.row].index, r.row);
    }
    // A code that occurs twice yields its first row, so en gives 0 and not 14. The comparison
    // respects case: EN is not found and gives -1.
    EXPECT_EQ(pages::FirstRowWithCode(table, "en"), 0);
    EXPECT_EQ(pages::FirstRowWithCode(table, "EN"), -1);
    EXPECT_EQ(pages::LanguageCodeForName(table, "Welsh", "de"), "cy");
    // A name that differs in case is unknown too, and the last argument is returned in its place.
    EXPECT_EQ(pages::LanguageCodeForName(table, "welsh", "de"), "de");
}

TEST(TranslationSettings, CountersAndPathFix)
{
    // The first number is the count used, the second the limit. A limit of 2000000 is shortened to
    // 2 with Mio., but 1000000 is written out with a full stop. A count of 500000 against 1000000
    // gives 50%.
    const pages::TranslationCounterTexts shown = pages::TranslationCounters(0, 2000000);
    EXPECT_EQ(shown.count, "0");
    EXPECT_EQ(shown.limit, "2  Mio.");
    EXPECT_EQ(shown.share, "0%");
    EXPECT_EQ(pages::TranslationCounters(500000, 1000000).limit, "1000000.");
    EXPECT_EQ(pages::TranslationCounters(500000, 1000000).share, "50%");
    // Only a doubled backslash after the drive is reduced to one, and only when a path follows. A
    // drive with nothing behind it, a correct path and a path with forward slashes stay as they
    // are.
    const std::pair<QString, QString> paths[] = {
        {"c:\\\\texte\\a.txt", "c:\\texte\\a.txt"},
        {"c:\\texte\\a.txt", "c:\\texte\\a.txt"},
        {"/home/u/a.txt", "/home/u/a.txt"},
        {"c:\\\\", "c:\\\\"},
    };
    for (const auto& [chosen, stored] : paths)
        EXPECT_EQ(pages::FixChosenTranslationPath(chosen), stored) << chosen.toStdString();
}

// Both the active and the manual translation are on at the start, and the dialog settles this when
// it opens: the active one stays and m_bManual is off. OK then stores the manual switch and its
// read switch as off but leaves the write switch on. With no languages stored, the codes come from
// rows 1 and 0, de and en.
TEST(TranslationSettings, OpensWithDefaultLanguagesAndExclusions)
{
    settings::ProgramOptions options;
    options.g_bTranslationActive = true;
    options.g_bTranslateManuall = true;
    options.g_bTranslateManuallRead = true;
    options.g_bTranslateManuallWrite = true;
    ZelGoogleTranslation dialog(nullptr, options);
    dialog.show();
    EXPECT_EQ(Control<QComboBox>(dialog, "1649")->currentIndex(), 1);  // German, first entry
    EXPECT_EQ(Control<QComboBox>(dialog, "1062")->currentIndex(), 0);  // English, first entry
    EXPECT_TRUE(Checked(dialog, "1636"));
    EXPECT_FALSE(dialog.m_bManual);
    EXPECT_EQ(Text(dialog, "1653"), "0");
    EXPECT_EQ(Text(dialog, "1654"), "2  Mio.");
    EXPECT_EQ(Text(dialog, "1655"), "0%");
    Click(dialog, "IDOK");
    EXPECT_EQ(options.g_strTranlateSource, "de");
    EXPECT_EQ(options.g_strTranlateTarget, "en");
    EXPECT_TRUE(options.g_bTranslationActive);
    EXPECT_FALSE(options.g_bTranslateManuall);
    EXPECT_FALSE(options.g_bTranslateManuallRead);
    EXPECT_TRUE(options.g_bTranslateManuallWrite);
}

TEST(TranslationSettings, LanguageChoiceTakesTheFirstRowOfTheName)
{
    settings::ProgramOptions options;
    options.g_bTranslationActive = true;
    options.g_strTranlateSource = "fr";
    ZelGoogleTranslation dialog(nullptr, options);
    dialog.show();
    auto* target = Control<QComboBox>(dialog, "1062");
    // Setting the index in code does not send activated, which Qt emits for a choice by the user,
    // so the test sends it itself.
    target->setCurrentIndex(14);  // the second "English"
    emit target->activated(14);
    EXPECT_EQ(dialog.m_strTarget, "en");
    // The code en leads back to its first row, so the box jumps from 14 to 0.
    EXPECT_EQ(target->currentIndex(), 0);
    auto* source = Control<QComboBox>(dialog, "1649");
    EXPECT_EQ(source->currentText(), "French");
    // With no row selected the source falls back to de and does not keep the earlier fr.
    source->setCurrentIndex(-1);
    emit source->activated(-1);
    EXPECT_EQ(dialog.m_strSource, "de");
}

TEST(TranslationSettings, FileTextsAreTakenOnlyWhileTheirSwitchIsOn)
{
    // The text is taken when extra is on, whatever active says. In the third case the field is
    // disabled because translation is off, yet the new text is stored.
    struct Case {
        bool active;
        bool extra;
        bool fieldEnabled;
        bool taken;
    } cases[] = {{true, true, true, true}, {true, false, false, false}, {false, true, false, true}};
    for (const Case& c : cases) {
        settings::ProgramOptions options;
        options.g_bTranslationActive = c.active;
        options.g_bTranslateExtraFile = c.extra;
        options.g_strTranslateExtraFile = "/old.txt";
        ZelGoogleTranslation dialog(nullptr, options);
        dialog.show();
        EXPECT_EQ(Enabled(dialog, "1650"), c.fieldEnabled);
        // setText also works on a disabled field, which lets the cases without access still offer
        // a new text.
        Control<QLineEdit>(dialog, "1650")->setText("/new.txt");
        Click(dialog, "IDOK");
        EXPECT_EQ(options.g_strTranslateExtraFile, c.taken ? "/new.txt" : "/old.txt");
    }
}

// Both dialogs work on the same options. The extended dialog writes them at its own OK, so its
// values remain when the outer dialog is cancelled, while the switch clicked in the outer dialog
// is dropped.
TEST(TranslationSettings, CancelChangesNothingButExtendedSettingsStay)
{
    settings::ProgramOptions options;
    ZelGoogleTranslation dialog(nullptr, options);
    dialog.show();
    Click(dialog, "1636");
    {
        // The inner block ends this dialog before its parent, so the parent never finds a child on
        // the stack to delete.
        ZelGoogleTranslationExtra extra(&dialog, options);
        extra.show();
        // Ids belong to one dialog: 1637 here turns on the layer source filter, while in the main
        // dialog the same number enables the key field.
        Click(extra, "1637");
        Control<QLineEdit>(extra, "1028")->setText("TEXT;MASSE");
        Click(extra, "1065");
        Click(extra, "IDOK");
    }
    Click(dialog, "IDCANCEL");
    EXPECT_FALSE(options.g_bTranslationActive);
    EXPECT_TRUE(options.g_bTranslateLayerSource);
    EXPECT_EQ(options.g_strTranslateLayerSource, "TEXT;MASSE");
    EXPECT_TRUE(options.g_bTranslateLayername);
}

// The layer target switch is off by default, so the typed NEU is dropped at OK and ALT stays. The
// stored keywords survive in the same way.
TEST(TranslationSettings, ExtendedTextsAreTakenOnlyWhileTheirSwitchIsOn)
{
    settings::ProgramOptions options;
    options.g_strTranslateLayerTarget = "ALT";
    options.g_strTranlateKeywords = "k1";
    ZelGoogleTranslationExtra extra(nullptr, options);
    extra.show();
    Control<QLineEdit>(extra, "1029")->setText("NEU");
    Click(extra, "IDOK");
    EXPECT_EQ(options.g_strTranslateLayerTarget, "ALT");
    EXPECT_EQ(options.g_strTranlateKeywords, "k1");
}

TEST(TranslationSettings, ServiceKeyGoesOnlyIntoTheSecretStore)
{
    // The owner-only file backend, so the store's own file can be told apart from the others.
    struct FileBackend {
        // Set in the constructor and removed in the destructor, so the backend choice ends with
        // the test even when an ASSERT leaves it early.
        FileBackend() { qputenv("NORVANE_SECRET_BACKEND", "file"); }
        ~FileBackend() { qunsetenv("NORVANE_SECRET_BACKEND"); }
    } backend;
    const QString key = QStringLiteral("AIzaTestKey0123456789secret");
    settings::ProgramOptions options;
    {
        ZelGoogleTranslation dialog(nullptr, options);
        dialog.show();
        EXPECT_FALSE(Enabled(dialog, "1652"));
        Click(dialog, "1637");
        // The key field opens only after its switch is on. ASSERT stops here if it does not, since
        // the rest depends on the typed key.
        ASSERT_TRUE(Enabled(dialog, "1652"));
        Control<QLineEdit>(dialog, "1652")->setText(key);
        Click(dialog, "1636");  // a refresh keeps the typed key
        EXPECT_EQ(Text(dialog, "1652"), key);
        Click(dialog, "IDOK");
    }
    EXPECT_EQ(settings::TranslationServiceKey(), key);
    EXPECT_TRUE(options.g_bGoogleKey);
    {
        // Opened again, the field shows that a key is stored, never the key.
        ZelGoogleTranslation dialog(nullptr, options);
        dialog.show();
        // The stored key is not put back into the field; only the placeholder tells that there is
        // one. Empty text at OK must therefore mean no change, or opening and confirming would
        // erase the key.
        EXPECT_EQ(Text(dialog, "1652"), QString());
        EXPECT_FALSE(Control<QLineEdit>(dialog, "1652")->placeholderText().contains(key));
        EXPECT_TRUE(Control<QLineEdit>(dialog, "1652")->placeholderText().startsWith("Schlüssel gespeichert"));
        Click(dialog, "IDOK");  // an empty field keeps the stored key
    }
    EXPECT_EQ(settings::TranslationServiceKey(), key);
    // Option files, the configuration file and the work files never carry it.
    SConversionSettings record;
    const settings::SettingsTarget target{record, options};
    const QString temp = platform::tempFolder();
    ASSERT_FALSE(temp.isEmpty());
    // The file name is joined without a separator, so the folder text has to end with one for the
    // file to land inside it.
    settings::WriteOptionFile(target, temp + "rv-temp.opt");
    settings::WriteOptionFile(target, testenv::testDir() + "/saved.opt");
    // The parent of the test folder, so that the search also takes in the configuration folder
    // beside it.
    const QString root = QFileInfo(testenv::testDir()).path();
    const QString secretFile = root + "/config/norvane/secrets";
    // The store's file must exist at the excepted path. This shows that the file backend was
    // really in use and that the exception below names its file.
    EXPECT_TRUE(QFile::exists(secretFile));
    EXPECT_EQ(FilesHolding(root, key, secretFile), QStringList());
}

// --- Raster-to-vector options

TEST(RasterToVector, LeadingDigits)
{
    // Reading starts at the first character and stops at the first that is not a digit: 12abc
    // gives 12, while -3 gives 0 because of its sign. A number too large for int is held at
    // INT_MAX.
    const std::pair<QString, int> cases[] = {{"12abc", 12}, {"abc", 0}, {"", 0}, {"007", 7}, {"-3", 0},
                                             {"99999999999", INT_MAX}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(pages::LeadingDigitsValue(text), value) << text.toStdString();
}

// Two buttons are clicked in turn, so the second has to overwrite what the first set. The checks
// after 1010 and 1013 look at the fields, and those after OK at the stored options.
TEST(RasterToVector, PresetsSetEveryOption)
{
    settings::ProgramOptions options;
    ZelDlgRasterToVector dialog(nullptr, options);
    dialog.show();
    Click(dialog, "1010");
    EXPECT_FALSE(Enabled(dialog, "1069"));
    EXPECT_EQ(Text(dialog, "1036"), "3");
    EXPECT_TRUE(Checked(dialog, "1055"));
    EXPECT_TRUE(Checked(dialog, "1061"));
    Click(dialog, "1013");
    EXPECT_TRUE(Enabled(dialog, "1069"));
    // A smoothing field that is switched off is shown empty and disabled, and OK stores its number
    // as 0.
    EXPECT_EQ(Text(dialog, "1028"), "");
    EXPECT_FALSE(Enabled(dialog, "1028"));
    EXPECT_TRUE(Checked(dialog, "1060"));
    Click(dialog, "IDOK");
    EXPECT_FALSE(options.g_bGlaettungIterationen);
    EXPECT_EQ(options.g_iGlaettungIterationen, 0);
    EXPECT_TRUE(options.g_bErstelleSplines);
    EXPECT_FALSE(options.g_bErstellePolylinenBoegen);
    EXPECT_EQ(options.g_iLueckenstrung, 7);
    EXPECT_EQ(options.g_iPixellaenge, 4);
    EXPECT_EQ(options.g_iBogentoleranz, 5);
    EXPECT_TRUE(options.g_bSchliessePixelzuege);
}

TEST(RasterToVector, NumbersFollowTheirFieldsAndSwitches)
{
    settings::ProgramOptions options;
    // Smoothing starts on, so the stored 9 is shown and its later change to 0 comes from the click
    // alone.
    options.g_bGlaettungIterationen = true;
    options.g_iGlaettungIterationen = 9;
    ZelDlgRasterToVector dialog(nullptr, options);
    dialog.show();
    EXPECT_EQ(Text(dialog, "1028"), "9");
    // Fields are read by their leading digits: abc is stored as 0 and 12abc as 12.
    Control<QLineEdit>(dialog, "1030")->setText("abc");
    Control<QLineEdit>(dialog, "1031")->setText("12abc");
    Click(dialog, "1071");  // smoothing off: its number becomes 0
    Click(dialog, "IDOK");
    EXPECT_FALSE(options.g_bGlaettungIterationen);
    EXPECT_EQ(options.g_iGlaettungIterationen, 0);
    EXPECT_EQ(options.g_iLueckenstrung, 0);
    EXPECT_EQ(options.g_iToleranz, 12);
}

// With both trace options on, the dialog can show only one and picks the outlines. It does not
// store that choice: neither trace button is clicked, so both options are still on after OK.
TEST(RasterToVector, BothTraceSwitchesShowOutlinesAndStayUntilAClick)
{
    settings::ProgramOptions options;
    options.g_bFindMittelPixelzuege = true;
    options.g_bFindUmrissPixelzuege = true;
    options.g_bAufLayer = true;
    ZelDlgRasterToVector dialog(nullptr, options);
    dialog.show();
    EXPECT_TRUE(Checked(dialog, "1056"));
    EXPECT_FALSE(Checked(dialog, "1055"));
    Click(dialog, "1068");  // black and white turns layers by colour off
    EXPECT_FALSE(Checked(dialog, "1069"));
    Click(dialog, "IDOK");
    EXPECT_TRUE(options.g_bFindMittelPixelzuege);
    EXPECT_TRUE(options.g_bFindUmrissPixelzuege);
    EXPECT_TRUE(options.g_bSchwarzWeiss);
    EXPECT_FALSE(options.g_bAufLayer);
}

TEST(RasterToVector, CancelStoresNothing)
{
    settings::ProgramOptions options;
    // Copied before the dialog is built, so a change made at opening would be noticed as well as
    // one made by Cancel.
    const settings::ProgramOptions before = options;
    ZelDlgRasterToVector dialog(nullptr, options);
    dialog.show();
    Click(dialog, "1014");
    Click(dialog, "IDCANCEL");
    EXPECT_TRUE(options == before);
}

// --- Folder selection

TEST(FolderSelection, ListsVisibleSubfoldersWithTheWayUpFirst)
{
    const QString root = testenv::testDir() + "/tree";
    // The hidden folder and the nested inner must not appear in the list, nor the plain file
    // created below.
    for (const char* sub : {"b", "A", "c", ".hidden", "A/inner"})
        ASSERT_TRUE(QDir().mkpath(root + "/" + sub));
    QFile file(root + "/file.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QStringList rows;
    EXPECT_TRUE(pages::ListFolderEntries("*.*", root, rows));
    pages::SortFolderRows(rows);
    EXPECT_EQ(rows, QStringList({"[ .. ]", "[A]", "[b]", "[c]"}));
    // A folder that does not exist still reports success, but the rows of the earlier call are
    // cleared.
    EXPECT_TRUE(pages::ListFolderEntries("*.*", root + "/missing", rows));
    EXPECT_TRUE(rows.isEmpty());
    // The root has nothing above it, so the entry for the way up is left out.
    pages::ListFolderEntries("*.*", "/", rows);
    EXPECT_FALSE(rows.contains("[ .. ]"));
}

// Spaces around a row and a slash at the end of the folder make no difference: both spellings of
// /a/b go up to /a/. A name is appended with a closing slash, and a single dot leads to the root.
TEST(FolderSelection, NavigationTable)
{
    const struct { const char* folder; const char* row; const char* next; } cases[] = {
        {"/a/b", "..", "/a/"},
        {"/a/b/", " .. ", "/a/"},
        {"/a", "..", "/"},
        {"/a/", "Plan", "/a/Plan/"},
        {"/a/b", ".", "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pages::FolderAfterRow(c.folder, c.row), c.next) << c.folder << " " << c.row;
    const QStringList roots = {"/", "/home/", "/mnt/usb/"};
    // The longest matching root wins: /home/user/plans also lies under /, but index 1 is returned.
    // A root is found without its last slash too, and a folder under no other root falls to 0.
    EXPECT_EQ(pages::RootIndexOfFolder(roots, "/home/user/plans"), 1);
    EXPECT_EQ(pages::RootIndexOfFolder(roots, "/mnt/usb"), 2);
    EXPECT_EQ(pages::RootIndexOfFolder(roots, "/usr"), 0);
}

TEST(FolderSelection, WalksFoldersAndReturnsTheTypedFolder)
{
    // The working directory is saved first and set back at the end, so that later tests start from
    // the same place.
    const QString previous = QDir::currentPath();
    const QString root = testenv::testDir() + "/Walk";
    ASSERT_TRUE(QDir().mkpath(root + "/Sub"));
    {
        Ckatalog dialog;
        dialog.show();
        // An empty selection opens at the program folder.
        EXPECT_EQ(Text(dialog, "1028"), platform::withTrailingSeparator(QDir(GetProgramFolder()).absolutePath()));
    }
    Ckatalog dialog;
    // Set before show(), since the opening dialog takes its first folder from this field.
    dialog.m_strSelectedFolder = root;
    dialog.show();
    EXPECT_EQ(Text(dialog, "1028"), root + "/");  // the case is kept
    auto* list = Control<QListWidget>(dialog, "1020");
    // The way up and Sub. ASSERT, because item(1) is used next and would be null in a shorter
    // list.
    ASSERT_EQ(list->count(), 2);
    list->setCurrentRow(1);
    // The double click is sent as a signal with the row's item, so no mouse position is needed.
    emit list->itemDoubleClicked(list->item(1));
    EXPECT_EQ(Text(dialog, "1028"), root + "/Sub/");
    // Row 0 now belongs to the list of Sub, and its way up leads back to the starting folder.
    list->setCurrentRow(0);
    emit list->itemDoubleClicked(list->item(0));
    EXPECT_EQ(Text(dialog, "1028"), root + "/");
    Control<QLineEdit>(dialog, "1028")->setText(root + "/Sub");
    Click(dialog, "IDOK");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The typed folder comes back as it was typed, without the closing slash that folders reached
    // by double click show.
    EXPECT_EQ(dialog.m_strSelectedFolder, root + "/Sub");
    QDir::setCurrent(previous);
}

TEST(FolderSelection, TypedPathThatDoesNotExistIsRefused)
{
    const QString previous = QDir::currentPath();
    Ckatalog dialog;
    dialog.m_strSelectedFolder = testenv::testDir();
    dialog.show();
    dialog.activateWindow();
    auto* field = Control<QLineEdit>(dialog, "1028");
    field->setFocus();
    field->setText("/no/such/folder");
    // The event is sent straight to the field, so the check on leaving it runs without a real
    // change of focus.
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(field, &out);
    // Exactly one message is expected, so a second warning for the same path would fail here.
    ASSERT_EQ(testenv::recorder().texts(), QStringList({"Pfade nicht gefunden(13) - "}));
    // The refused path is not taken: the selection is still the starting folder, now with its
    // closing slash.
    EXPECT_EQ(dialog.m_strSelectedFolder, testenv::testDir() + "/");
    QDir::setCurrent(previous);
}
