// The Z-to-zero step and the flattening with rebuilt polylines on a drawing ezdxf wrote with
// every kind the step flattens off the XY plane: in the file the kit saves (DXF, and DWG read
// through LibreDWG), ezdxf finds no point with a Z, no thickness and no elevation.
#include <gtest/gtest.h>

#include "fixture_run.h"

#include <QJsonArray>
#include <QSet>

#include <cmath>

namespace {

struct Flattening {
    const char* name;
    std::function<void(ZelTheigaConversion&)> switches;
    // The kinds found in the saved file: the rebuilding variant explodes polylines and joins
    // lines and arcs again, so only the plain step keeps every kind of the drawing.
    bool keepsKinds;
    bool dwg = false;  // saved as DWG and read through LibreDWG
};

const Flattening kFlattenings[] = {
    {"z-to-zero", [](ZelTheigaConversion& j) { j.m_b04_z0 = true; }, true},
    {"flatten-rebuild-polylines", [](ZelTheigaConversion& j) { j.m_b04_xy0 = true; }, false},
    {"z-to-zero-dwg", [](ZelTheigaConversion& j) { j.m_b04_z0 = true; }, true, true},
};

// The kinds the drawing holds off the plane (attributes and 3D polylines among them).
const char* const kKinds[] = {"LINE", "POINT",  "CIRCLE",     "ARC",      "MTEXT",  "TEXT",   "ATTDEF",
                              "ATTRIB", "ELLIPSE", "HATCH",   "DIMENSION", "SOLID", "XLINE",  "RAY",
                              "LWPOLYLINE", "POLYLINE", "INSERT", "TRACE", "SPLINE"};

class FlatDrawing : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(FlatDrawing, NoKindKeepsAZInTheSavedFile)
{
    const Flattening& f = kFlattenings[GetParam()];
    const QString input = FixtureDrawing("z_kinds.dxf");
    // The fixture really is off the plane.
    int raised = 0;
    for (const QJsonValue& v : EzdxfEntitiesOf(input))
        for (const QJsonValue& p : v.toObject().value(QStringLiteral("points")).toArray())
            raised += p.toArray().at(2).toDouble() != 0.0;
    ASSERT_GT(raised, 30);

    const QString saved = RunFixtureThroughDriver(
        {.input = input, .switches = f.switches, .tag = QString::fromLatin1(f.name), .dwg = f.dwg});
    ASSERT_FALSE(saved.isEmpty());
    QSet<QString> kinds;
    const QJsonArray entities = EzdxfEntitiesOf(saved);
    EXPECT_GT(entities.size(), 20) << f.name;
    for (const QJsonValue& v : entities) {
        const QJsonObject e = v.toObject();
        const QString kind = e.value(QStringLiteral("type")).toString();
        kinds.insert(kind);
        const QJsonObject attribs = e.value(QStringLiteral("attribs")).toObject();
        const std::string where = std::string(f.name) + " " + kind.toStdString() + " #" +
                                  attribs.value(QStringLiteral("handle")).toString().toStdString();
        for (const QJsonValue& p : e.value(QStringLiteral("points")).toArray())
            EXPECT_EQ(p.toArray().at(2).toDouble(), 0.0) << where;
        EXPECT_EQ(attribs.value(QStringLiteral("thickness")).toDouble(), 0.0) << where;
        // A LWPOLYLINE's elevation is a number, a HATCH's a point.
        const QJsonValue elevation = attribs.value(QStringLiteral("elevation"));
        EXPECT_EQ(elevation.isArray() ? elevation.toArray().at(2).toDouble() : elevation.toDouble(), 0.0) << where;
    }
    if (f.keepsKinds)
        for (const char* kind : kKinds)
            EXPECT_TRUE(kinds.contains(QString::fromLatin1(kind))) << f.name << " lost every " << kind;
}

INSTANTIATE_TEST_SUITE_P(Flattenings, FlatDrawing, ::testing::Range(0, int(std::size(kFlattenings))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name = kFlattenings[info.param].name;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });
