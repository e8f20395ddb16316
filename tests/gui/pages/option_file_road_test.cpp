// The road of a page's settings into a conversion: pages edited in their sheets, the settings
// written as an option file by the settings store, and that file read by the conversion
// library's option reader. One case per family of pages.
#include <gtest/gtest.h>

#include "job/job.h"
#include "options/library_options.h"
#include "page_driver.h"
#include "pages/czel32.h"
#include "pages/czel33.h"
#include "pages/czel34.h"
#include "pages/czel35.h"
#include "pages/czel41.h"
#include "pages/czel44.h"
#include "pages/czel51.h"
#include "pages/czel52.h"
#include "pages/czel53.h"
#include "pages/czel54.h"
#include "pages/czel56.h"
#include "pages/czel61.h"
#include "pages/czel62.h"
#include "pages/czel64.h"
#include "pages/czel67.h"
#include "settings/program_options.h"
#include "settings/settings_writer.h"
#include "test_env.h"

using namespace pagetest;

namespace {

// Writes the settings and the program-wide options as an option file and reads it into a job.
struct Road {
    // The job is built from a pointer to the store, so the store has to stay declared first:
    // members are constructed in declaration order and destroyed in reverse, which keeps the store
    // alive for the job's whole lifetime.
    LibraryOptions store;
    ZelTheigaConversion job{&store};

    // Hands over the settings as the sheets left them, through a real file, so a test compares
    // what the library understood and not what the page stored. Call it after the last sheet:
    // later edits to the settings do not reach the job.
    void read(SConversionSettings& s)
    {
        // The name is the same for each call, so the write must come before the read; otherwise
        // the job would be given an older file of that name or none.
        const QString path = testenv::testDir() + "/pages.opt";
        settings::WriteOptionFile({s, settings::programOptions()}, path);
        // Reset first, then read: in the opposite order the values taken from the file would be
        // lost before the assertions look at them.
        job.ResetOptions();
        job.ReadOptionsFile(path);
    }
};

class OptionFileRoad : public testing::Test {
protected:
    // The program-wide options are one shared object that also goes into the option file, so a
    // change left in it would turn up in the file of the next test.
    void TearDown() override { settings::programOptions() = settings::ProgramOptions(); }
    // googletest builds a new fixture for each test, so the settings start fresh; within one test
    // the sheets run one after another on this same object and their edits add up.
    SConversionSettings s;
    Road road;
};

}  // namespace

TEST_F(OptionFileRoad, BlocksAndBlockProperties)
{
    CZel32 p32;
    CZel34 p34;
    CZel53 p53;
    CZel67 p67;
    // Both names change on the way: control 1009 sets m_bTGK32_26, which the job holds as
    // m_bExplodeAllBlockRefs, and 1007 sets m_bTGK32_41, which arrives as m_bExplodeGroups.
    runSheet<CZel32>(p32, s, [](CZel32& p) {
        click(&p, "1009");
        click(&p, "1007");
    });
    runSheet<CZel34>(p34, s, [](CZel34& p) { click(&p, "1027"); });
    runSheet<CZel53>(p53, s, [](CZel53& p) { click(&p, "1002"); });
    runSheet<CZel67>(p67, s, [](CZel67& p) { click(&p, "1054"); });
    road.read(s);
    EXPECT_TRUE(road.job.m_bExplodeAllBlockRefs);
    EXPECT_TRUE(road.job.m_bExplodeGroups);
    EXPECT_TRUE(road.job.m_bTGK56_10);
    EXPECT_TRUE(road.job.m_bTGK67_11);
}

TEST_F(OptionFileRoad, CoordinatesAndZToZero)
{
    CZel33 page;
    runSheet<CZel33>(page, s, [](CZel33& p) {
        click(&p, "1193");
        type(&p, "1195", "12.5");
        click(&p, "1194");
        type(&p, "1196", "2");
        click(&p, "1010");
    });
    road.read(s);
    EXPECT_TRUE(road.job.m_b04_MoveX);
    EXPECT_DOUBLE_EQ(road.job.m_d04_MoveX, 12.5);
    EXPECT_TRUE(road.job.m_b04_ScaleXYZ);
    EXPECT_DOUBLE_EQ(road.job.m_d04_ScaleXYZ, 2.0);
    // The Y switch was left alone; this catches an X value that is written or read under the wrong
    // key.
    EXPECT_FALSE(road.job.m_b04_MoveY);
    EXPECT_TRUE(road.job.m_b04_z0);
}

TEST_F(OptionFileRoad, Colours)
{
    CZel35 page;
    runSheet<CZel35>(page, s, [](CZel35& p) {
        click(&p, "1198");
        click(&p, "1201");
    });
    road.read(s);
    EXPECT_TRUE(road.job.m_b13_ByLayerAllSplit);
    EXPECT_TRUE(road.job.m_bTGK35_22);
}

TEST_F(OptionFileRoad, Texts)
{
    CZel44 p44;
    CZel51 p51;
    runSheet<CZel44>(p44, s, [](CZel44& p) {
        click(&p, "1015");
        type(&p, "1016", "0.8");
        click(&p, "1011");
    });
    runSheet<CZel51>(p51, s, [](CZel51& p) {
        click(&p, "1002");
        type(&p, "1017", "titel");
    });
    road.read(s);
    EXPECT_TRUE(road.job.m_bTGK44_11);
    EXPECT_DOUBLE_EQ(road.job.m_dEBK44_11, 0.8);
    EXPECT_TRUE(road.job.m_bKURSIVAUFNULL);
    EXPECT_TRUE(road.job.m_bTGK51_2);
    // Typed as "titel" but expected in capitals: somewhere between the field and the job the name
    // is upper-cased. The test fixes the result, not the place where it happens.
    EXPECT_EQ(road.job.m_strCL1K51_1, QStringLiteral("TITEL"));
}

TEST_F(OptionFileRoad, LayersAndObjects)
{
    CZel52 p52;
    CZel54 p54;
    CZel56 p56;
    CZel62 p62;
    runSheet<CZel52>(p52, s, [](CZel52& p) { click(&p, "1003"); });
    runSheet<CZel54>(p54, s, [](CZel54& p) {
        click(&p, "1189");
        type(&p, "1002", "420");
    });
    runSheet<CZel56>(p56, s, [](CZel56& p) { click(&p, "1001"); });
    runSheet<CZel62>(p62, s, [](CZel62& p) { click(&p, "1015"); });
    road.read(s);
    EXPECT_TRUE(road.job.m_b01_Purge_Layer);
    EXPECT_TRUE(road.job.m_bTGK54);
    EXPECT_DOUBLE_EQ(road.job.m_dEBK54_XRO, 420.0);
    EXPECT_TRUE(road.job.m_bTGK56_1);
    EXPECT_TRUE(road.job.m_b09_SplineToPoly);
}

TEST_F(OptionFileRoad, Polylines)
{
    CZel64 page;
    runSheet<CZel64>(page, s, [](CZel64& p) {
        click(&p, "1003");
        type(&p, "1030", "0.25");
        type(&p, "1411", "7");
    });
    road.read(s);
    EXPECT_TRUE(road.job.m_b02_CleanUpPoly);
    EXPECT_DOUBLE_EQ(road.job.m_d02_CleanUpPolyTol, 0.25);
    // The count is compared exactly, as a whole number, while the tolerance typed beside it is
    // compared as a double.
    EXPECT_EQ(road.job.m_d02_CleanUpPolyN, 7);
}

TEST_F(OptionFileRoad, TextStylesAndHeaderVariables)
{
    CZel41 p41;
    CZel61 p61;
    runSheet<CZel41>(p41, s, [](CZel41& p) {
        click(&p, "1308");
        type(&p, "1310", "isocp.shx");
        click(&p, "1063");
    });
    runSheet<CZel61>(p61, s, [](CZel61& p) {
        click(&p, "1054");
        type(&p, "1005", "2.5");
        click(&p, "1058");
        click(&p, "1009");
    });
    road.read(s);
    EXPECT_TRUE(road.job.m_bTGK41_21);
    // Names and header values stay text in the job, so the comparison is character by character:
    // "2.50" would fail below where "2.5" passes.
    EXPECT_EQ(road.job.m_strEBK41_2, QStringLiteral("isocp.shx"));
    EXPECT_TRUE(road.job.m_bTGK41_32);
    EXPECT_TRUE(road.job.m_bTGK61_1);
    EXPECT_EQ(road.job.m_strEBK61_1, QStringLiteral("2.5"));
    EXPECT_TRUE(road.job.m_bTGK61_3);
    EXPECT_FALSE(road.job.m_bRDK61_11);  // "Ein = 1" is the second key of the pair
}

// Numbers typed with a decimal comma, as German users type them, reach the conversion as the
// numbers meant (the library reads "1,5" as 1); the fields show the point they are stored with.
TEST_F(OptionFileRoad, NumbersTypedWithADecimalComma)
{
    CZel33 p33;
    CZel44 p44;
    CZel54 p54;
    CZel61 p61;
    CZel64 p64;
    runSheet<CZel33>(p33, s, [](CZel33& p) {
        click(&p, "1193");
        type(&p, "1195", "12,5");
        click(&p, "1194");
        type(&p, "1196", "1,5");
        // Checked while the sheet is still open, so the comma has to be replaced when the entry is
        // finished, not at OK.
        EXPECT_EQ(text(&p, "1196"), "1.5");
    });
    runSheet<CZel44>(p44, s, [](CZel44& p) {
        click(&p, "1015");
        type(&p, "1016", "0,8");
    });
    runSheet<CZel54>(p54, s, [](CZel54& p) {
        click(&p, "1189");
        type(&p, "1002", "420,5");
    });
    runSheet<CZel61>(p61, s, [](CZel61& p) {
        click(&p, "1054");
        type(&p, "1005", "2,5");
    });
    runSheet<CZel64>(p64, s, [](CZel64& p) {
        click(&p, "1003");
        type(&p, "1030", "0,25");
    });
    // The settings already hold the point before the file is written, so the result does not
    // depend on the writer or the reader converting anything.
    EXPECT_EQ(s.m_strEBK33_2, "1.5");
    road.read(s);
    EXPECT_DOUBLE_EQ(road.job.m_d04_MoveX, 12.5);
    EXPECT_DOUBLE_EQ(road.job.m_d04_ScaleXYZ, 1.5);
    EXPECT_DOUBLE_EQ(road.job.m_dEBK44_11, 0.8);
    EXPECT_DOUBLE_EQ(road.job.m_dEBK54_XRO, 420.5);
    // This value travels as text, so no number parsing could hide a comma that was left in it.
    EXPECT_EQ(road.job.m_strEBK61_1, QStringLiteral("2.5"));
    EXPECT_DOUBLE_EQ(road.job.m_d02_CleanUpPolyTol, 0.25);
}
