// The paper-space layouts of a drawing and one layout carried into model space, on a drawing
// ezdxf wrote (data/layouts.dxf, made by data/make_layouts.py), the result checked with ezdxf.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include "kit/ops/layouts.h"
#include "ezdxf_check.h"
#include "ops_fixture.h"
#include "test_env.h"

namespace {

QString fixture() { return testenv::sourceDir() + QStringLiteral("/tests/kit/ops/data/layouts.dxf"); }

// The entities ezdxf reads in a file's model space and paper spaces, as "TYPE@block".
QStringList spaceEntities(const QJsonObject& dump)
{
    QStringList out;
    for (const QJsonValue& v : dump.value("entities").toArray()) {
        const QJsonObject e = v.toObject();
        const QString block = e.value("block").toString();
        if (block.startsWith(u'*') && (block.contains("Model", Qt::CaseInsensitive) ||
                                       block.contains("Paper", Qt::CaseInsensitive)))
            out.append(e.value("type").toString() + u'@' + block);
    }
    out.sort();
    return out;
}

QJsonObject entityOf(const QJsonObject& dump, const QString& type)
{
    for (const QJsonValue& v : dump.value("entities").toArray())
        if (v.toObject().value("type").toString() == type && v.toObject().value("block") == "*Model_Space")
            return v.toObject();
    return {};
}

}  // namespace

TEST(Layouts, PaperLayoutsInTabOrder)
{
    const auto db = kit::Database::readDrawing(fixture());
    QStringList names;
    for (const kit::PaperLayout& l : kit::paperLayouts(*db))
        names.append(l.name);
    EXPECT_EQ(names, (QStringList{"Layout1", "Plan", "Detail 1"}));
}

TEST(Layouts, ALayoutAndWhatItsViewportShowsBecomeTheModelSpace)
{
    const struct {
        const char* layout;
        int paper, model;
        QStringList entities;  // what ezdxf reads in the spaces of the saved drawing
    } cases[] = {
        {"Plan", 2, 3, {"CIRCLE@*Model_Space", "INSERT@*Model_Space", "LINE@*Model_Space",
                         "LWPOLYLINE@*Model_Space", "TEXT@*Model_Space"}},
        {"Detail 1", 1, 0, {"TEXT@*Model_Space"}},
        {"Layout1", 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        const auto db = kit::Database::readDrawing(fixture());
        const kit::LayoutExtraction done = kit::extractLayoutToModel(*db, QString::fromUtf8(c.layout));
        EXPECT_EQ(done.paperEntities, c.paper);
        EXPECT_EQ(done.modelEntities, c.model);
        const QString out = QDir(testenv::testDir()).filePath(QStringLiteral("layout.dxf"));
        db->save(out, kit::SaveType::DXF, db->version());
        QString output;
        ASSERT_EQ(opsfix::ezdxfCheck(out, &output), 0) << output.toStdString();
        QString error;
        const QJsonObject dump = testenv::ezdxfEntities(out, &error);
        ASSERT_FALSE(dump.isEmpty()) << error.toStdString();
        EXPECT_EQ(spaceEntities(dump), c.entities);
        // The tables and blocks the entities use are still there.
        EXPECT_TRUE(dump.value("tables").toObject().value("BLOCK_RECORD").toArray().contains(QJsonValue("MARK")));
    }
}

TEST(Layouts, TheViewportsWindowIsPlacedAtItsScaleInItsFrame)
{
    const auto db = kit::Database::readDrawing(fixture());
    kit::extractLayoutToModel(*db, QStringLiteral("Plan"));
    const QString out = QDir(testenv::testDir()).filePath(QStringLiteral("plan.dxf"));
    db->save(out, kit::SaveType::DXF, db->version());
    const QJsonObject dump = testenv::ezdxfEntities(out);
    // The frame (10 x 7.5 at (20, 15)) shows the model at half scale around (5, 2.5).
    const QJsonObject line = entityOf(dump, "LINE").value("attribs").toObject();
    EXPECT_EQ(line.value("start").toArray(), (QJsonArray{17.5, 13.75, 0.0}));
    EXPECT_EQ(line.value("end").toArray(), (QJsonArray{22.5, 13.75, 0.0}));
    const QJsonObject circle = entityOf(dump, "CIRCLE").value("attribs").toObject();
    EXPECT_EQ(circle.value("center").toArray(), (QJsonArray{20.0, 16.25, 0.0}));
    EXPECT_DOUBLE_EQ(circle.value("radius").toDouble(), 1.0);
    // The paper entities keep their paper coordinates.
    EXPECT_EQ(entityOf(dump, "TEXT").value("attribs").toObject().value("insert").toArray(),
              (QJsonArray{1.0, 1.0, 0.0}));
}

TEST(Layouts, AnUnknownLayoutIsAnError)
{
    const auto db = kit::Database::readDrawing(fixture());
    EXPECT_THROW(kit::extractLayoutToModel(*db, QStringLiteral("Nowhere")), kit::Error);
}
