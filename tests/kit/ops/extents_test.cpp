// Geometric extents: values per kind, the sentinel of an empty space, the text width model
// and TrueType measurement.
#include <gtest/gtest.h>

#include <functional>
#include <numbers>

#include "kit/ops/blocks.h"
#include "kit/ops/extents.h"
#include "ops_fixture.h"

using namespace kit;
using namespace opsfix;

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kA = TextMeasurer::kModelAdvance;
}  // namespace

TEST(Extents, PerKind)
{
    struct Case {
        const char* name;
        std::function<Entity*(Database*, BlockTableRecord*)> make;
        Point3d min, max;
    };
    const Case cases[] = {
        {"line", [](Database*, BlockTableRecord* ms) -> Entity* { return addLine(ms, {1, 5, 0}, {-2, 3, 1}); },
         {-2, 3, 0}, {1, 5, 1}},
        {"circle", [](Database*, BlockTableRecord* ms) -> Entity* { return addCircle(ms, {1, 1, 0}, 2); },
         {-1, -1, 0}, {3, 3, 0}},
        {"quarter arc", [](Database*, BlockTableRecord* ms) -> Entity* { return addArc(ms, {0, 0, 0}, 2, kPi / 4, 3 * kPi / 4); },
         {-std::sqrt(2.0), std::sqrt(2.0), 0}, {std::sqrt(2.0), 2, 0}},
        {"text", [](Database*, BlockTableRecord* ms) -> Entity* { return addText(ms, {1, 1, 0}, 2, QStringLiteral("AB%%d")); },
         {1, 1, 0}, {1 + 3 * kA * 2, 3, 0}},
        {"right-aligned text",
         [](Database*, BlockTableRecord* ms) -> Entity* {
             Text* t = addText(ms, {0, 0, 0}, 1, QStringLiteral("ABCD"));
             t->setHorizontalMode(Text::Right);
             t->setAlignmentPoint({10, 0, 0});
             t->setTextString(QStringLiteral("ABCD"));
             return t;
         },
         {10 - 4 * kA, 0, 0}, {10, 1, 0}},
        {"middle-centre mtext",
         [](Database* db, BlockTableRecord* ms) -> Entity* {
             auto* t = newEntity<MText>(db);
             t->setLocation({0, 0, 0});
             t->setDouble(40, 3.0, "AcDbMText");
             t->setInt(71, 5, "AcDbMText");
             t->setContents(QStringLiteral("AB\\PABCD"));
             ms->appendEntity(t);
             return t;
         },
         {-2 * kA * 3, -(3 + 5.0) / 2, 0}, {2 * kA * 3, (3 + 5.0) / 2, 0}},
        {"mtext with a caret line feed",
         [](Database* db, BlockTableRecord* ms) -> Entity* {
             auto* t = newEntity<MText>(db);
             t->setLocation({0, 0, 0});
             t->setDouble(40, 3.0, "AcDbMText");
             t->setInt(71, 5, "AcDbMText");
             t->setContents(QStringLiteral("AB^JA^ "));
             ms->appendEntity(t);
             return t;
         },
         {-1 * kA * 3, -(3 + 5.0) / 2, 0}, {1 * kA * 3, (3 + 5.0) / 2, 0}},
        {"closed polyline with bulge",
         [](Database*, BlockTableRecord* ms) -> Entity* {
             return addPolyline(ms, {{{0, 0}, 0, 0, 0}, {{2, 0}, 0, 0, 1}, {{2, 2}, 0, 0, 0}}, true);
         },
         {0, 0, 0}, {3, 2, 0}},
    };
    for (const Case& c : cases) {
        auto db = emptyDrawing();
        Entity* e = c.make(db.get(), db->modelSpace());
        Extents3d ext;
        ASSERT_TRUE(geometricExtents(e, ext)) << c.name;
        EXPECT_TRUE(near(ext.minPoint, c.min, 1e-9) && near(ext.maxPoint, c.max, 1e-9))
            << c.name << ": (" << ext.minPoint.x << "," << ext.minPoint.y << "," << ext.minPoint.z << ")-("
            << ext.maxPoint.x << "," << ext.maxPoint.y << "," << ext.maxPoint.z << ")";
    }
}

TEST(Extents, EmptySpaceGivesTheSentinelAndHiddenThingsAddNothing)
{
    auto db = emptyDrawing();
    Extents3d ext = geometricExtents(db->modelSpace());
    EXPECT_EQ(ext.minPoint.x, 1e20);
    EXPECT_EQ(ext.maxPoint.x, -1e20);
    EXPECT_FALSE(ext.isValid());
    addLine(db->modelSpace(), {0, 0, 0}, {100, 0, 0})->setVisible(false);
    addLine(db->modelSpace(), {0, 0, 0}, {-100, 0, 0})->erase();
    addText(db->modelSpace(), {50, 50, 0}, 1, QString());
    EXPECT_FALSE(geometricExtents(db->modelSpace()).isValid());
    addCircle(db->modelSpace(), {0, 0, 0}, 1);
    ext = geometricExtents(db->modelSpace());
    EXPECT_TRUE(near(ext.minPoint, {-1, -1, 0}) && near(ext.maxPoint, {1, 1, 0}));
}

TEST(Extents, ReferenceWithAttributesLeavesDefinitionsOut)
{
    auto db = emptyDrawing();
    BlockTableRecord* b = createBlockRecord(db.get(), QStringLiteral("TAGGED"));
    addLine(b, {0, 0, 0}, {1, 0, 0});
    auto* ad = newEntity<AttributeDefinition>(db.get());
    ad->setPosition({0, 50, 0});
    ad->setTextString(QStringLiteral("far away"));
    b->appendEntity(ad);
    auto* ref = newEntity<BlockReference>(db.get());
    ref->setString(2, QStringLiteral("TAGGED"), "AcDbBlockReference");
    ref->setPoint(10, {10, 0, 0}, "AcDbBlockReference");
    ref->setDouble(41, 3.0, "AcDbBlockReference");
    auto* at = newEntity<Attribute>(db.get());
    at->setPosition({10, -2, 0});
    at->setHeight(1.0);
    at->setTextString(QStringLiteral("V"));
    ref->appendSubEntity(at);
    ref->setSequenceEnd(db->create<SequenceEnd>());
    db->modelSpace()->appendEntity(ref);
    Extents3d ext;
    ASSERT_TRUE(geometricExtents(ref, ext));
    EXPECT_TRUE(near(ext.minPoint, {10, -2, 0}) && near(ext.maxPoint, {13, 0, 0}, 1e-12));
    // An invisible attribute adds nothing.
    at->setInvisible(true);
    ASSERT_TRUE(geometricExtents(ref, ext));
    EXPECT_TRUE(near(ext.minPoint, {10, 0, 0}));
}

TEST(Extents, TrueTypeStylesUseFontMetrics)
{
    auto db = emptyDrawing();
    auto* style = db->textStyleTable()->getAt(QStringLiteral("Unused")).as<TextStyleTableRecord>();
    style->setString(3, QStringLiteral("DejaVuSans.ttf"), "AcDbTextStyleTableRecord");
    TextMeasurer m;
    const double model = m.width(QStringLiteral("iiii"), nullptr, 1.0, 1.0);
    EXPECT_DOUBLE_EQ(model, 4 * TextMeasurer::kModelAdvance);
    const double ttf = m.width(QStringLiteral("iiii"), style, 1.0, 1.0);
    const double wide = m.width(QStringLiteral("WWWW"), style, 1.0, 1.0);
    if (ttf == model)
        GTEST_SKIP() << "DejaVu Sans is not installed";
    EXPECT_GT(wide, 2 * ttf);  // proportional glyphs
    EXPECT_NEAR(m.width(QStringLiteral("WWWW"), style, 2.0, 0.5), wide, 1e-9);
}
