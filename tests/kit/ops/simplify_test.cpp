// A drawing simplified down to basic objects, on a drawing ezdxf wrote (data/simplify.dxf, made by
// data/make_simplify.py), the saved result read back with ezdxf.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <cmath>

#include "ezdxf_check.h"
#include "kit/ops/simplify.h"
#include "ops_fixture.h"
#include "test_env.h"

namespace {

QString fixture() { return testenv::sourceDir() + QStringLiteral("/tests/kit/ops/data/simplify.dxf"); }

// Simplifies the fixture, saves it and returns what ezdxf reads in it (after its audit passed).
QJsonObject simplified(const kit::SimplifyOptions& options, kit::SimplifyResult* result = nullptr)
{
    const auto db = kit::Database::readDrawing(fixture());
    const kit::SimplifyResult done = kit::simplifyDrawing(*db, options);
    if (result)
        *result = done;
    const QString out = QDir(testenv::testDir()).filePath(QStringLiteral("simplified.dxf"));
    db->save(out, kit::SaveType::DXF, db->version());
    QString output;
    EXPECT_EQ(opsfix::ezdxfCheck(out, &output), 0) << output.toStdString();
    QString error;
    const QJsonObject dump = testenv::ezdxfEntities(out, &error);
    EXPECT_FALSE(dump.isEmpty()) << error.toStdString();
    return dump;
}

std::vector<QJsonObject> modelEntities(const QJsonObject& dump, const QString& type = QString())
{
    std::vector<QJsonObject> out;
    for (const QJsonValue& v : dump.value("entities").toArray()) {
        const QJsonObject e = v.toObject();
        if (e.value("block").toString() == u"*Model_Space" && (type.isEmpty() || e.value("type").toString() == type))
            out.push_back(e);
    }
    return out;
}

QSet<QString> modelKinds(const QJsonObject& dump)
{
    QSet<QString> kinds;
    for (const QJsonObject& e : modelEntities(dump))
        kinds.insert(e.value("type").toString());
    return kinds;
}

QStringList tableNames(const QJsonObject& dump, const char* table)
{
    QStringList names;
    for (const QJsonValue& v : dump.value("tables").toObject().value(table).toArray())
        names.append(v.toString());
    return names;
}

double at(const QJsonArray& p, int i) { return p.at(i).toDouble(); }

// The entity of the kind whose attribute is that value (within 1e-9 for numbers).
QJsonObject findEntity(const QJsonObject& dump, const QString& type, const QString& attrib, const QJsonValue& value)
{
    for (const QJsonObject& e : modelEntities(dump, type)) {
        const QJsonValue v = e.value("attribs").toObject().value(attrib);
        if (v == value || (v.isDouble() && value.isDouble() && std::fabs(v.toDouble() - value.toDouble()) < 1e-9))
            return e;
    }
    return {};
}

QJsonObject circleAt(const QJsonObject& dump, double x, double y, double r)
{
    for (const QJsonObject& e : modelEntities(dump, "CIRCLE")) {
        const QJsonObject a = e.value("attribs").toObject();
        const QJsonArray c = a.value("center").toArray();
        if (std::fabs(at(c, 0) - x) < 1e-9 && std::fabs(at(c, 1) - y) < 1e-9 &&
            std::fabs(a.value("radius").toDouble() - r) < 1e-9)
            return e;
    }
    return {};
}

}  // namespace

TEST(Simplify, CompositeEntitiesComeApartToBasicObjects)
{
    kit::SimplifyResult result;
    const QJsonObject dump = simplified({}, &result);
    // References (nested too), the dimension, the MTEXT and the pattern hatch are gone; what is
    // left is basic.
    const QSet<QString> basic = {"LINE", "CIRCLE", "ARC", "LWPOLYLINE", "TEXT", "POINT", "SOLID"};
    EXPECT_TRUE(basic.contains(modelKinds(dump))) << QStringList(modelKinds(dump).values()).join(' ').toStdString();
    EXPECT_TRUE(modelEntities(dump, "TEXT").size() >= 3u);  // ABC, the two MTEXT lines, the attribute
    EXPECT_GE(result.exploded, 6);
    EXPECT_EQ(result.kept, 0);
    // The blocks nothing uses any more are gone.
    const QStringList blocks = tableNames(dump, "BLOCK_RECORD");
    EXPECT_FALSE(blocks.contains("OUTER"));
    EXPECT_FALSE(blocks.contains("INNER"));
    EXPECT_FALSE(blocks.contains("*D1"));

    // INNER's circle, at (2, 0) scaled 2 in OUTER, which is at (10, 10) turned by 90 degrees: on
    // the reference's layer (it was on layer "0").
    const QJsonObject circle = circleAt(dump, 10, 12, 2);
    ASSERT_FALSE(circle.isEmpty());
    EXPECT_EQ(circle.value("attribs").toObject().value("layer").toString(), "Walls");
    // INNER's ByBlock line takes the colour of the reference that holds it (ByLayer) and, being
    // on layer "0", the layer the outer reference gives that one.
    bool byBlockLine = false;
    for (const QJsonObject& e : modelEntities(dump, "LINE")) {
        const QJsonArray s = e.value("attribs").toObject().value("start").toArray();
        const QJsonArray t = e.value("attribs").toObject().value("end").toArray();
        if (std::fabs(at(s, 0) - 10) < 1e-9 && std::fabs(at(s, 1) - 12) < 1e-9 && std::fabs(at(t, 0) - 10) < 1e-9 &&
            std::fabs(at(t, 1) - 14) < 1e-9) {
            byBlockLine = true;
            EXPECT_EQ(e.value("attribs").toObject().value("color").toInt(), 256);
            EXPECT_EQ(e.value("attribs").toObject().value("layer").toString(), "Walls");
        }
    }
    EXPECT_TRUE(byBlockLine);
    // The hatch gave its pattern lines, inside its boundary, and not the boundary it does not draw.
    int patternLines = 0;
    for (const QJsonObject& e : modelEntities(dump, "LINE")) {
        const QJsonArray s = e.value("attribs").toObject().value("start").toArray();
        const QJsonArray t = e.value("attribs").toObject().value("end").toArray();
        if (std::min(at(s, 0), at(t, 0)) < 70 - 1e-9 || std::max(at(s, 0), at(t, 0)) > 80 + 1e-9)
            continue;
        ++patternLines;
        EXPECT_GT(std::fabs(at(s, 0) - at(t, 0)), 1e-6);  // ANSI31 runs at 45 degrees
        EXPECT_GT(std::fabs(at(s, 1) - at(t, 1)), 1e-6);
    }
    EXPECT_GT(patternLines, 3);
    // The attribute's value became a TEXT; the dimension's parts are on its layer.
    EXPECT_FALSE(findEntity(dump, "TEXT", "text", "Door").isEmpty());
    EXPECT_FALSE(findEntity(dump, "TEXT", "text", "1000").isEmpty());
    EXPECT_EQ(findEntity(dump, "TEXT", "text", "1000").value("attribs").toObject().value("layer").toString(), "Dims");
}

TEST(Simplify, OptionsTurnTextsArcsDashesAndLayersIntoPlainerForms)
{
    const struct {
        const char* name;
        kit::SimplifyOptions options;
        QStringList absent;  // kinds that must be gone
    } cases[] = {
        {"texts", {.textsToLines = true}, {"TEXT", "MTEXT"}},
        {"arcs", {.arcsToPolylines = true}, {"ARC", "CIRCLE", "ELLIPSE"}},
        {"dashes", {.dashesToPieces = true}, {}},
        {"layers", {.removeLayers = true}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit::SimplifyResult result;
        const QJsonObject dump = simplified(c.options, &result);
        for (const QString& kind : c.absent)
            EXPECT_FALSE(modelKinds(dump).contains(kind)) << kind.toStdString();

        if (c.options.textsToLines) {
            EXPECT_GE(result.textsOutlined, 4);
            // The outlines of "ABC" (height 2.5 at (0, 20)) lie in its box, closed, continuous.
            int inBox = 0;
            for (const QJsonObject& e : modelEntities(dump, "LWPOLYLINE")) {
                const QJsonArray v = e.value("vertices").toArray();
                bool inside = !v.isEmpty();
                for (const QJsonValue& p : v) {
                    const QJsonArray q = p.toObject().value("point").toArray();
                    inside = inside && at(q, 0) > -0.5 && at(q, 0) < 8 && at(q, 1) > 19.5 && at(q, 1) < 22.6;
                }
                if (inside) {
                    ++inBox;
                    EXPECT_EQ(e.value("attribs").toObject().value("flags").toInt() & 1, 1);
                    EXPECT_EQ(e.value("attribs").toObject().value("linetype").toString(), "Continuous");
                }
            }
            EXPECT_GE(inBox, 3);  // at least one contour a letter
        }
        if (c.options.arcsToPolylines) {
            EXPECT_GE(result.arcsFlattened, 4);
            // Every vertex of the arc's polyline lies on the arc, from its start to its end.
            bool found = false;
            for (const QJsonObject& e : modelEntities(dump, "LWPOLYLINE")) {
                const QJsonArray v = e.value("vertices").toArray();
                const QJsonArray first = v.first().toObject().value("point").toArray();
                if (std::fabs(at(first, 0) - 35) > 1e-9 || std::fabs(at(first, 1)) > 1e-9)
                    continue;
                found = true;
                EXPECT_GE(v.size(), 10);
                for (const QJsonValue& p : v) {
                    const QJsonArray q = p.toObject().value("point").toArray();
                    EXPECT_NEAR(std::hypot(at(q, 0) - 30, at(q, 1)), 5.0, 1e-9);
                    EXPECT_EQ(p.toObject().value("bulge").toDouble(), 0.0);
                }
                const QJsonArray last = v.last().toObject().value("point").toArray();
                EXPECT_NEAR(at(last, 0), 30, 1e-9);
                EXPECT_NEAR(at(last, 1), 5, 1e-9);
            }
            EXPECT_TRUE(found);
            for (const QJsonObject& e : modelEntities(dump, "LWPOLYLINE"))
                for (const QJsonValue& p : e.value("vertices").toArray())
                    EXPECT_EQ(p.toObject().value("bulge").toDouble(), 0.0);
        }
        if (c.options.dashesToPieces) {
            // The line on the dashed layer is now dashes on y = -10, each continuous.
            int pieces = 0;
            double drawn = 0;
            for (const QJsonObject& e : modelEntities(dump, "LINE")) {
                const QJsonObject a = e.value("attribs").toObject();
                const QJsonArray s = a.value("start").toArray(), t = a.value("end").toArray();
                if (std::fabs(at(s, 1) + 10) > 1e-9 || std::fabs(at(t, 1) + 10) > 1e-9)
                    continue;
                ++pieces;
                EXPECT_EQ(a.value("linetype").toString(), "Continuous");
                EXPECT_GE(std::min(at(s, 0), at(t, 0)), -1e-9);
                EXPECT_LE(std::max(at(s, 0), at(t, 0)), 50 + 1e-9);
                drawn += std::fabs(at(t, 0) - at(s, 0));
            }
            EXPECT_GT(pieces, 10);
            EXPECT_GT(drawn, 25.0);
            EXPECT_LT(drawn, 50.0);
            // The dashed circle is now arcs of it.
            int arcs = 0;
            for (const QJsonObject& e : modelEntities(dump, "ARC")) {
                const QJsonObject a = e.value("attribs").toObject();
                const QJsonArray centre = a.value("center").toArray();
                if (std::fabs(at(centre, 0) - 40) > 1e-9 || std::fabs(at(centre, 1) - 30) > 1e-9)
                    continue;
                ++arcs;
                EXPECT_NEAR(a.value("radius").toDouble(), 4.0, 1e-9);
                EXPECT_EQ(a.value("linetype").toString(), "Continuous");
            }
            EXPECT_GT(arcs, 4);
            EXPECT_TRUE(circleAt(dump, 40, 30, 4).isEmpty());
            EXPECT_GE(result.dashedSplit, 1);
        }
        if (c.options.removeLayers) {
            for (const QString& layer : tableNames(dump, "LAYER"))
                EXPECT_TRUE(layer == u"0" || layer.compare(u"Defpoints", Qt::CaseInsensitive) == 0) << layer.toStdString();
            for (const QJsonObject& e : modelEntities(dump))
                EXPECT_EQ(e.value("attribs").toObject().value("layer").toString(), "0");
            // Their layers' colours stay theirs; what was on a layer that is off is invisible.
            const QJsonObject arc = findEntity(dump, "ARC", "radius", 5.0);
            EXPECT_EQ(arc.value("attribs").toObject().value("color").toInt(), 1);
            const QJsonObject point = modelEntities(dump, "POINT").empty() ? QJsonObject() : [&] {
                for (const QJsonObject& e : modelEntities(dump, "POINT"))
                    if (at(e.value("attribs").toObject().value("location").toArray(), 0) == 60)
                        return e;
                return QJsonObject();
            }();
            ASSERT_FALSE(point.isEmpty());
            EXPECT_EQ(point.value("attribs").toObject().value("invisible").toInt(), 1);
            EXPECT_EQ(findEntity(dump, "LINE", "linetype", "DASHED").isEmpty(), false);
            EXPECT_GE(result.layersRemoved, 4);
        }
    }
}
