// The document's side commands that start outside programs: the comparison in the Gradex editor
// (32879), the binary DXF correction (32889) and the registry lookup they lean on; what each
// program is given, and that none of them gets the translation key in its environment.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>

#include "helpers/startup_values.h"
#include "app_test_support.h"
#include "launcher/registry.h"
#include "launcher/run_state.h"
#include "settings/program_options.h"
#include "platform/profile.h"
#include "settings/settings_globals.h"
#include "test_env.h"

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An outside program that writes its arguments (one a line) and whether it saw the translation
// key into record.txt beside it; started without waiting, so the test waits for the file.
QString recordingProgram(const QString& path)
{
    apptest::writeFile(path, "#!/bin/sh\n"
                             "dir=$(dirname \"$0\")\n"
                             "{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done;"
                             " printf 'key=%s\\n' \"${NORVANE_TRANSLATION_KEY-none}\"; } > \"$dir/record.tmp\"\n"
                             "mv \"$dir/record.tmp\" \"$dir/record.txt\"\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return QFileInfo(path).absolutePath() + "/record.txt";
}

QStringList waitForRecord(const QString& record)
{
    for (int i = 0; i < 200 && !QFile::exists(record); ++i)
        QThread::msleep(50);
    return QString::fromUtf8(contents(record)).split(u'\n', Qt::SkipEmptyParts);
}

class SideCommands : public testing::Test {
protected:
    void SetUp() override { qputenv("NORVANE_TRANSLATION_KEY", "the-users-key"); }
    void TearDown() override { qunsetenv("NORVANE_TRANSLATION_KEY"); }
};

}  // namespace

// The profile store holds one tree for both hives, whatever the spelling of "Software": a value
// is found under either spelling, and counts as the current user's.
TEST(RegistryLookup, PlantedValuesAreFoundUnderEitherSpelling)
{
    apptest::bareDocument();
    struct Case {
        const char* planted;  // the key path a value is planted under, or nullptr
        const char* asked;
        QString value;
        bool currentUser;
    };
    const Case cases[] = {
        {"Software\\Marquell\\Eins", "Software\\Marquell\\Eins", "/opt/eins", true},
        {"SOFTWARE\\Marquell\\Zwei", "Software\\Marquell\\Zwei", "/opt/zwei", true},
        {"Software\\Marquell\\Vier", "SOFTWARE\\Marquell\\Vier", "/opt/vier", true},
        {nullptr, "Software\\Marquell\\Drei", QString(), true},
    };
    for (const Case& c : cases) {
        if (c.planted)
            ASSERT_TRUE(platform::plantForeignValue(c.planted, "PrgrPath", c.value));
        bool currentUser = !c.currentUser;
        EXPECT_EQ(launcher::ReadRegistryString(c.asked, "PrgrPath", &currentUser), c.value) << c.asked;
        EXPECT_EQ(currentUser, c.currentUser) << c.asked;
    }
}

TEST_F(SideCommands, ComparisonStartsTheGradexEditorWithTheScript)
{
    auto doc = apptest::bareDocument();
    g_strTempFolder = testenv::testDir() + "/temp/";
    QDir().mkpath(g_strTempFolder);
    const QString gradex = testenv::testDir() + "/gradex";
    const QString record = recordingProgram(gradex + "/zeze.exe");
    ASSERT_TRUE(platform::plantForeignValue("SOFTWARE\\Marquell\\Gradex YR", "PrgrPath", gradex + "  "));

    ASSERT_TRUE(doc->OnCommand(32879));
    EXPECT_EQ(contents(g_strTempFolder + "script.dvs"), QByteArray("COMPARE\r\n"));
    EXPECT_EQ(testenv::recorder().texts(),
              QStringList{QString::fromUtf8("Um Dateien zu vergleichen wählen Sie\n\nim Viewer mit \"Datei öffnen\" "
                                            "zwei Dateien aus \n\nund starten Sie die Funktion \"Vergleich\".")});
    EXPECT_EQ(waitForRecord(record), (QStringList{g_strTempFolder + "script.dvs", "key=none"}));
}

TEST_F(SideCommands, BinaryDxfCorrectionHandsTheSelectionToTransfor)
{
    auto doc = apptest::bareDocument();
    const QString record = recordingProgram(g_szProgramFolder + "/transfor.exe");
    doc->m_settings.m_arrLBK22_SSELECT = {"/in/b.dxf", "/in/a.dxf", QString::fromUtf8("/in/Größe.dxf")};

    ASSERT_TRUE(doc->OnCommand(32889));
    EXPECT_TRUE(testenv::recorder().texts().value(0).startsWith("Achtung!\n\nBin"));
    const QString list = g_szProgramFolder + "/transfor.txt";
    // One argument: "-f " and the list's path; the list in the order of the selection, 8-bit.
    EXPECT_EQ(waitForRecord(record), (QStringList{"-f " + list, "key=none"}));
    EXPECT_EQ(contents(list), QByteArray("/in/b.dxf\r\n/in/a.dxf\r\n/in/Gr\xf6\xdf" "e.dxf\r\n"));

    // The list is written anew on every run.
    QFile::remove(record);
    doc->m_settings.m_arrLBK22_SSELECT = {"/in/c.dxf"};
    ASSERT_TRUE(doc->OnCommand(32889));
    EXPECT_EQ(waitForRecord(record).value(0), "-f " + list);
    EXPECT_EQ(contents(list), QByteArray("/in/c.dxf\r\n"));
}

TEST_F(SideCommands, ViewerAfterAOneFilePassTakesOnlyAPlainNamePrefix)
{
    auto doc = apptest::bareDocument();
    doc->OnNewDocument();
    apptest::RecordingModule module;
    doc->m_startModule = module.function();
    const QString in = testenv::testDir() + "/in/";
    const QString out = testenv::testDir() + "/out";
    QDir().mkpath(out);
    apptest::writeFile(in + "a.dxf", "A");
    doc->m_settings.m_strEBK22_D = out;
    doc->m_settings.m_arrLBK22_SSELECT = {in + "a.dxf"};
    doc->m_settings.m_bTGK25_2 = true;
    startupValues().viewerChoice = 3;
    const QString record = recordingProgram(testenv::testDir() + "/viewer/gradex");
    startupValues().gradexViewerProgram = testenv::testDir() + "/viewer/gradex";
    settings::ProgramOptions& o = settings::programOptions();
    o.m_bRV_SECURE_ACTIVE = true;
    o.m_bRV_SECURE_WARNUNG = true;

    struct Case {
        QString prefix;
        QString shown;  // the name the viewer is given, before its extension
    };
    for (const Case& c : {Case{"P-", "P-a"}, Case{"../P-", "a"}, Case{"sub/P-", "a"}}) {
        QFile::remove(record);
        o.m_strLO_DCFVYU_SXXG = c.prefix;
        doc->OnStartConversion();
        const QString extension = launcher::runState().LastTargetKind == 0 ? ".dwg" : ".dxf";
        EXPECT_EQ(waitForRecord(record), (QStringList{out + "/" + c.shown + extension, "key=none"}))
            << c.prefix.toStdString();
    }
}
