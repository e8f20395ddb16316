// transformBy: every kind keeps its shape under translation, uniform and unequal scaling and
// rotation (checked through the extents, which such matrices map exactly), plus the values
// of texts, circles and references.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "kit/ops/blocks.h"
#include "kit/ops/extents.h"
#include "kit/ops/transform.h"
#include "ops_fixture.h"

using namespace kit;
using namespace opsfix;

namespace {

constexpr double kPi = std::numbers::pi;

Extents3d mapped(const Extents3d& e, const Matrix3d& m)
{
    Extents3d out;
    for (int i = 0; i < 8; ++i)
        out.addPoint(m.apply({(i & 1) ? e.maxPoint.x : e.minPoint.x, (i & 2) ? e.maxPoint.y : e.minPoint.y,
                              (i & 4) ? e.maxPoint.z : e.minPoint.z}));
    return out;
}

struct Kind {
    const char* name;
    std::function<Entity*(Database*, BlockTableRecord*)> make;
    // Unequal scaling cannot be held exactly by bulges, MTEXT (no width factor) and rotated
    // references (a shear).
    bool unequalExact = true;
};

Entity* makeInsertWithBlock(Database* db, BlockTableRecord* ms)
{
    BlockTableRecord* b = db->blockRecord(QStringLiteral("PART"));
    if (!b) {
        b = createBlockRecord(db, QStringLiteral("PART"), {1, 1, 0});
        addCircle(b, {2, 1, 0}, 1);
        addLine(b, {1, 1, 0}, {4, 3, 0});
        addArc(b, {1, 1, 0}, 2, 0, kPi / 2);
    }
    return addInsert(ms, QStringLiteral("PART"), {10, 5, 0}, {2, 1.5, 1}, kPi / 6);
}

const Kind kKinds[] = {
    {"line", [](Database*, BlockTableRecord* ms) -> Entity* { return addLine(ms, {1, 2, 0}, {4, 6, 1}); }},
    {"circle", [](Database*, BlockTableRecord* ms) -> Entity* { return addCircle(ms, {3, 4, 0}, 2); }},
    {"arc", [](Database*, BlockTableRecord* ms) -> Entity* { return addArc(ms, {3, 4, 0}, 2, 0.3, 2.2); }},
    {"ellipse",
     [](Database* db, BlockTableRecord* ms) -> Entity* {
         auto* e = db->create<Ellipse>();
         e->setPoint(10, {1, 1, 0}, "AcDbEllipse");
         e->setPoint(11, {3, 1, 0}, "AcDbEllipse");
         e->setPoint(210, {0, 0, 1}, "AcDbEllipse");
         e->setDouble(40, 0.5, "AcDbEllipse");
         e->setDouble(41, 0.2, "AcDbEllipse");
         e->setDouble(42, 4.0, "AcDbEllipse");
         ms->appendEntity(e);
         return e;
     }},
    {"bulged lwpolyline",
     [](Database*, BlockTableRecord* ms) -> Entity* {
         return addPolyline(ms, {{{0, 0}, 0, 0, 1.0}, {{4, 0}, 0, 0, 0}, {{4, 3}, 0, 0, -0.4}}, true);
     },
     false},
    {"text", [](Database*, BlockTableRecord* ms) -> Entity* { return addText(ms, {2, 3, 0}, 2.5, QStringLiteral("ABC"), 0.4); }},
    {"centred text",
     [](Database*, BlockTableRecord* ms) -> Entity* {
         Text* t = addText(ms, {0, 0, 0}, 1.0, QStringLiteral("Middle"));
         t->setHorizontalMode(Text::Center);
         t->setAlignmentPoint({5, 5, 0});
         return t;
     }},
    {"mtext",
     [](Database* db, BlockTableRecord* ms) -> Entity* {
         auto* t = newEntity<MText>(db);
         t->setLocation({1, 8, 0});
         t->setDouble(40, 2.0, "AcDbMText");
         t->setInt(71, 5, "AcDbMText");
         t->setContents(QStringLiteral("One\\PTwo lines"));
         ms->appendEntity(t);
         return t;
     },
     false},
    {"solid",
     [](Database* db, BlockTableRecord* ms) -> Entity* {
         auto* s = newEntity<Solid>(db);
         s->setPointAt(0, {0, 0, 0});
         s->setPointAt(1, {2, 0, 0});
         s->setPointAt(2, {0, 1, 0});
         s->setPointAt(3, {2, 3, 0});
         ms->appendEntity(s);
         return s;
     }},
    {"spline",
     [](Database* db, BlockTableRecord* ms) -> Entity* {
         auto* s = newEntity<Spline>(db);
         s->setInt(70, 8, "AcDbSpline");
         s->setInt(71, 3, "AcDbSpline");
         TagList& t = s->groups();
         for (double k : {0., 0., 0., 0., 1., 1., 1., 1.})
             t.appendDouble(40, k);
         for (Point3d p : {Point3d{0, 0, 0}, Point3d{1, 3, 0}, Point3d{3, 3, 0}, Point3d{4, 0, 0}})
             t.appendPoint(10, p);
         ms->appendEntity(s);
         return s;
     }},
    {"hatch",
     [](Database* db, BlockTableRecord* ms) -> Entity* {
         auto* h = newEntity<Hatch>(db);
         Hatch::Loop outer;
         outer.flags = 2 | 1;
         outer.vertices = {{{0, 0}, 0, 0, 0.5}, {{6, 0}, 0, 0, 0}, {{6, 4}, 0, 0, 0}, {{0, 4}, 0, 0, 0}};
         h->appendLoop(outer);
         Hatch::Loop hole;
         hole.flags = 0;
         Hatch::Edge arc;
         arc.type = Hatch::Edge::CircularArc;
         arc.center = {3, 2};
         arc.radius = 1;
         arc.startAngle = 0;
         arc.endAngle = 2 * kPi;
         hole.edges = {arc};
         h->appendLoop(hole);
         ms->appendEntity(h);
         return h;
     },
     false},
    {"dimension",
     [](Database* db, BlockTableRecord* ms) -> Entity* {
         BlockTableRecord* b = createBlockRecord(db, QStringLiteral("*D1"), {}, 1);
         addLine(b, {0, 0, 0}, {5, 0, 0});
         addCircle(b, {5, 1, 0}, 0.5);
         auto* dim = newEntity<RotatedDimension>(db);
         dim->setString(2, QStringLiteral("*D1"), "AcDbDimension");
         dim->setPoint(10, {5, 0, 0}, "AcDbDimension");
         ms->appendEntity(dim);
         return dim;
     }},
    {"leader",
     [](Database* db, BlockTableRecord* ms) -> Entity* {
         auto* l = newEntity<Leader>(db);
         for (Point3d p : {Point3d{0, 0, 0}, Point3d{2, 3, 0}, Point3d{5, 3, 0}})
             l->groups().appendPoint(10, p);
         ms->appendEntity(l);
         return l;
     }},
    {"3dface",
     [](Database* db, BlockTableRecord* ms) -> Entity* {
         auto* f = newEntity<Face>(db);
         const Point3d c[4] = {{0, 0, 0}, {3, 0, 1}, {3, 2, 2}, {0, 2, 0}};
         for (int i = 0; i < 4; ++i)
             f->setPoint(10 + i, c[i], "AcDbFace");
         ms->appendEntity(f);
         return f;
     }},
    {"nested insert", makeInsertWithBlock, false},
    {"unrotated insert",
     [](Database* db, BlockTableRecord* ms) -> Entity* {
         auto* r = static_cast<BlockReference*>(makeInsertWithBlock(db, ms));
         r->setDouble(50, 0.0, "AcDbBlockReference");
         return r;
     }},
};

struct Mat {
    const char* name;
    Matrix3d m;
    bool unequal = false;
};

const Mat kMats[] = {
    {"translation", Matrix3d::translation({5, -3, 2})},
    {"uniform scale", Matrix3d::scaling(2.5, {1, 1, 0})},
    {"unequal scale", Matrix3d::scaling(2, 0.5, 1), true},
    {"rotation 90", Matrix3d::rotation(kPi / 2, {0, 0, 1}, {1, 2, 0})},
};

}  // namespace

TEST(Transform, EveryKindMapsItsExtents)
{
    for (const Kind& k : kKinds) {
        for (const Mat& mat : kMats) {
            if (mat.unequal && !k.unequalExact)
                continue;
            auto db = emptyDrawing();
            BlockTableRecord* ms = db->modelSpace();
            Entity* e = k.make(db.get(), ms);
            Extents3d before;
            ASSERT_TRUE(geometricExtents(e, before)) << k.name;
            Entity* repl = nullptr;
            const OpStatus s = transformBy(e, mat.m, &repl);
            ASSERT_NE(s, OpStatus::NotApplicable) << k.name;
            Extents3d after;
            ASSERT_TRUE(geometricExtents(repl ? repl : e, after)) << k.name;
            const Extents3d want = mapped(before, mat.m);
            EXPECT_TRUE(near(after.minPoint, want.minPoint, 1e-6) && near(after.maxPoint, want.maxPoint, 1e-6))
                << k.name << " / " << mat.name << ": got (" << after.minPoint.x << "," << after.minPoint.y << ")-("
                << after.maxPoint.x << "," << after.maxPoint.y << ") want (" << want.minPoint.x << ","
                << want.minPoint.y << ")-(" << want.maxPoint.x << "," << want.maxPoint.y << ")";
        }
    }
}

TEST(Transform, TextHeightRotationAndWidth)
{
    auto db = emptyDrawing();
    Text* t = addText(db->modelSpace(), {1, 0, 0}, 2.0, QStringLiteral("X"));
    transformBy(t, Matrix3d::rotation(kPi / 6) * Matrix3d::scaling(3));
    EXPECT_NEAR(t->height(), 6.0, 1e-9);
    EXPECT_NEAR(t->rotation(), kPi / 6, 1e-9);
    EXPECT_NEAR(t->widthFactor(), 1.0, 1e-9);
    EXPECT_TRUE(near(t->position(), {3 * std::cos(kPi / 6), 3 * std::sin(kPi / 6), 0}));
    transformBy(t, Matrix3d::scaling(1, 2, 1) * Matrix3d::rotation(-kPi / 6));
    EXPECT_NEAR(t->height(), 12.0, 1e-9);
    EXPECT_NEAR(t->widthFactor(), 0.5, 1e-9);
    EXPECT_NEAR(t->rotation(), 0.0, 1e-9);
}

TEST(Transform, CircleBecomesEllipseUnderUnequalScale)
{
    auto db = emptyDrawing();
    Circle* c = addCircle(db->modelSpace(), {1, 1, 0}, 2);
    Entity* repl = nullptr;
    EXPECT_EQ(transformBy(c, Matrix3d::scaling(3, 1, 1), &repl), OpStatus::Replaced);
    auto* el = cast<Ellipse>(repl);
    ASSERT_NE(el, nullptr);
    EXPECT_TRUE(c->isErased());
    EXPECT_EQ(el->ownerId().object(), db->modelSpace());
    EXPECT_TRUE(near(el->center(), {3, 1, 0}));
    EXPECT_NEAR(length(el->majorAxis()), 6.0, 1e-9);
    EXPECT_NEAR(el->radiusRatio(), 1.0 / 3.0, 1e-9);
    // A uniform scale keeps it a circle.
    Circle* c2 = addCircle(db->modelSpace(), {0, 0, 0}, 1);
    EXPECT_EQ(transformBy(c2, Matrix3d::scaling(2)), OpStatus::Ok);
    EXPECT_NEAR(c2->radius(), 2.0, 1e-12);
}

TEST(Transform, ReferenceScaleRotationAndMirror)
{
    auto db = emptyDrawing();
    createBlockRecord(db.get(), QStringLiteral("B"));
    BlockReference* r = addInsert(db->modelSpace(), QStringLiteral("B"), {1, 0, 0}, {2, 2, 2}, 0);
    transformBy(r, Matrix3d::rotation(kPi / 2) * Matrix3d::scaling(0.5));
    EXPECT_TRUE(near(r->position(), {0, 0.5, 0}));
    EXPECT_TRUE(near(r->scaleFactors(), {1, 1, 1}));
    EXPECT_NEAR(r->rotation(), kPi / 2, 1e-9);
    transformBy(r, Matrix3d::mirroring({0, 0, 0}, {1, 0, 0}));
    const Matrix3d placed = Matrix3d::planeToWorld(r->normal()) * Matrix3d::translation(r->position())
        * Matrix3d::rotation(r->rotation())
        * Matrix3d::scaling(r->scaleFactors().x, r->scaleFactors().y, r->scaleFactors().z);
    EXPECT_TRUE(near(placed.apply({1, 0, 0}), {0, 1.5, 0}, 1e-9));  // (0,1)+(0,0.5) mirrored keeps x 0
    EXPECT_TRUE(near(placed.apply({0, 1, 0}), {1, 0.5, 0}, 1e-9));
}

TEST(Transform, AcisKindsAreNotApplicable)
{
    auto db = emptyDrawing();
    auto* s = db->create<Solid3d>();
    db->modelSpace()->appendEntity(s);
    const TagList before = s->groups();
    EXPECT_EQ(transformBy(s, Matrix3d::translation({1, 0, 0})), OpStatus::NotApplicable);
    EXPECT_TRUE(s->groups() == before);
}

TEST(TransformViewportView, TheViewFollowsTheModelSoTheSameGeometryStaysInTheFrameCentre)
{
    auto db = emptyDrawing();
    auto* vp = newEntity<Viewport>(db.get());
    vp->setPoint(10, {5, 5, 0}, "AcDbViewport");
    vp->setDouble(40, 8.0, "AcDbViewport");
    vp->setDouble(41, 6.0, "AcDbViewport");
    vp->setPoint(12, {10, 0, 0}, "AcDbViewport", false);
    vp->setPoint(16, {0, 0, 1}, "AcDbViewport");
    vp->setPoint(17, {0, 0, 0}, "AcDbViewport");
    vp->setDouble(45, 5.0, "AcDbViewport");
    db->paperSpace()->appendEntity(vp);
    // Rotate 90 degrees, move by (1, 2), scale by 2: the model point (10, 0) at the view's
    // centre goes to (2, 24).
    const Matrix3d m = Matrix3d::scaling(2.0) * Matrix3d::translation({1, 2, 0}) * Matrix3d::rotation(kPi / 2);
    transformViewportView(vp, m);
    const Point3d target = vp->getPoint(17, {}, "AcDbViewport");
    const Point2d centre = vp->viewCenter();
    EXPECT_TRUE(near({target.x + centre.x, target.y + centre.y, 0}, m.apply({10, 0, 0}), 1e-9));
    EXPECT_TRUE(near(target, {2, 4, 0}, 1e-9));
    EXPECT_NEAR(vp->viewHeight(), 10.0, 1e-12);
    EXPECT_TRUE(near(vp->getPoint(16, {}, "AcDbViewport"), {0, 0, 1}, 1e-12));
    // The frame is transformBy's: untouched here.
    EXPECT_TRUE(near(vp->centerPoint(), {5, 5, 0}));
    EXPECT_NEAR(vp->width(), 8.0, 1e-12);
}
