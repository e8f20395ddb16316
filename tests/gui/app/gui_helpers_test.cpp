#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/gui_helpers.h"
#include "test_env.h"

namespace {

TEST(GuiHelpers, PathParts)
{
    EXPECT_EQ(GetDriveAndFolder("/work/out"), "/work/");
    EXPECT_EQ(GetDriveAndFolder("plan.dwg"), "");
    EXPECT_EQ(GetFileExtension("/work/plan"), "");
    EXPECT_EQ(GetFileExtension("/work/plan.tar.dwg"), ".dwg");
    EXPECT_EQ(GetFileNameWithExtension("/work/plan.dwg"), "plan.dwg");
    EXPECT_EQ(GetFileBaseName("/work.d/plan"), "plan");
}

TEST(GuiHelpers, FileExistsWithWildcardsAndFolders)
{
    const QString dir = testenv::testDir();
    QFile file(dir + "/a.dwg");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(FileExists(dir + "/*.dwg"));
    EXPECT_FALSE(FileExists(dir + "/*.dxf"));
    EXPECT_TRUE(FileExists(dir));
    EXPECT_FALSE(FileExists(dir + "/"));
}

TEST(GuiHelpers, StringConverter)
{
    const CStringConverter c;
    EXPECT_FLOAT_EQ(c.StringToFloat("12,5"), 12.0f);
    EXPECT_FLOAT_EQ(c.StringToFloat(" 3"), 0.0f);
    EXPECT_FLOAT_EQ(c.StringToFloat("-0.25mm"), -0.25f);
    EXPECT_FLOAT_EQ(c.StringToFloat(""), 0.0f);
    EXPECT_EQ(c.FloatToString(0.5f), ".50000000");
    EXPECT_EQ(c.FloatToString(0.05f), "0.05000000");
    EXPECT_EQ(c.FloatToString(1.5f), "1.50000000");
    EXPECT_EQ(c.FloatToString(-2.25f), "-2.25000000");
    EXPECT_EQ(c.FloatToString(1.1f), "1.10000002");
    EXPECT_EQ(c.StringToInt(" -12x"), -12);
    EXPECT_EQ(c.IntToString(-7), "-7");
}

}  // namespace
