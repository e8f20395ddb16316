/*
 * Checks how ReadStartupConfig turns norvane-2019.cfg in the temp folder into its boolean result
 * and the global startupValues(). Each test resets those values first, since they outlive a test,
 * then writes a file of bracketed keys with the value on the line after each, or leaves the file
 * out, and compares what was read.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "helpers/gui_helpers.h"
#include "helpers/startup_values.h"
#include "platform/textfile.h"

namespace {

void writeConfig(const QStringList& lines)
{
    // The file name is appended without a separator, so the folder has to end in one.
    const QString folder = GetTempFolder();
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(platform::writeTextLines(folder + "norvane-2019.cfg", lines));
}

struct ConfigCase {
    QStringList lines;
    bool minimised;
    int viewer;
    bool suppress;
};

void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.lines.join('|').toStdString(); }

class StartupConfigTest : public testing::TestWithParam<ConfigCase> {
protected:
    void SetUp() override { startupValues() = StartupValues{}; }
};

TEST_P(StartupConfigTest, ReadsTheStartupKeys)
{
    const ConfigCase& t = GetParam();
    writeConfig(t.lines);
    EXPECT_EQ(ReadStartupConfig(), t.minimised);
    EXPECT_EQ(startupValues().viewerChoice, t.viewer);
    EXPECT_EQ(startupValues().suppressMessages, t.suppress);
}

// Both " 1" and "1x" count as on. A later 0 clears IDC_TGK25_1 but not IDC_TGK25_3, and of two
// viewer keys set to 1 the last wins.
INSTANTIATE_TEST_SUITE_P(
    Table, StartupConfigTest,
    testing::Values(ConfigCase{{"[IDC_TGK25_1]", " 1"}, true, 1, false},
                    ConfigCase{{"[IDC_TGK25_1]", "1x"}, true, 1, false},
                    ConfigCase{{"[IDC_TGK25_1]", "yes"}, false, 1, false},
                    ConfigCase{{"[IDC_TGK25_1]", "1", "[IDC_TGK25_1]", "0"}, false, 1, false},
                    ConfigCase{{"  [idc_tgk25_3]  ", "1", "[IDC_TGK25_3]", "0"}, false, 1, true},
                    ConfigCase{{"[IDC_RDK25_2]", "1", "[IDC_RDK25_3]", "1"}, false, 3, false},
                    ConfigCase{{"[IDC_RDK25_3]", "1", "[IDC_RDK25_2]", "1"}, false, 2, false}));

TEST(StartupConfig, MissingFileChangesNothing)
{
    startupValues() = StartupValues{};
    startupValues().suppressMessages = true;
    startupValues().viewerChoice = 2;
    EXPECT_FALSE(ReadStartupConfig());
    EXPECT_TRUE(startupValues().suppressMessages);
    EXPECT_EQ(startupValues().viewerChoice, 2);
}

TEST(StartupConfig, TextValuesAreTakenUnchanged)
{
    startupValues() = StartupValues{};
    writeConfig({"[IDC_EBK25_5]", " /opt/gradex/zeze ", "[IDC_EBK27_1]", "/opt/cad"});
    ReadStartupConfig();
    EXPECT_EQ(startupValues().gradexViewerProgram, " /opt/gradex/zeze ");
    EXPECT_EQ(startupValues().cadProgramFolder, "/opt/cad");
}

}  // namespace
