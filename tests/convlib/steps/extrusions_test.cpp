// Extrusion directions: a circle seen from below is turned up in its place, tilted circles and
// arcs become flat 2D polylines along their projection, paper space and blocks stay.
#include <gtest/gtest.h>

#include <numbers>

#include "kit/ops/extents.h"
#include "steps/entity_steps.h"
#include "step_support.h"
#include "test_env.h"

TEST(Extrusions, CirclesFromBelowTurnUpAndTiltedCurvesBecomeFlatPolylines)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* ms = db->modelSpace();
    kit::Circle* below = opsfix::addCircle(ms, {3, 4, 0}, 1);
    below->setNormal({0, 0, -1});
    kit::Arc* arcBelow = opsfix::addArc(ms, {3, 4, 0}, 2, 0, std::numbers::pi / 2);
    arcBelow->setNormal({0, 0, -1});
    arcBelow->setLayer(QStringLiteral("Walls"));
    kit::Circle* edgeOn = opsfix::addCircle(ms, {0, 5, 7}, 2);  // centre in its own plane
    edgeOn->setNormal({1, 0, 0});
    kit::Circle* flat = opsfix::addCircle(ms, {0, 0, 0}, 1);
    kit::Circle* paper = opsfix::addCircle(db->paperSpace(), {0, 0, 0}, 1);
    paper->setNormal({1, 0, 0});
    kit::BlockTableRecord* b = kit::createBlockRecord(db.get(), QStringLiteral("B"));
    opsfix::addCircle(b, {0, 0, 0}, 1)->setNormal({0, 0, -1});

    ZelConvertExtrusions(s.job, *db);
    EXPECT_FALSE(s.job.m_bFailed);
    EXPECT_EQ(s.view.stepTexts.last(), u"Conversion of Extrusion");

    // Turned up, the circle stays where it was seen: the X of its own plane ran the other way.
    EXPECT_FALSE(below->isErased());
    EXPECT_TRUE(opsfix::near(below->normal(), {0, 0, 1}));
    EXPECT_TRUE(opsfix::near(below->center(), {-3, 4, 0}));
    EXPECT_FALSE(flat->isErased());
    EXPECT_TRUE(arcBelow->isErased());
    EXPECT_TRUE(edgeOn->isErased());

    const auto polylines = liveOf<kit::Polyline2d>(ms);
    ASSERT_EQ(polylines.size(), 2u);
    // The arc seen from below: a quarter from (-5, 4) to (-3, 6), on its layer.
    const auto arcPoints = vertices(polylines[0]);
    EXPECT_EQ(polylines[0]->layer(), u"Walls");
    ASSERT_GT(arcPoints.size(), 200u);
    EXPECT_TRUE(opsfix::near(arcPoints.front(), {-5, 4, 0}, 1e-9));
    EXPECT_TRUE(opsfix::near(arcPoints.back(), {-3, 6, 0}, 1e-9));
    // The circle seen edge-on (world centre (7, 0, 5)): a line through (7, 0) along Y, 4 long.
    const auto circlePoints = vertices(polylines[1]);
    ASSERT_EQ(circlePoints.size(), 1000u);
    double low = 1e9, high = -1e9;
    for (const kit::Point3d& p : circlePoints) {
        EXPECT_NEAR(p.x, 7, 1e-9);
        EXPECT_EQ(p.z, 0.0);
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    EXPECT_NEAR(low, -2, 1e-4);  // the grid's resolution
    EXPECT_NEAR(high, 2, 1e-4);

    // Paper space and block definitions are not touched.
    EXPECT_TRUE(opsfix::near(paper->normal(), {1, 0, 0}));
    EXPECT_TRUE(opsfix::near(liveOf<kit::Circle>(b)[0]->normal(), {0, 0, -1}));

    // The polylines are clean DXF.
    const QString path = testenv::testDir() + QStringLiteral("/extrusions.dxf");
    db->save(path, kit::SaveType::DXF, db->version());
    QString report;
    EXPECT_EQ(opsfix::ezdxfCheck(path, &report), 0) << report.toStdString();
}
