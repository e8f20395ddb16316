// The prototype merge on small drawings: what each switch adds or writes over, layers the
// prototype does not use, and the merged work file.
#include <gtest/gtest.h>

#include "operations/prototype_merge.h"
#include "operations/text_style_records.h"
#include "step_support.h"
#include "test_env.h"

#include <QFile>

namespace {

// Two small drawings, a prototype and a target, are built in memory, written as DXF copies into
// the test folder and merged by path; the result is then read back from disk, so the tests check
// what really reached the file. The constructor makes the prototype differ from the target in
// linetype scale, layers, linetypes and text styles, while the target stays as the shared helper
// creates it. A test sets its switches on s.job first and then calls run().
struct Merge {
    StepJob s;
    QString work = testenv::testDir() + u'/';
    std::unique_ptr<kit::Database> prototype = opsfix::emptyDrawing();
    std::unique_ptr<kit::Database> drawing = opsfix::emptyDrawing();

    Merge()
    {
        prototype->header().setDouble(QStringLiteral("$LTSCALE"), 25.0);
        // The prototype's "Walls" is red and used; "Axes" is new and used, "Idle" is not used.
        auto* walls = prototype->layerTable()->getAt(QStringLiteral("Walls")).as<kit::LayerTableRecord>();
        walls->setColor(kit::Color::fromIndex(1));
        walls->setString(6, QStringLiteral("DASHED"), "AcDbLayerTableRecord");
        // A layer counts as used through an entity on it. This line and the one on "Axes" do that,
        // and "Idle" gets none.
        opsfix::addLine(prototype->modelSpace(), {0, 0, 0}, {1, 0, 0})->setLayer(QStringLiteral("Walls"));
        kit::LayerTableRecord* axes = opsfix::addLayer(prototype.get(), QStringLiteral("Axes"));
        axes->setString(6, QStringLiteral("CENTER"), "AcDbLayerTableRecord");
        axes->setColor(kit::Color::fromIndex(4));
        opsfix::addLine(prototype->modelSpace(), {0, 0, 0}, {1, 0, 0})->setLayer(QStringLiteral("Axes"));
        opsfix::addLayer(prototype.get(), QStringLiteral("Idle"));
        auto* center = prototype->create<kit::LinetypeTableRecord>();
        center->setName(QStringLiteral("CENTER"));
        center->setInt(70, 0, "AcDbLinetypeTableRecord");
        center->setString(3, QStringLiteral("Center ____ _ ____"), "AcDbLinetypeTableRecord");
        center->setInt(72, 65, "AcDbLinetypeTableRecord");
        center->setInt(73, 2, "AcDbLinetypeTableRecord");
        // Group 40 is the total pattern length, and 73 above announces two elements. They are the
        // dash of 1.5 and the gap of 0.5 in the two 49 groups, which add up to 2.0.
        center->setDouble(40, 2.0, "AcDbLinetypeTableRecord");
        center->setDouble(49, 1.5, "AcDbLinetypeTableRecord");
        prototype->linetypeTable()->add(center);
        // Group 49 repeats once for each element, so the second value is appended to the record
        // and does not replace the first.
        center->groups().appendDouble(49, -0.5);
        kit::TextStyleTableRecord* title = NewTextStyle(*prototype, QStringLiteral("Title"));
        SetTextStyleFontFile(title, QStringLiteral("ARIAL.TTF"));
        TrueTypeDescription tt;
        tt.typeface = QStringLiteral("Arial");
        SetTrueTypeDescription(title, tt);
        prototype->textStyleTable()->add(title);
        auto* standard = prototype->textStyleTable()->getAt(QStringLiteral("STANDARD")).as<kit::TextStyleTableRecord>();
        // The prototype's STANDARD gets a shape font file and no TrueType description, so
        // overwriting it can be told from the "Title" style, which has both.
        SetTextStyleFontFile(standard, QStringLiteral("romans.shx"));
    }

    std::unique_ptr<kit::Database> run()
    {
        prototype->save(work + QStringLiteral("proto.dxf"), kit::SaveType::DXF, kit::Version::AC1027);
        drawing->save(work + QStringLiteral("input.dxf"), kit::SaveType::DXF, kit::Version::AC1027);
        const QString merged = ZelMergePrototype(s.job, work + QStringLiteral("input.dxf"),
                                                 work + QStringLiteral("proto.dxf"), work);
        // The merged file has a fixed name in the work folder. A failed expectation here does not
        // stop the helper, so the callers check the returned pointer before they use it.
        EXPECT_EQ(merged, work + QStringLiteral("ZelTemp-drawing-with-proto.dwg"));
        EXPECT_FALSE(s.job.m_bFailed);
        return kit::readDrawing(merged);
    }
};

// The result is null when the table has no such layer; the tests rely on this to show that a layer
// was not added.
kit::LayerTableRecord* layer(kit::Database& db, const char* name)
{
    return db.layerTable()->getAt(QString::fromLatin1(name)).as<kit::LayerTableRecord>();
}

}  // namespace

TEST(PrototypeMerge, WithoutSwitchesOnlyTheLinetypeScaleChanges)
{
    Merge m;
    auto merged = m.run();
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->header().getDouble(QStringLiteral("$LTSCALE")), 25.0);
    EXPECT_EQ(merged->version(), kit::Version::AC1027);
    // The target's own colour is 7 and the prototype's is 1, so 7 shows that the layer was left
    // alone.
    EXPECT_EQ(layer(*merged, "Walls")->color().colorIndex(), 7);
    EXPECT_EQ(layer(*merged, "Axes"), nullptr);
    EXPECT_FALSE(merged->linetypeTable()->has(QStringLiteral("CENTER")));
    EXPECT_FALSE(merged->textStyleTable()->has(QStringLiteral("Title")));
}

TEST(PrototypeMerge, AddingLayersBringsTheirLinetypesButNotUnusedLayers)
{
    Merge m;
    m.s.job.m_bTGK21_21 = true;
    auto merged = m.run();
    ASSERT_TRUE(merged);
    ASSERT_NE(layer(*merged, "Axes"), nullptr);
    // The linetype comes along with the layer: the target had no CENTER, and without it the new
    // layer would name a missing record.
    EXPECT_EQ(layer(*merged, "Axes")->linetypeName(), u"CENTER");
    EXPECT_EQ(layer(*merged, "Axes")->color().colorIndex(), 4);
    EXPECT_EQ(layer(*merged, "Idle"), nullptr);
    EXPECT_EQ(layer(*merged, "Walls")->color().colorIndex(), 7);  // existing layers stay
    auto* center = merged->linetypeTable()->getAt(QStringLiteral("CENTER")).as<kit::LinetypeTableRecord>();
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(center->comments(), u"Center ____ _ ____");
    EXPECT_EQ(center->patternLength(), 2.0);
}

TEST(PrototypeMerge, OverwritingLayersAndStyles)
{
    Merge m;
    // The three switches are on together, so the results below belong to the combination and not
    // to a single one.
    m.s.job.m_bTGK21_22 = true;
    m.s.job.m_bTGK21_42 = true;
    m.s.job.m_bTGK21_41 = true;
    auto merged = m.run();
    ASSERT_TRUE(merged);
    EXPECT_EQ(layer(*merged, "Walls")->color().colorIndex(), 1);
    EXPECT_EQ(layer(*merged, "Walls")->linetypeName(), u"DASHED");
    EXPECT_EQ(layer(*merged, "Axes"), nullptr);  // overwriting adds no layer
    EXPECT_TRUE(merged->linetypeTable()->has(QStringLiteral("CENTER")));  // but missing linetypes
    auto* title = merged->textStyleTable()->getAt(QStringLiteral("Title")).as<kit::TextStyleTableRecord>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->typeface(), u"Arial");
    auto* standard = merged->textStyleTable()->getAt(QStringLiteral("STANDARD")).as<kit::TextStyleTableRecord>();
    EXPECT_EQ(standard->fileName(), u"romans.shx");
    // The style must be overwritten as a whole: the shape font comes in and no typeface may remain
    // beside it.
    EXPECT_TRUE(standard->typeface().isEmpty());
}

TEST(PrototypeMerge, AMissingCopyGivesNoPath)
{
    StepJob s;
    const QString work = testenv::testDir() + u'/';
    // Neither input exists. Both an empty path and the failed flag are accepted as the sign of
    // failure, but no merged file may appear in either case.
    EXPECT_TRUE(ZelMergePrototype(s.job, work + QStringLiteral("none.dxf"), work + QStringLiteral("none2.dxf"), work)
                    .isEmpty() ||
                s.job.m_bFailed);
    EXPECT_FALSE(QFile::exists(work + QStringLiteral("ZelTemp-drawing-with-proto.dwg")));
}
