// The polyline, contour, block-point and duplicate pages' settings on their road into a
// conversion: edited in their sheets, written as an option file by the settings store, read by
// the conversion library's option reader.
#include <gtest/gtest.h>

#include "job/job.h"
#include "options/library_options.h"
#include "page_harness.h"
#include "pages/cdxftools_dup.h"
#include "pages/cdxftools.h"
#include "pages/cdxftools2.h"
#include "pages/cdxftools3.h"
#include "pages/cdxftools5.h"
#include "pages/dxftools4.h"
#include "settings/program_options.h"
#include "settings/settings_writer.h"
#include "test_env.h"

using namespace pagetest;

namespace {

class ConfigOptionRoad : public testing::Test {
protected:
    void SetUp() override { settings::programOptions() = settings::ProgramOptions(); }
    void TearDown() override { settings::programOptions() = settings::ProgramOptions(); }

    void read()
    {
        const QString path = testenv::testDir() + "/pages.opt";
        settings::WriteOptionFile({s, settings::programOptions()}, path);
        job.ResetOptions();
        job.ReadOptionsFile(path);
    }

    SConversionSettings s;
    LibraryOptions store;
    ZelTheigaConversion job{&store};
};

}  // namespace

TEST_F(ConfigOptionRoad, PolylinesContoursAndBlockPoints)
{
    CDXFTools polylines;
    polylines.CopyFrom(s);
    {
        SheetWith sheet(polylines);
        Click(polylines, "1271");
        Type(polylines, "1286", "0,25");  // a decimal comma, as a German user types it
        ASSERT_TRUE(sheet.ok());
    }
    polylines.CopyTo(s);
    read();
    EXPECT_FALSE(job.m_b05_PolyToLine);
    EXPECT_TRUE(job.m_b05_LineToPoly);
    EXPECT_DOUBLE_EQ(job.m_d05_PolyToLine, 0.25);
    CDXFTools3 contours;
    contours.CopyFrom(s);
    {
        SheetWith sheet(contours);
        Click(contours, "1285");
        Type(contours, "1290", "0.002");
        Type(contours, "1291", "0.003");
        ASSERT_TRUE(sheet.ok());
    }
    contours.CopyTo(s);
    CDXFTools5 blocks;
    blocks.CopyFrom(s);
    {
        SheetWith sheet(blocks);
        Click(blocks, "1298");
        ASSERT_TRUE(sheet.ok());
    }
    blocks.CopyTo(s);
    read();
    EXPECT_TRUE(job.m_b06_Kontur);
    EXPECT_DOUBLE_EQ(job.m_d06_tolx, 0.002);
    EXPECT_DOUBLE_EQ(job.m_d06_toly, 0.003);
    EXPECT_TRUE(job.m_bTGK99);
}

TEST_F(ConfigOptionRoad, DuplicateKindsUntickedAreOff)
{
    CDXFTools_Dup page;
    page.CopyFrom(s);
    {
        SheetWith sheet(page);
        Click(page, "1542");
        for (const char* kind : {"1054", "1059", "1058"})
            Click(page, kind);
        Click(page, "1058");  // arcs unticked again
        Control<QLineEdit>(page, "1544")->setText("0.0000125");
        ASSERT_TRUE(sheet.ok());
    }
    page.CopyTo(s);
    // A purge switched on in an earlier file must not leave arcs on.
    settings::programOptions().m_bRV_DOUBLE_POLYLINE = false;
    read();
    EXPECT_TRUE(job.m_b07_ActivateDouble);
    EXPECT_TRUE(job.m_b07_line);
    EXPECT_TRUE(job.m_b07_circle);
    EXPECT_FALSE(job.m_b07_arc);
    EXPECT_FALSE(job.m_b07_polyline);
    EXPECT_DOUBLE_EQ(job.m_d07_tolerance, 0.0000125);
    // The record's tolerance survives the settings file with all its digits.
    EXPECT_DOUBLE_EQ(s.m_dEBK100_1, 0.0000125);
    SConversionSettings back;
    settings::ProgramOptions options;
    ASSERT_EQ(settings::ReadSettingsFile({back, options}, testenv::testDir() + "/pages.opt"), 1);
    EXPECT_EQ(back.m_dEBK100_1, 0.0000125);
    EXPECT_EQ(back.m_iTGK100_1, 1);
}
