// The polyline width action of a rule row on a drawing ezdxf wrote with a width per vertex:
// in the saved file ezdxf finds every segment of every polyline at the new width, the
// polyline's own (constant or default) width too.
#include <gtest/gtest.h>

#include "fixture_run.h"

#include <QJsonArray>

TEST(PolylineWidthAction, EverySegmentTakesTheNewWidth)
{
    const QString input = FixtureDrawing("widths.dxf");
    const QString saved = RunFixtureThroughDriver(
        {.input = input, .options = {"[IDC_LBK71_LISTA]", "&plb:>=0\t&plb:0.5", "@"}, .tag = QStringLiteral("width")});
    ASSERT_FALSE(saved.isEmpty());
    struct Kind {
        const char* type;
        const char* ownWidths[2];  // the polyline's own widths in ezdxf's names
        int count;
    };
    const Kind kinds[] = {{"LWPOLYLINE", {"const_width", "const_width"}, 2},
                          {"POLYLINE", {"default_start_width", "default_end_width"}, 1}};
    for (const Kind& k : kinds) {
        int polylines = 0;
        for (const QJsonValue& v : EzdxfEntitiesOf(saved)) {
            const QJsonObject e = v.toObject();
            if (e.value(QStringLiteral("type")).toString() != QLatin1StringView(k.type))
                continue;
            ++polylines;
            const QJsonObject attribs = e.value(QStringLiteral("attribs")).toObject();
            const std::string where = std::string(k.type) + " #" + attribs.value(QStringLiteral("handle")).toString().toStdString();
            for (const char* own : k.ownWidths)
                EXPECT_EQ(attribs.value(QLatin1StringView(own)).toDouble(), 0.5) << where << " " << own;
            const QJsonArray vertices = e.value(QStringLiteral("vertices")).toArray();
            EXPECT_GE(vertices.size(), 3) << where;
            for (const QJsonValue& vertex : vertices) {
                EXPECT_EQ(vertex.toObject().value(QStringLiteral("start_width")).toDouble(), 0.5) << where;
                EXPECT_EQ(vertex.toObject().value(QStringLiteral("end_width")).toDouble(), 0.5) << where;
            }
        }
        EXPECT_EQ(polylines, k.count) << k.type;
    }
}
