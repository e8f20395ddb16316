// The target values of the map file: target text, kind, version and script CAD version.
#include <gtest/gtest.h>

#include "startmodule/target_values.h"
#include "launcher/target_text.h"
#include "launcher_test_support.h"
#include "platform/textfile.h"
#include "settings/program_options.h"
#include "test_env.h"

#include <QDir>

using namespace launcher;

// Each row switches on the listed members of a fresh ProgramOptions and compares the text built
// from them. With g_b2010 and g_b2000_2002 both on, the text names 2002, so the order in which
// GetTargetText asks the switches decides, not the order of the row.
TEST(TargetValues, TargetTextTakesTheFirstVersionSwitchThatIsOn)
{
    // Pointers to members let a row name its switches. The number in the text need not match the
    // switch: g_b2018 and g_bOriginVersion both give 2013, and g_b12_14 gives the same 204 as no
    // switch at all.
    const struct {
        bool dwg;
        std::vector<bool settings::ProgramOptions::*> on;
        const char* text;
    } cases[] = {
        {true, {&settings::ProgramOptions::g_b2010, &settings::ProgramOptions::g_b2000_2002}, "DWG 2002"},
        {false, {&settings::ProgramOptions::g_b2004_2006}, "DXF 2004"},
        {false, {&settings::ProgramOptions::g_b2007_2009}, "DXF 2009"},
        {true, {&settings::ProgramOptions::g_b2010}, "DWG 2010"},
        {true, {&settings::ProgramOptions::g_b2018}, "DWG 2013"},
        {false, {&settings::ProgramOptions::g_bOriginVersion}, "DXF 2013"},
        {true, {&settings::ProgramOptions::g_b12_14}, "DWG 204"},
        {false, {}, "DXF 204"},
    };
    for (const auto& c : cases) {
        settings::ProgramOptions o;
        o.g_bDWG = c.dwg;
        // Cleared whatever its default is, so that g_b2010 counts only in the rows that list it;
        // the loop below sets it again for those.
        o.g_b2010 = false;
        for (auto member : c.on)
            o.*member = true;
        EXPECT_EQ(GetTargetText(o), QLatin1StringView(c.text));
    }
}

TEST(TargetValues, KindAndVersionOfATargetText)
{
    // The lookup file below the program folder (8-bit text, pairs of lines).
    const QString program = testenv::testDir() + "/program";
    QDir().mkpath(program + "/RV-Text-Files/German");
    const QString lookup = program + "/RV-Text-Files/German/Cad_g_output.txt";
    // A description line is followed by the line with its version, so "DWG 204" stands for 2004
    // and "DWG 3" for 12.
    ASSERT_TRUE(platform::writeTextLines(lookup, {"DXF 2013", "2013", "DWG 204", "2004", "DWG 3", "12"},
                                         platform::TextWriteMode::Windows1252));
    // "DWG 204" is found as 2004 and keeps kind 0. "DWG 3" is found as 12 and "DWG 999" is not in
    // the file; both end as version 12 with kind 1, although their texts say DWG.
    const struct {
        const char* text;
        int kind;
        int version;
    } cases[] = {
        {"DWG 2010", 0, 2010}, {"DXF 2002", 1, 2002}, {"DXF 2013", 1, 2013},
        {"DWG 204", 0, 2004},  {"DWG 3", 1, 12},      {"DXF Binär 2000", 2, 2000},
        {"AutoCAD 14", 0, 14}, {"DWG 999", 1, 12},
    };
    for (const auto& c : cases) {
        const TargetValues t = TargetValuesOf(QString::fromUtf8(c.text), program);
        EXPECT_EQ(t.kind, c.kind) << c.text;
        EXPECT_EQ(t.version, c.version) << c.text;
    }
    // Without the lookup file the version is 12 and the kind DXF.
    const TargetValues missing = TargetValuesOf(QStringLiteral("DWG 204"), testenv::testDir());
    // The same text gave kind 0 and 2004 above. Only the folder differs: the lookup file lies
    // below "program", not directly below the test folder.
    EXPECT_EQ(missing.kind, 1);
    EXPECT_EQ(missing.version, 12);
}

TEST(TargetValues, LookupWithoutNumberLineGives12)
{
    const QString lookup = testenv::testDir() + "/lookup.txt";
    ASSERT_TRUE(platform::writeTextLines(lookup, {"DXF 2013"}, platform::TextWriteMode::Windows1252));
    // The description matches, but it is the last line and no number follows it.
    EXPECT_EQ(LookupTargetVersion(QStringLiteral("DXF 2013"), lookup), 12);
    // Descriptions compare with case.
    ASSERT_TRUE(platform::writeTextLines(lookup, {"dxf 2013", "2013"}, platform::TextWriteMode::Windows1252));
    EXPECT_EQ(LookupTargetVersion(QStringLiteral("DXF 2013"), lookup), 12);
}

TEST(TargetValues, ScriptCadVersionFromTheConfigurationFile)
{
    const QString config = testenv::testDir() + "/norvane-2019.cfg";
    // The first known key with the value 1 decides, in the order of the file: the same two keys
    // swapped give 2006 or 2000. Keys with 0 and unknown sections are passed over, and 14 remains
    // when no key is on.
    const struct {
        QStringList lines;
        int version;
    } cases[] = {
        {{"[IDC_TGK27_1]", "1", "[IDC_TGK27_2]", "1"}, 2006},
        {{"[IDC_TGK27_2]", "1", "[IDC_TGK27_1]", "1"}, 2000},
        {{"[IDC_RDK27_2]", "0", "[IDC_TGK27_2]", "0", "[IDC_TGK27_5]", "0", "[IDC_TGK27_1]", "0",
          "[IDC_TGK27_3]", "0"}, 14},
        {{"[OTHER]", "1", "[IDC_TGK27_3]", "1"}, 2007},
        {{"[IDC_TGK27_5]", "1"}, 2002},
    };
    for (const auto& c : cases) {
        launchertest::writeUtf16File(config, c.lines);
        EXPECT_EQ(ScriptCadVersion(config), c.version) << c.lines.join(u' ').toStdString();
    }
    // A configuration file that does not exist gives the same 14 as one with every key off.
    EXPECT_EQ(ScriptCadVersion(testenv::testDir() + "/none.cfg"), 14);
}
