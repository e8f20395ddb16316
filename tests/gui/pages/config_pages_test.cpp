// The configuration sheet and its pages driven as a person would: the CAD configuration's folder
// and program fields, the script CAD choice, the start scripts and the question before the
// configuration file is written.
#include <gtest/gtest.h>

#include <QDir>
#include <QPlainTextEdit>
#include <QSet>
#include <QFile>

#include "helpers/gui_helpers.h"
#include "page_harness.h"
#include "pages/cad_program_search.h"
#include "pages/choosers.h"
#include "pages/configuration_sheet.h"
#include "platform/profile.h"
#include "settings/settings_globals.h"
#include "test_env.h"

using namespace pagetest;

namespace {

// Puts a ScriptedChooser in place of the current chooser for one scope. The constructor keeps what
// installChooser returns and the destructor installs that again, so a test that leaves early
// through an ASSERT still hands the old chooser to the next test. Declare it before the page whose
// buttons ask for a path.
class ChooserScript {
public:
    ChooserScript() : chooser(std::make_shared<pages::ScriptedChooser>()) { previous = pages::installChooser(chooser); }
    ~ChooserScript() { pages::installChooser(previous); }
    std::shared_ptr<pages::ScriptedChooser> chooser;
    std::shared_ptr<pages::Chooser> previous;
};

}  // namespace

// --- CZelAnalyse01

TEST(CadConfigurationPage, OpensWithTheTempFolderAndTheViewerKind)
{
    // Kinds 1, 2 and 3 each check one radio button. Kinds 0 and 4 lie on either side of that range
    // and must open with none checked.
    const struct { quint8 kind; bool b1059, b1060, b1061; } cases[] = {
        {0, false, false, false}, {1, true, false, false}, {2, false, true, false}, {3, false, false, true}, {4, false, false, false},
    };
    for (const auto& c : cases) {
        CZelAnalyse01 page;
        page.m_nRDK25 = c.kind;
        SheetWith sheet(page);
        EXPECT_EQ(Checked(page, "1059"), c.b1059);
        EXPECT_EQ(Checked(page, "1060"), c.b1060);
        EXPECT_EQ(Checked(page, "1061"), c.b1061);
        // The loop sets no temp folder, so field and member must both be filled by opening the
        // sheet.
        EXPECT_EQ(Text(page, "1240"), GetTempFolder());
        EXPECT_EQ(page.m_strEBK25_3, GetTempFolder());
    }
}

TEST(CadConfigurationPage, PathFieldsAreCheckedWhenLeft)
{
    const QString existing = testenv::testDir();
    // The number is the one the error message shows in brackets, so a bad path in 1238 reports
    // "Der Pfad ist falsch(13).". The member pointer lets one loop check five different members of
    // the page.
    const struct { const char* field; int number; QString CZelAnalyse01::*member; } fields[] = {
        {"1238", 13, &CZelAnalyse01::m_strEBK25_1}, {"1239", 14, &CZelAnalyse01::m_strEBK25_2},
        {"1240", 15, &CZelAnalyse01::m_strEBK25_3}, {"1241", 16, &CZelAnalyse01::m_strEBK25_4},
        {"1246", 17, &CZelAnalyse01::m_strEBK25_5},
    };
    for (const auto& f : fields) {
        CZelAnalyse01 page;
        SheetWith sheet(page);
        // The recorder is shared by all rounds. Without clearing it, the exact comparison of the
        // texts below would also see messages of the field before.
        testenv::recorder().clear();
        // An existing folder is taken as typed: the slash at the end stays in the member.
        Type(page, f.field, existing + "/");
        EXPECT_EQ(page.*f.member, existing + "/");
        Type(page, f.field, "/no/such/path");
        // Comparing the whole list proves that there was exactly one message. The rejected path is
        // then removed from the field and the member alike, so it cannot reach the settings at OK.
        EXPECT_EQ(testenv::recorder().texts(), QStringList{QStringLiteral("Der Pfad ist falsch(%1).").arg(f.number)});
        EXPECT_EQ(Text(page, f.field), QString());
        EXPECT_EQ(page.*f.member, QString());
        testenv::recorder().clear();
        Type(page, f.field, "");
        // Leaving a field empty is allowed and must show no message, unlike a path that does not
        // exist.
        EXPECT_TRUE(testenv::recorder().shown().empty());
        // The temp folder's field left empty gives its member the user's temp folder.
        EXPECT_EQ(page.*f.member, QString(f.number == 15 ? GetTempFolder() : QString()));
    }
}

TEST(CadConfigurationPage, FolderButtonsAndViewerPrograms)
{
    ChooserScript script;
    CZelAnalyse01 page;
    page.m_strEBK25_4 = "/opt/acad/acad";
    page.m_strEBK25_5 = "/opt/gradex/zeze";
    SheetWith sheet(page);
    script.chooser->answer(QStringLiteral("/tables"));
    Click(page, "1242");
    EXPECT_EQ(page.m_strEBK25_1, "/tables");
    EXPECT_EQ(Text(page, "1238"), "/tables");
    EXPECT_EQ(script.chooser->requests().back().title, "Pfad für User-Umwandlungstabellen");
    // An empty answer plays the cancelled dialog. For a folder button this counts as an error: a
    // message appears and the member is empty. No new answer is given before the two program
    // buttons below, where a cancel is silent and keeps the old program.
    script.chooser->answer(QString());
    Click(page, "1243");
    // The list must hold this one text only, so the successful folder choice above may not have
    // shown a message either.
    EXPECT_EQ(testenv::recorder().texts(), QStringList{"Pfad ist falsch!"});
    EXPECT_EQ(page.m_strEBK25_2, QString());
    // Cancelled program choices keep both programs.
    Click(page, "1248");
    Click(page, "1247");
    EXPECT_EQ(Text(page, "1241"), "/opt/acad/acad");
    EXPECT_EQ(Text(page, "1246"), "/opt/gradex/zeze");
    // back() is the latest request, here the one made by button 1247.
    EXPECT_EQ(script.chooser->requests().back().title, "DWG TrueView EXE-Auswahl");
    script.chooser->answer(QStringLiteral("/usr/bin/viewer"));
    Click(page, "1248");
    EXPECT_EQ(Text(page, "1241"), "/usr/bin/viewer");
    EXPECT_EQ(page.m_strEBK25_4, "/opt/acad/acad");  // taken when the field is left or at OK
    ASSERT_TRUE(sheet.ok());
    EXPECT_EQ(page.m_strEBK25_4, "/usr/bin/viewer");
}

TEST(CadConfigurationPage, ViewerChoiceEmptiesTheAutoCadProgram)
{
    for (const char* radio : {"1059", "1060", "1061"}) {
        CZelAnalyse01 page;
        page.m_strEBK25_4 = "/opt/acad/acad";
        page.m_strEBK25_5 = "/opt/gradex/zeze";
        SheetWith sheet(page);
        Click(page, radio);
        // The QByteArray makes == compare characters. Two plain const char pointers would be
        // compared by address.
        EXPECT_EQ(page.m_nRDK25, QByteArray(radio) == "1059" ? 1 : QByteArray(radio) == "1060" ? 2 : 3);
        EXPECT_EQ(page.m_strEBK25_4, QString());  // no AutoCAD is installed here
        EXPECT_EQ(Text(page, "1241"), QString());
        // The choice empties only the program in 1241. The one in 1246 must stay.
        EXPECT_EQ(page.m_strEBK25_5, "/opt/gradex/zeze");
    }
}

// --- CZelAnalyse03

TEST(ScriptConfigurationPage, KindChoiceTable)
{
    // Each row opens the page with a kind and a flag word, clicks one box and compares both
    // afterwards. The click sets the word anew and does not just add bits: for 1059, 0x07 becomes
    // 0x11, so 0x02 and 0x04 go and 0x10 comes. For 1056, 0x15 becomes 0x03. Only 1256 leaves text
    // in the program field.
    const struct {
        const char* box;
        quint8 kindBefore, bitsBefore;
        quint8 kind, bits;
        bool fieldEmptied;
    } cases[] = {
        {"1258", 0, 0x1F, 1, 0x00, true},
        {"1256", 0, 0x1F, 2, 0x00, false},
        {"1257", 0, 0x00, 3, 0x00, true},
        {"1059", 1, 0x07, 4, 0x11, true},
        {"1056", 1, 0x15, 5, 0x03, true},
    };
    for (const auto& c : cases) {
        CZelAnalyse03 page;
        // The members must be set before SheetWith opens the page, because the controls take their
        // state from them.
        page.m_nKind = c.kindBefore;
        page.m_nTGK27 = c.bitsBefore;
        page.m_strEBK27_1 = "/opt/cad";
        SheetWith sheet(page);
        Click(page, c.box);
        EXPECT_EQ(page.m_nKind, c.kind) << c.box;
        EXPECT_EQ(page.m_nTGK27, c.bits) << c.box;
        EXPECT_EQ(Text(page, "1255").isEmpty(), c.fieldEmptied) << c.box;
        EXPECT_EQ(page.m_strEBK27_1, "/opt/cad") << c.box;  // the member changes only when the field is left
        EXPECT_TRUE(Enabled(page, "1255")) << c.box;
        // These boxes can all be off, as the next test shows, so the page itself has to keep them
        // exclusive. Counting the checked ones catches an old choice that was not cleared.
        int checked = 0;
        for (const char* other : {"1056", "1059", "1258", "1257", "1256"})
            checked += Checked(page, other) ? 1 : 0;
        EXPECT_EQ(checked, 1) << c.box;
    }
}

TEST(ScriptConfigurationPage, UncheckingTheOnlyBoxLeavesNoScriptCad)
{
    // After 1056 is unchecked the kind stays 5 while the bits fall to 0. The kind alone therefore
    // does not tell whether that box is on.
    const struct { const char* box; quint8 kind, bits; } cases[] = {
        {"1258", 0, 0x00}, {"1059", 0, 0x00}, {"1056", 5, 0x00},
    };
    for (const auto& c : cases) {
        CZelAnalyse03 page;
        SheetWith sheet(page);
        // The first click checks the box and the second unchecks it, after which the three
        // dependent controls must be disabled.
        Click(page, c.box);
        Click(page, c.box);
        EXPECT_EQ(page.m_nKind, c.kind) << c.box;
        EXPECT_EQ(page.m_nTGK27, c.bits) << c.box;
        for (const char* control : {"1265", "1255", "1466"})
            EXPECT_FALSE(Enabled(page, control)) << c.box << " " << control;
    }
}

TEST(ScriptConfigurationPage, OpensFromTheStoredSettings)
{
    {
        SConversionSettings settings;
        // Kind 4 together with this flag must open with both 1059 and 1259 checked.
        settings.m_nRDK27 = 4;
        settings.m_bTGK27_5 = true;
        CZelAnalyse03 page;
        page.CopyFrom(settings);
        SheetWith sheet(page);
        EXPECT_TRUE(Checked(page, "1059"));
        EXPECT_TRUE(Checked(page, "1259"));
        EXPECT_TRUE(Enabled(page, "1255"));
        // The test never sets this value. It is what the page opens with, and OK followed by
        // CopyTo must carry it into the record.
        EXPECT_EQ(Text(page, "1260"), "10");
        ASSERT_TRUE(sheet.ok());
        page.CopyTo(settings);
        EXPECT_EQ(settings.m_strEBK27_2, "10");
    }
    {
        // "Scripts für AutoCAD 2000" is kept only as [IDC_TGK27_2].
        SConversionSettings settings;
        settings.m_bTGK27_2 = true;
        CZelAnalyse03 page;
        page.CopyFrom(settings);
        SheetWith sheet(page);
        for (const char* box : {"1258", "1256", "1257", "1259", "1059"})
            EXPECT_FALSE(Checked(page, box)) << box;
        EXPECT_TRUE(Checked(page, "1056"));
    }
}

TEST(ScriptConfigurationPage, ProgramSearches)
{
    const QStringList candidates = pages::AutoCadScriptCandidates();
    // The order matters, because the search takes the first program that exists. Index 0 is 2019
    // and index 10 is 2009, then 2007 follows with 2008 left out, and the "Program Files (x86)"
    // path comes last.
    ASSERT_EQ(candidates.size(), 13);
    EXPECT_TRUE(candidates.first().contains("AutoCAD 2019"));
    EXPECT_TRUE(candidates.at(10).contains("AutoCAD 2009"));
    EXPECT_TRUE(candidates.at(11).contains("AutoCAD 2007"));
    EXPECT_TRUE(candidates.last().contains("Program Files (x86)"));
    EXPECT_FALSE(candidates.join(u'|').contains("2008"));
    // Two candidates count as installed, so index 3 has to win over index 5. The existence test is
    // passed in as a function, which keeps this check off the real disk.
    const QSet<QString> installed = {candidates.at(3), candidates.at(5)};
    EXPECT_EQ(pages::FirstExistingProgram(candidates, [&](const QString& p) { return installed.contains(p); }),
              candidates.at(3));

    // The Gradex editor through the profile store: the 2019 key first, then YR.
    const QString folder = testenv::testDir() + "/gradex";
    ASSERT_TRUE(QDir().mkpath(folder));
    // An empty file is enough to give the click on 1256 a program that exists. The candidate
    // function does not need it, as the "/elsewhere/" check at the end shows.
    QFile program(folder + "/zeze.exe");
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    EXPECT_EQ(pages::GradexProgramCandidate(), QString());
    // The stored folder has two spaces at its end and no slash. The candidate must drop the spaces
    // and add the slash. The later value "/elsewhere/" already has its slash and must not get a
    // second one.
    ASSERT_TRUE(platform::plantForeignValue("SOFTWARE\\Marquell\\Gradex YR", "PrgrPath", folder + "  "));
    EXPECT_EQ(pages::GradexProgramCandidate(), folder + "/zeze.exe");
    CZelAnalyse03 page;
    SheetWith sheet(page);
    // With a program to be found, the click writes the member as well as the field. In
    // KindChoiceTable, where no folder is planted, the same click leaves the member alone.
    Click(page, "1256");
    EXPECT_EQ(page.m_strEBK27_1, folder + "/zeze.exe");
    EXPECT_EQ(Text(page, "1255"), folder + "/zeze.exe");
    // The YR value is still there, so this proves that the 2019 key takes precedence.
    ASSERT_TRUE(platform::plantForeignValue("SOFTWARE\\Marquell\\Gradex 2019", "PrgrPath", "/elsewhere/"));
    EXPECT_EQ(pages::GradexProgramCandidate(), "/elsewhere/zeze.exe");
}

// --- The configuration sheet

class ConfigurationSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both globals are shared by the whole test program. They are saved here and put back in
        // TearDown, which GoogleTest also runs when a test body stops at an ASSERT.
        savedProgramFolder = g_szProgramFolder;
        savedTempFolder = g_strTempFolder;
        g_szProgramFolder = testenv::sourceDir() + "/data";
        // The tests append "analyserv.cfg" to this folder without adding a separator of their own.
        g_strTempFolder = settings::GetTempFolder();
    }
    void TearDown() override
    {
        g_szProgramFolder = savedProgramFolder;
        g_strTempFolder = savedTempFolder;
    }
    QString savedProgramFolder;
    QString savedTempFolder;
    SConversionSettings record;
    settings::ProgramOptions options;
};

TEST_F(ConfigurationSheetTest, WritesTheConfigurationFileOnlyAfterYes)
{
    const QString configuration = settings::ConfigurationFilePath();
    // The answer decides only about the file. In the second row the answer is No and no file
    // appears, yet copyBack returns true and the record takes the new folder. In the third row
    // nothing changed, so there is no question and the scripted Yes has no effect.
    const struct { bool change; platform::MessageAnswer answer; bool asked; bool written; } cases[] = {
        {true, platform::MessageAnswer::Yes, true, true},
        {true, platform::MessageAnswer::No, true, false},
        {false, platform::MessageAnswer::Yes, false, false},
    };
    for (const auto& c : cases) {
        // Each round starts without the file, so finding it later proves that this round wrote it.
        QFile::remove(configuration);
        testenv::recorder().clear();
        testenv::recorder().scriptAnswers({c.answer});
        record = SConversionSettings();
        record.m_strEBK25_2 = "/plans";
        ConfigurationSheet sheet;
        // The order is fixed: copyIn fills the pages before the sheet is shown, and copyBack runs
        // after OK, because it compares, asks and writes.
        sheet.copyIn(record);
        sheet.show();
        if (c.change)
            Type(sheet.page01, "1238", testenv::testDir());
        sheet.okButton()->click();
        ASSERT_EQ(sheet.result(), QDialog::Accepted);
        EXPECT_EQ(sheet.copyBack({record, options}), c.change);
        EXPECT_EQ(testenv::recorder().texts().contains("Änderungen in der Konfiguration abspeichern ?"), c.asked);
        EXPECT_EQ(QFile::exists(configuration), c.written);
        EXPECT_EQ(record.m_strEBK25_1, c.change ? testenv::testDir() : QString());
        // analyserv.cfg is written after every OK.
        EXPECT_TRUE(QFile::exists(g_strTempFolder + "analyserv.cfg"));
        // Removed so that the next round cannot pass on this round's file.
        QFile::remove(g_strTempFolder + "analyserv.cfg");
    }
    // The written file carries the new value.
    QFile::remove(configuration);
    testenv::recorder().scriptAnswers({platform::MessageAnswer::Yes});
    ConfigurationSheet sheet;
    sheet.copyIn(record);
    // This sheet is never shown. Changing the page's member directly is enough for copyBack to see
    // a difference, ask and write.
    sheet.page03.m_nKind = 3;
    EXPECT_TRUE(sheet.copyBack({record, options}));
    QFile file(configuration);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The text is UTF-16 behind a two-byte mark, which the + 2 skips. fromUtf16 copies the
    // characters before the temporary byte array ends with the statement.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(file.readAll().constData() + 2));
    // A kind is stored under a key of its own: kind 3 gives the key IDC_RDK27_3 with 1 on the next
    // line. The left(400) only shortens the failure message.
    EXPECT_TRUE(text.contains("[IDC_RDK27_3]\r\n1")) << text.left(400).toStdString();
}

TEST_F(ConfigurationSheetTest, EmptyTempFolderIsFilledBeforeTheSheetOpens)
{
    ConfigurationSheet sheet;
    sheet.copyIn(record);
    // copyIn writes the temp folder into the record itself. Both sides of the later comparison
    // then agree, so the default does not count as a change by the user and no question appears.
    EXPECT_EQ(record.m_strEBK25_3, GetTempFolder());
    sheet.show();
    EXPECT_EQ(Text(sheet.page01, "1240"), GetTempFolder());
    sheet.okButton()->click();
    EXPECT_FALSE(sheet.copyBack({record, options}));
    EXPECT_FALSE(testenv::recorder().texts().contains("Änderungen in der Konfiguration abspeichern ?"));
}

TEST_F(ConfigurationSheetTest, StartScriptsPassThroughTheHiddenPage)
{
    const QString path = g_strTempFolder + "analyserv.cfg";
    // The file must exist before the sheet is built, because page04 already holds the first script
    // after construction, ahead of copyIn.
    ASSERT_TRUE(pages::WriteStartScripts(path, {"ZOOM\r\nE", "LAYER"}));
    {
        ConfigurationSheet sheet;
        EXPECT_EQ(sheet.page04.m_strStartScript, "ZOOM\r\nE");
        sheet.copyIn(record);
        // The page was never shown, so the scripts must go back to the file with their CR LF and
        // with the second script intact.
        sheet.copyBack({record, options});
    }
    EXPECT_EQ(pages::ReadStartScripts(path), (pages::StartScripts{"ZOOM\r\nE", "LAYER"}));
    // Shown and edited, the fields' line feeds become CR LF.
    CZelAnalyse04 page;
    SheetWith shown(page);
    Control<QPlainTextEdit>(page, "1487")->setPlainText("A\nB");
    // The edit control separates lines with a plain line feed, and saving turns "A\nB" into
    // "A\r\nB". It needs no OK. "LAYER" is not typed here, so it must have been loaded from the
    // file.
    page.SaveStartScripts();
    EXPECT_EQ(pages::ReadStartScripts(path), (pages::StartScripts{"A\r\nB", "LAYER"}));
}

TEST_F(ConfigurationSheetTest, AddressPageValues)
{
    // With 0 neither radio button is checked. Clicking 1058 then stores 2.
    record.m_nRDK26_2 = 0;
    CZelAnalyse02 page;
    page.CopyFrom(record);
    SheetWith sheet(page);
    EXPECT_FALSE(Checked(page, "1057"));
    EXPECT_FALSE(Checked(page, "1058"));
    Click(page, "1058");
    Click(page, "1253");
    Type(page, "1247", "Hauptstraße 1");
    ASSERT_TRUE(sheet.ok());
    page.CopyTo(record);
    EXPECT_EQ(record.m_nRDK26_2, 2);
    EXPECT_TRUE(record.m_bTGK26_2);
    EXPECT_FALSE(record.m_bTGK26_1);
    EXPECT_EQ(record.m_strEBK26_3, "Hauptstraße 1");
}
