// Entity explosion and replacement: nothing switched is a no-op; 3D polylines become flat 2D
// polylines, 2D solids their four sides, multiline texts their texts (long ones only when
// asked, never in dimension blocks, in the multiline text's style), OLE frames go only in
// mode 1, a spline's polyline is taken up by the same pass, 3D faces keep their edges.
#include <gtest/gtest.h>

#include <QDir>

#include "steps/entity_steps.h"
#include "step_support.h"
#include "test_env.h"

namespace {

// Builds the polyline from the top down: flags first, then one sub-entity for each vertex, then
// the sequence end, and only then is the whole appended to the block. Closing adds bit 1 to the
// flag 8, giving 9.
kit::Entity* add3dPolyline(kit::BlockTableRecord* r, const std::vector<kit::Point3d>& points, bool closed)
{
    kit::Database* db = r->database();
    auto* p = db->create<kit::Polyline3d>();
    p->setInt(66, 1, "AcDb3dPolyline");
    p->setPoint(10, {}, "AcDb3dPolyline");
    p->setInt(70, closed ? 9 : 8, "AcDb3dPolyline");
    for (const kit::Point3d& at : points) {
        auto* v = db->create<kit::Vertex3d>();
        v->setPoint(10, at, "AcDb3dPolylineVertex");
        v->setInt(70, 32, "AcDb3dPolylineVertex");
        p->appendSubEntity(v);
    }
    p->setSequenceEnd(db->create<kit::SequenceEnd>());
    r->appendEntity(p);
    return p;
}

// The style name is set to Unused so that the texts made from it can be told from texts given some
// default style.
kit::MText* addMText(kit::BlockTableRecord* r, const QString& contents)
{
    auto* t = kit::newEntity<kit::MText>(r->database());
    t->setDouble(40, 1.0, "AcDbMText");
    t->setContents(contents);
    t->setString(7, QStringLiteral("Unused"), "AcDbMText");
    r->appendEntity(t);
    return t;
}

}  // namespace

TEST(EntityExplosion, NothingSwitchedOnChangesNothing)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    add3dPolyline(db->modelSpace(), {{0, 0, 5}, {1, 0, 5}}, false);
    addMText(db->modelSpace(), QStringLiteral("A"));
    EXPECT_FALSE(ZelExplodeEntities(s.job, *db, 0));
    EXPECT_EQ(liveEntities(db->modelSpace()).size(), 2u);
    // No progress may be sent either when the step has nothing to do.
    EXPECT_TRUE(s.view.positionsSent.isEmpty());
}

TEST(EntityExplosion, KindsBecomeTheirSimplerForms)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* ms = db->modelSpace();
    // Drawn at z = 5 so that flattening shows: its vertices must come out at z = 0.
    kit::Entity* poly3d = add3dPolyline(ms, {{0, 0, 5}, {4, 0, 5}, {4, 3, 5}}, true);
    poly3d->setLayer(QStringLiteral("Walls"));
    // A solid stores its corners row by row, not round the outline: the path round it is 0, 1, 3,
    // 2. Joining them in stored order would draw the diagonals.
    auto* solid = kit::newEntity<kit::Solid>(db.get());
    solid->setPointAt(0, {0, 0, 0});
    solid->setPointAt(1, {10, 0, 0});
    solid->setPointAt(2, {0, 5, 0});
    solid->setPointAt(3, {10, 5, 0});
    ms->appendEntity(solid);
    auto* face = kit::newEntity<kit::Face>(db.get());
    // Unlike the solid, the face has its corners in order round the edge: (0, 0), (1, 0), (1, 1),
    // (0, 1), all at z = 1.
    for (int i = 0; i < 4; ++i)
        face->setPoint(10 + i, {double(i == 1 || i == 2), double(i >= 2), 1}, "AcDbFace");
    ms->appendEntity(face);
    // Degree 1 with two control points needs 2 + 1 + 1 = 4 knots and gives the straight piece from
    // (0, 0, 2) to (3, 4, 2).
    auto* spline = kit::newEntity<kit::Spline>(db.get());
    spline->setInt(70, 8, "AcDbSpline");
    spline->setInt(71, 1, "AcDbSpline");
    spline->setInt(72, 4, "AcDbSpline");
    spline->setInt(73, 2, "AcDbSpline");
    for (double k : {0., 0., 1., 1.})
        spline->groups().appendDouble(40, k);
    spline->groups().appendPoint(10, {0, 0, 2});
    spline->groups().appendPoint(10, {3, 4, 2});
    ms->appendEntity(spline);
    auto* ole = kit::newEntity<kit::Ole2Frame>(db.get());
    ms->appendEntity(ole);
    // With no graphics there is nothing to replace the proxy by, so it must stay, and stay
    // visible, although exploding proxies is switched on.
    auto* proxy = kit::newEntity<kit::ProxyEntity>(db.get());  // without graphics
    ms->appendEntity(proxy);
    s.job.m_b09_3dPolyto2D = s.job.m_b09_SolidToPoly = s.job.m_b09_3DFaceToPoly = s.job.m_bSplineToPoly = true;
    s.job.m_bExplodeProxies = true;
    // Matches the six entities appended to model space above.
    s.job.m_nEntities = 6;
    // The step puts the block's name after this text, with a colon between, as the check on
    // stepTexts shows.
    s.job.SetStepText(QStringLiteral("Conversion Step 6"));
    s.job.m_bUserBreak = true;  // a break of an earlier step does not end this one

    EXPECT_TRUE(ZelExplodeEntities(s.job, *db, 0));
    EXPECT_FALSE(s.job.m_bFailed);
    EXPECT_TRUE(s.view.stepTexts.contains(QStringLiteral("Conversion Step 6: *Model_Space")));
    EXPECT_TRUE(poly3d->isErased());
    EXPECT_TRUE(solid->isErased());
    EXPECT_TRUE(face->isErased());
    EXPECT_TRUE(spline->isErased());
    EXPECT_FALSE(ole->isErased());  // only mode 1 erases OLE frames
    EXPECT_FALSE(proxy->isErased());
    EXPECT_TRUE(proxy->isVisible());
    EXPECT_TRUE(liveOf<kit::Polyline3d>(ms).empty());

    // The 3D polyline and the spline's polyline are flat 2D polylines now.
    const auto polylines = liveOf<kit::Polyline2d>(ms);
    // The spline's polyline is appended while the block is being worked through, so the pass has
    // to reach new entities too. Its last point coming out at z = 0 instead of 2 proves that it
    // was flattened.
    ASSERT_EQ(polylines.size(), 2u);
    EXPECT_TRUE(polylines[0]->isClosed());
    EXPECT_EQ(polylines[0]->layer(), u"Walls");
    const auto points = vertices(polylines[0]);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_TRUE(opsfix::near(points[2], {4, 3, 0}));
    const auto splinePoints = vertices(polylines[1]);
    ASSERT_GE(splinePoints.size(), 2u);
    EXPECT_TRUE(opsfix::near(splinePoints.back(), {3, 4, 0}));

    // The solid's four sides (not its diagonals), then the face's four edges.
    const auto lines = liveOf<kit::Line>(ms);
    ASSERT_EQ(lines.size(), 8u);
    const kit::Point3d sides[4][2] = {{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 5, 0}}, {{10, 5, 0}, {0, 5, 0}},
                                      {{0, 5, 0}, {0, 0, 0}}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(opsfix::near(lines[k]->startPoint(), sides[k][0])) << k;
        EXPECT_TRUE(opsfix::near(lines[k]->endPoint(), sides[k][1])) << k;
    }
    // Face edges keep their height; only the polylines are flattened.
    EXPECT_EQ(lines[4]->startPoint().z, 1.0);

    // Mode 1 erases the OLE frame.
    EXPECT_TRUE(ZelExplodeEntities(s.job, *db, 1));
    EXPECT_TRUE(ole->isErased());

    const QString path = testenv::testDir() + QStringLiteral("/explosion.dxf");
    // The result must also hold as a file: it is saved as DXF and checked with ezdxf, whose report
    // is shown on failure.
    db->save(path, kit::SaveType::DXF, db->version());
    QString report;
    EXPECT_EQ(opsfix::ezdxfCheck(path, &report), 0) << report.toStdString();
}

TEST(EntityExplosion, MultilineTextsLongOnlyOutsideDimensionBlocksInTheirStyle)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* ms = db->modelSpace();
    kit::MText* shortText = addMText(ms, QStringLiteral("short"));
    // Far shorter than the limit, yet exploded: inline formatting is enough even when only long
    // texts are asked for.
    kit::MText* formatted = addMText(ms, QStringLiteral("{\\H2x;big}"));
    // The limit is exclusive: 100 characters stay, 101 are exploded.
    kit::MText* exactly100 = addMText(ms, QString(100, u'a'));
    kit::MText* long101 = addMText(ms, QString(101, u'b'));
    // Its text has 120 characters, the same as the one in block B, so only the kind of block can
    // explain why this one stays.
    kit::BlockTableRecord* dimBlock = kit::createBlockRecord(db.get(), QStringLiteral("*D7"), {}, 1);
    kit::MText* inDimension = addMText(dimBlock, QString(120, u'c'));
    kit::BlockTableRecord* block = kit::createBlockRecord(db.get(), QStringLiteral("B"));
    kit::MText* inBlock = addMText(block, QString(120, u'd'));
    // The second switch merely narrows the first, so both are set.
    s.job.m_bExplodeMTexts = s.job.m_bExplodeLongMTextsOnly = true;

    EXPECT_TRUE(ZelExplodeEntities(s.job, *db, 0));
    EXPECT_FALSE(shortText->isErased());
    EXPECT_TRUE(formatted->isErased());
    EXPECT_FALSE(exactly100->isErased());
    EXPECT_TRUE(long101->isErased());
    EXPECT_FALSE(inDimension->isErased());
    EXPECT_TRUE(inBlock->isErased());
    const auto texts = liveOf<kit::Text>(ms);
    // Without this check the loop over the texts would pass on an empty list.
    ASSERT_FALSE(texts.empty());
    for (const kit::Text* t : texts)
        EXPECT_EQ(t->styleName(), u"Unused");
    EXPECT_FALSE(liveOf<kit::Text>(block).empty());
}
