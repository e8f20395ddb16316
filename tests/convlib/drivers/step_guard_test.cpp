// A conversion that asks for a step this build does not hold fails, naming the step, and saves
// nothing; the zoom to the drawing's extents runs before the drawing is saved.
#include <gtest/gtest.h>

#include "driver_job.h"
#include "drivers/conversion_steps.h"
#include "kit/database.h"
#include "kit/symboltables.h"
#include "platform/textfile.h"

#include <QFileInfo>

#include <vector>

namespace {

// The caller's lines stand between the header line and two fixed pairs. For the move case the file
// reads TRMX2010950, [IDC_TGK33_1], 1, [IDC_EBK33_1], 100, [2010-g_bDWG], 0, [2010-g_b2018], 1. An
// entry is a name line followed by its value line, so a caller has to pass both, in that order.
QString optionFile(const QString& name, const QStringList& lines)
{
    const QString path = testenv::testDir() + QLatin1Char('/') + name;
    QStringList all{QStringLiteral("TRMX2010950")};
    all += lines;
    all += QStringList{QStringLiteral("[2010-g_bDWG]"), QStringLiteral("0"),
                       QStringLiteral("[2010-g_b2018]"), QStringLiteral("1")};
    platform::writeTextLines(path, all);
    return path;
}

// The file name, the switch that has it read and an output folder are set together, because a case
// that calls this sets nothing else on the job.
void useOptionFile(ZelTheigaConversion& j, const QStringList& lines)
{
    j.m_strOptionFile = optionFile(QStringLiteral("guard.opt"), lines);
    j.m_bReadOptionFile = true;
    j.m_strOutputFolder = testenv::testDir() + QStringLiteral("/Out");
}

}  // namespace

// Each case gives a fresh job the emptied step table and then asks for one thing. Four results are
// checked together: the run is marked as failed, no Plan.dxf appears, the list of converted
// drawings stays empty, and a single message carries the step's name.
TEST(StepGuard, ARequestedStepWithoutItsFunctionFailsTheRunNamingIt)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table can't capture anything; whatever a
        // case needs has to come through the job it is given.
        void (*set)(ZelTheigaConversion&);
        const char* step;
    };
    const Case cases[] = {
        {"explode blocks", [](ZelTheigaConversion& j) { j.m_bExplodeBlocks = true; },
         "ZelExplodeModelSpaceBlocks"},
        {"explode all block references", [](ZelTheigaConversion& j) { j.m_bExplodeAllBlockRefs = true; },
         "ZelExplodeAllBlocks"},
        {"splines", [](ZelTheigaConversion& j) { j.m_b09_SplineToPoly = true; }, "ZelExplodeEntities"},
        {"bind references", [](ZelTheigaConversion& j) { j.m_bBindExternalRefs = true; }, "ZelBindXrefs"},
        {"basic colours", [](ZelTheigaConversion& j) {
             useOptionFile(j, {QStringLiteral("[IDC_TGK35_22]"), QStringLiteral("1")});
         },
         "ZelReduceToBasicColors"},
        // R12 output from the GUI option file asks for the block operations.
        {"R12 from the option file", [](ZelTheigaConversion& j) {
             useOptionFile(j, {QStringLiteral("[2010-g_b12_14]"), QStringLiteral("1")});
         },
         "ZelBlockOperations"},
        {"lineweights to 0", [](ZelTheigaConversion& j) { j.m_bLineWeight0 = true; }, "ZelConvertColors"},
        {"translation", [](ZelTheigaConversion& j) { j.m_bTranslate = true; }, "ZelTranslateTexts"},
        {"watermark", [](ZelTheigaConversion& j) { j.m_b11_Watermark = true; }, "ZelSetWatermark"},
        {"layer table", [](ZelTheigaConversion& j) {
             // One entry goes into each of the three lists, so they stay equally long and index 0
             // of each belongs to the same row.
             j.m_arrLayerOld = {QStringLiteral("A")};
             j.m_arrLayerNew = {QStringLiteral("B")};
             j.m_arrLayerState = {QStringLiteral("*       + *")};
         },
         "ZelApplyLayerTable"},
        // A move by 100 from the GUI option file: the dimensions become blocks first.
        {"move in the option file", [](ZelTheigaConversion& j) {
             useOptionFile(j, {QStringLiteral("[IDC_TGK33_1]"), QStringLiteral("1"),
                               QStringLiteral("[IDC_EBK33_1]"), QStringLiteral("100")});
         },
         "ZelDimensionsToBlocks"},
        {"rules of the option file", [](ZelTheigaConversion& j) {
             useOptionFile(j, {QStringLiteral("[IDC_TGK52_1]"), QStringLiteral("1")});
         },
         "ZelApplyRuleTables"},
        {"rows of the element-property table", [](ZelTheigaConversion& j) {
             // The line "row" is what asks for the rules here. The same list with nothing but a
             // comment line before the "@" asks for none, as the next test shows.
             useOptionFile(j, {QStringLiteral("[IDC_LBK71_LISTA]"), QStringLiteral(";comment"),
                               QStringLiteral("row"), QStringLiteral("@")});
         },
         "ZelApplyRuleTables"},
    };
    // The step table as a build without any step holds it.
    std::vector<ConversionStepRow> unbuilt(conversionStepTable().begin(), conversionStepTable().end());
    // Only the functions are emptied. Names and conditions stay, so a step is still asked for as
    // usual and the run meets a requested row that has nothing to call. The vector is declared
    // outside the loop and so outlives each job that receives it.
    for (ConversionStepRow& row : unbuilt)
        row.function = nullptr;
    for (const Case& c : cases) {
        // Emptied for each case, because the exact count of one message below has to cover this
        // run alone.
        testenv::recorder().clear();
        DriverJob t;
        t.job.setConversionSteps(unbuilt);
        c.set(t.job);
        t.job.RunConversionDriver();
        EXPECT_TRUE(t.job.m_bFailed) << c.name;
        EXPECT_FALSE(QFileInfo::exists(t.outputFolder + QStringLiteral("/Plan.dxf"))) << c.name;
        EXPECT_EQ(readAll(t.job.m_strConvertedList), QString()) << c.name;
        const QStringList shown = testenv::recorder().texts();
        // A fatal check, since the next line reads element 0. It leaves the whole test, so later
        // cases don't run after a wrong count.
        ASSERT_EQ(shown.size(), 1) << c.name;
        EXPECT_EQ(shown[0], QStringLiteral("The conversion step %1 is not available in this version "
                                           "of the program.")
                                .arg(QLatin1StringView(c.step)))
            << c.name;
    }
}

TEST(StepGuard, NothingAskedForSavesAndABuiltStepRuns)
{
    // An option file whose lists are empty and whose rule switches are off asks for no rule.
    {
        testenv::recorder().clear();
        DriverJob t;
        useOptionFile(t.job, {QStringLiteral("[IDC_TGK52_1]"), QStringLiteral("0"),
                              QStringLiteral("[IDC_LBK71_LISTA]"), QStringLiteral(";only a comment"),
                              QStringLiteral("@")});
        t.job.RunConversionDriver();
        EXPECT_FALSE(t.job.m_bFailed);
        EXPECT_TRUE(testenv::recorder().texts().isEmpty());
        EXPECT_TRUE(QFileInfo::exists(t.outputFolder + QStringLiteral("/Plan.dxf")));
    }
    // The row of a built step runs when asked for.
    DriverJob t;
    std::vector<ConversionStepRow> steps(conversionStepTable().begin(), conversionStepTable().end());
    int ran = 0;
    // The row names are compared as text, since comparing the bare pointers would depend on where
    // the literals are stored. Only the function of row "13" is replaced; its condition remains
    // the table's own, so the counter also proves that m_bExplodeBlocks requests this row.
    for (ConversionStepRow& row : steps)
        if (QLatin1StringView(row.row) == QLatin1StringView("13"))
            row.function = [&ran](ZelTheigaConversion&, kit::Database&) { ++ran; };
    t.job.setConversionSteps(steps);
    t.job.m_bExplodeBlocks = true;
    t.job.RunConversionDriver();
    EXPECT_FALSE(t.job.m_bFailed);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(QFileInfo::exists(t.outputFolder + QStringLiteral("/Plan.dxf")));
}

TEST(StepGuard, TheSavedDrawingIsZoomedToItsExtents)
{
    DriverJob t;
    // The input with an active viewport that shows somewhere else.
    QFile file(t.input);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    // The layer table's opening lines serve as the anchor and are put back at the end, so the
    // viewport table lands directly before the layers. Its record has the view centre at 100,100
    // (codes 12 and 22), height 1 (code 40) and aspect ratio 1.5 (code 41), far from the drawing
    // itself.
    text.replace("0\nTABLE\n2\nLAYER\n",
                 "0\nTABLE\n2\nVPORT\n70\n1\n0\nVPORT\n2\n*ACTIVE\n70\n0\n10\n0.0\n20\n0.0\n"
                 "11\n1.0\n21\n1.0\n12\n100.0\n22\n100.0\n40\n1.0\n41\n1.5\n0\nENDTAB\n"
                 "0\nTABLE\n2\nLAYER\n");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    // Closing writes out what is still buffered, so the run below reads the complete text.
    file.close();
    t.job.RunConversionDriver();
    ASSERT_FALSE(t.job.m_bFailed);
    const std::unique_ptr<kit::Database> saved = kit::readDrawing(t.outputFolder + QStringLiteral("/Plan.dxf"));
    ASSERT_TRUE(saved);
    // The record was inserted as *ACTIVE and is looked up as *Active, so the test needs the two
    // spellings to meet.
    auto* active = saved->viewportTable()->getAt(QStringLiteral("*Active")).as<kit::ViewportTableRecord>();
    ASSERT_TRUE(active);
    // Model space: x from 0 to 6, y from 0 to 5.
    EXPECT_DOUBLE_EQ(active->centerPoint().x, 3.0);
    EXPECT_DOUBLE_EQ(active->centerPoint().y, 2.5);
    // At aspect ratio 1.5 the width of 6 needs a height of 6 / 1.5 = 4, while the drawing itself
    // is 5 high. The larger value wins, otherwise the top and bottom would be cut off.
    EXPECT_DOUBLE_EQ(active->height(), 5.0);  // 6 / 1.5 is smaller
}
