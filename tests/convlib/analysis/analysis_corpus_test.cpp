// Every shared test drawing (DXF and DWG) analysed through the exported function: the layers,
// the blocks and the entity kinds of its lists and report agree with the counts ezdxf takes of
// the DXF of the same drawing (a DWG is compared with the ASCII DXF of its version).
#include <gtest/gtest.h>

#include "exports/export_runner.h"
#include "exports/exports.h"
#include "ezdxf_check.h"
#include "job/job.h"
#include "job/job_instance.h"
#include "options/library_options.h"
#include "platform/textfile.h"
#include "test_env.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// The analysis kind of a DXF entity type (POLYLINE by its kind); empty for kinds the analysis
// does not count.
QString kindOf(const QString& type)
{
    static const QMap<QString, QString> kinds = {
        {"LINE", "Line"}, {"CIRCLE", "Circle"}, {"POINT", "Point"}, {"ARC", "Arc"}, {"ELLIPSE", "Ellipse"},
        {"RAY", "Ray"}, {"XLINE", "Kline"}, {"SOLID", "Solid"}, {"LWPOLYLINE", "LwPolyline"},
        {"INSERT", "Insert"}, {"ACAD_TABLE", "Insert"}, {"DIMENSION", "Dimension"},
        {"ARC_DIMENSION", "Dimension"}, {"LARGE_RADIAL_DIMENSION", "Dimension"}, {"HATCH", "Hatch"},
        {"TEXT", "Text"}, {"ATTDEF", "Text"}, {"MTEXT", "MultiText"}, {"ARCALIGNEDTEXT", "Text alligned"},
        {"SPLINE", "Spline"}, {"LEADER", "Leader"}, {"SHAPE", "Shape"}, {"TRACE", "Trace"},
        {"ACAD_PROXY_ENTITY", "ProxyEntity"}, {"REGION", "Region"}, {"VIEWPORT", "Viewport"},
        {"3DFACE", "Face"}, {"IMAGE", "Image"}, {"WIPEOUT", "Image"}, {"3DSOLID", "3DSolid"},
        {"BODY", "Body"}, {"MLINE", "Multi line"},
        {"AcDb2dPolyline", "Polyline"}, {"AcDb3dPolyline", "3DPolyline"},
        {"AcDbPolygonMesh", "Polygon Mesh"}, {"AcDbPolyFaceMesh", "PolyFaceMesh"},
    };
    return kinds.value(type);
}

// The "Used Entities" section of the report: kind name and count.
QMap<QString, int> reportedKinds(const QStringList& report)
{
    QMap<QString, int> kinds;
    qsizetype i = report.indexOf(QStringLiteral("Used Entities:"));
    if (i < 0)
        return kinds;
    for (i += 2; i < report.size() && !report[i].isEmpty(); ++i) {
        const QStringList parts = report[i].split(u'\t');
        kinds.insert(parts.value(0), parts.value(1).toInt());
    }
    return kinds;
}

}  // namespace

TEST(AnalysisCorpus, ListsAgreeWithEzdxf)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    const ExportJobRunner previous =
        setExportJobRunner([](ZelTheigaConversion& job) { return job.RunWithoutWindow(); });
    ResetOptionGlobals(libraryOptions());

    const QFileInfoList drawings =
        QDir(dir).entryInfoList({QStringLiteral("*.dxf"), QStringLiteral("*.dwg")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(drawings.isEmpty());
    // The DXF of each drawing: itself, or for a DWG the ASCII DXF of its version.
    QStringList references;
    for (const QFileInfo& drawing : drawings) {
        references << (drawing.suffix() == u"dxf"
                           ? drawing.filePath()
                           : dir + u'/' + drawing.completeBaseName() + QStringLiteral("_ascii.dxf"));
    }
    QStringList present;
    for (const QString& reference : references) {
        if (QFileInfo::exists(reference) && !present.contains(reference))
            present << reference;
    }
    const std::vector<testenv::EzdxfResult> results = testenv::runEzdxfCheck(present, true);
    QMap<QString, QJsonObject> counts;
    for (qsizetype i = 0; i < present.size(); ++i) {
        const QByteArray output = results[i].output;
        const qsizetype start = output.indexOf('{');
        ASSERT_GE(start, 0) << present[i].toStdString() << ": " << output.toStdString();
        counts.insert(present[i], QJsonDocument::fromJson(output.mid(start, output.indexOf('\n', start) - start)).object());
    }

    for (qsizetype d = 0; d < drawings.size(); ++d) {
        SCOPED_TRACE(drawings[d].fileName().toStdString());
        const QString work = testenv::testDir() + u'/' + drawings[d].completeBaseName();
        QDir().mkpath(work);
        const std::u16string drawing = drawings[d].filePath().toStdU16String();
        const std::u16string workText = work.toStdU16String();
        const std::u16string program = testenv::binDir().toStdU16String();
        testenv::recorder().clear();
        ASSERT_EQ(ZelAnalyseUnicode(drawing.c_str(), program.c_str(), workText.c_str(), 1, 0, 1, 1, 0), 1)
            << testenv::recorder().texts().join(u'\n').toStdString();
        EXPECT_EQ(testenv::recorder().texts(),
                  QStringList{QStringLiteral("Analysis of input files was done successfully.")});
        EXPECT_TRUE(QFileInfo::exists(work + QStringLiteral("/mar.AreNewAnalizeData")));

        if (!counts.contains(references[d])) {
            // No DXF of this drawing's version: the analysis must only succeed.
            continue;
        }
        const QJsonObject reference = counts[references[d]];
        const QJsonObject tables = reference[QStringLiteral("tables")].toObject();
        const int layers = tables[QStringLiteral("LAYER")].toInt();
        const int blocks = tables[QStringLiteral("BLOCK_RECORD")].toInt();

        EXPECT_EQ(platform::readTextLines(work + QStringLiteral("/mar.1")).size(), 5 * layers);
        EXPECT_EQ(platform::readTextLines(work + QStringLiteral("/ZelAnalyse-LayerDef.temp")).size(), 5 * layers);
        QStringList named;
        for (const QJsonValue name : reference[QStringLiteral("block_names")].toArray()) {
            if (!name.toString().startsWith(u'*'))
                named << name.toString().toUpper();
        }
        QStringList defined = platform::readTextLines(work + QStringLiteral("/mar.5"));
        named.sort();
        defined.sort();
        EXPECT_EQ(defined, named);

        QMap<QString, int> expected;
        expected.insert(QStringLiteral("Block"), blocks);
        expected.insert(QStringLiteral("Layer Table"), layers);
        const QJsonObject entities = reference[QStringLiteral("entities")].toObject();
        for (auto it = entities.begin(); it != entities.end(); ++it) {
            const QString kind = kindOf(it.key());
            if (!kind.isEmpty())
                expected[kind] += it.value().toInt();
        }
        const QJsonObject polylines = reference[QStringLiteral("polylines")].toObject();
        for (auto it = polylines.begin(); it != polylines.end(); ++it)
            expected[kindOf(it.key())] += it.value().toInt();
        const QStringList report = platform::readTextLines(work + QStringLiteral("/ZelStructAnalysis.temp"));
        EXPECT_EQ(reportedKinds(report), expected);
        QStringList usedKinds = platform::readTextLines(work + QStringLiteral("/mar.30"));
        usedKinds.sort();
        QStringList expectedKinds = expected.keys();
        expectedKinds.sort();
        EXPECT_EQ(usedKinds, expectedKinds);
    }
    setExportJobRunner(previous);
}
