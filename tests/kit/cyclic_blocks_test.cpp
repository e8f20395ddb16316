// Blocks that contain themselves (a reference to the block itself, A -> B -> A) in a drawing
// ezdxf made: the kit finds them, the walks that follow references (extents, rendering) end and
// report each such block once, and saving into DXF and DWG keeps the cyclic references as they
// are, as ezdxf and LibreDWG read them.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include "kit/block_cycles.h"
#include "kit/database.h"
#include "kit/ops/extents.h"
#include "kit/render/render.h"
#include "test_env.h"

namespace {

// Collects what the kit reports.
class Recorder : public kit::HostServices {
public:
    void auditPrintReport(const QString& text) override { lines << text; }
    QStringList lines;
};

QString sourceFile(const char* name) { return QDir(testenv::sourceDir()).filePath(QLatin1String(name)); }

// Runs a script of tests/kit with /usr/bin/python3; its standard output.
QByteArray python(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), args);
    if (!p.waitForFinished(180000) || p.exitCode() != 0) {
        ADD_FAILURE() << args.join(u' ').toStdString() << ": " << p.readAllStandardError().right(600).toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

// The drawing of make_cyclic_blocks.py (SELF -> SELF, A -> B -> A, C -> A, plain D), read by
// the kit with the recorder as its host services.
std::unique_ptr<kit::Database> readCyclic(Recorder& services, const char* version = "R2000")
{
    const QString made = QDir(testenv::testDir()).filePath(QStringLiteral("cyclic-%1.dxf").arg(QLatin1String(version)));
    python({sourceFile("tests/kit/make_cyclic_blocks.py"), made, QLatin1String(version)});
    kit::ReadOptions options;
    options.services = &services;
    return kit::Database::readDrawing(made, options);
}

QStringList cyclicNames(const kit::Database& db)
{
    const kit::BlockCycles cycles(db);
    QStringList names;
    for (const kit::SymbolTableRecord* r : db.blockTable()->records())
        if (auto* b = kit::cast<kit::BlockTableRecord>(r); b && cycles.isCyclic(b))
            names << b->name();
    names.sort();
    return names;
}

}  // namespace

TEST(KitCyclicBlocks, BlocksOnACycleAreFoundAndNoOthers)
{
    for (const char* version : {"R12", "R2000"}) {
        SCOPED_TRACE(version);
        Recorder services;
        const auto db = readCyclic(services, version);
        EXPECT_EQ(cyclicNames(*db).join(u',').toStdString(), "A,B,SELF");
    }
}

// Extents and rendering walk into the blocks; each meets the cycles, ends, and the drawing
// reports each block it found on a cycle once, however many walks meet it.
TEST(KitCyclicBlocks, ExtentsAndRenderingEndAndReportEachCycleOnce)
{
    Recorder services;
    const auto db = readCyclic(services);
    for (int round = 0; round < 2; ++round) {
        const kit::Extents3d ext = kit::geometricExtents(db->modelSpace());
        ASSERT_TRUE(ext.isValid());
        EXPECT_LE(ext.minPoint.x, -1.0);  // the model space's own line
        EXPECT_GE(ext.maxPoint.x, 40.0);
        kit::render::RenderReport report;
        const QImage image = kit::render::renderToImage(*db, QSize(200, 100), 96, {}, &report);
        EXPECT_FALSE(image.isNull());
        EXPECT_TRUE(report.ok());
    }
    ASSERT_FALSE(services.lines.isEmpty());
    QStringList reported = services.lines;
    reported.removeDuplicates();
    EXPECT_EQ(reported.size(), services.lines.size()) << services.lines.join(u'\n').toStdString();
    for (const QString& line : services.lines) {
        EXPECT_TRUE(line.contains(QLatin1String("\"SELF\"")) || line.contains(QLatin1String("\"A\""))
                    || line.contains(QLatin1String("\"B\"")))
            << line.toStdString();
    }
}

// Saved into DXF (ASCII and binary) and DWG, the blocks keep their references, cyclic ones
// included, as ezdxf reads them (DWG through LibreDWG's dwg2dxf).
TEST(KitCyclicBlocks, SavingKeepsTheCyclicReferences)
{
    Recorder services;
    const auto db = readCyclic(services);
    const QByteArray original = python({sourceFile("tests/kit/block_refs_check.py"),
                                        QDir(testenv::testDir()).filePath(QStringLiteral("cyclic-R2000.dxf"))});
    const QJsonObject expected = QJsonDocument::fromJson(original).object();
    ASSERT_FALSE(expected.isEmpty());
    const struct {
        const char* name;
        kit::SaveType type;
        kit::Version version;
        bool binary;
    } targets[] = {
        {"r12.dxf", kit::SaveType::DXF, kit::Version::AC1009, false},
        {"r2000.dxf", kit::SaveType::DXF, kit::Version::AC1015, true},
        {"r2018.dxf", kit::SaveType::DXF, kit::Version::AC1032, false},
        {"r2000.dwg", kit::SaveType::DWG, kit::Version::AC1015, false},
        {"r2004.dwg", kit::SaveType::DWG, kit::Version::AC1018, false},
    };
    for (const auto& t : targets) {
        SCOPED_TRACE(t.name);
        QString path = QDir(testenv::testDir()).filePath(QStringLiteral("saved-") + QLatin1String(t.name));
        kit::SaveOptions options;
        options.binary = t.binary;
        ASSERT_NO_THROW(db->save(path, t.type, t.version, options));
        if (t.type == kit::SaveType::DWG) {
            QProcess p;
            p.start(sourceFile("../shared/tools/libredwg/bin/dwg2dxf"), {QStringLiteral("-y"), QStringLiteral("-o"), path + QStringLiteral(".dxf"), path});
            ASSERT_TRUE(p.waitForFinished(180000));
            path += QStringLiteral(".dxf");
        }
        const QJsonObject saved = QJsonDocument::fromJson(python({sourceFile("tests/kit/block_refs_check.py"), path})).object();
        for (const char* block : {"*MODEL_SPACE", "SELF", "A", "B", "C", "D"}) {
            SCOPED_TRACE(block);
            EXPECT_EQ(QJsonDocument(saved.value(QLatin1String(block)).toArray()).toJson(QJsonDocument::Compact).toStdString(),
                      QJsonDocument(expected.value(QLatin1String(block)).toArray()).toJson(QJsonDocument::Compact).toStdString());
        }
    }
}
