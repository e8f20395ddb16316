#pragma once
// One drawing another program wrote (an ezdxf-made fixture of tests/convlib/data or a shared
// test drawing) through the conversion driver with a test's switches and option-file keys,
// saved as DXF or DWG by the kit; what the step made of it is then read back with ezdxf (DWG
// through LibreDWG's dwg2dxf).
#include "ezdxf_check.h"
#include "job/job.h"
#include "options/library_options.h"
#include "platform/textfile.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>

#include <functional>

// A fixture drawing of tests/convlib/data.
inline QString FixtureDrawing(const char* name)
{
    return QDir(testenv::sourceDir()).filePath(QStringLiteral("tests/convlib/data/") + QString::fromLatin1(name));
}

struct FixtureRun {
    QString input;
    // Key and value lines of a GUI option file the job reads ({} for none).
    QStringList options;
    std::function<void(ZelTheigaConversion&)> switches;
    QString tag = QStringLiteral("run");  // names the run's folders
    bool dwg = false;                     // saves DWG (in the drawing's release) instead of DXF
};

// Converts the drawing and returns the saved DXF's path; empty when the run failed (which the
// test is told).
inline QString RunFixtureThroughDriver(const FixtureRun& run)
{
    const QString work = testenv::testDir() + QStringLiteral("/work-%1/").arg(run.tag);
    const QString out = testenv::testDir() + QStringLiteral("/out-%1/").arg(run.tag);
    QDir().mkpath(work);
    QDir().mkpath(out);
    LibraryOptions store;
    ResetOptionGlobals(store);
    ZelTheigaConversion job(&store);
    job.m_iLanguage = 1;
    job.m_strWorkFolder = job.m_strWorkPath = work;
    job.m_strInputFile = run.input;
    job.m_strOutputFile = out + QFileInfo(run.input).completeBaseName() +
                          (run.dwg ? QStringLiteral(".dwg") : QStringLiteral(".dxf"));
    job.m_strOutputKind = run.dwg ? QStringLiteral("DWG") : QStringLiteral("DXF");
    job.m_iOutputVersion = 2222;
    if (!run.options.isEmpty()) {
        // Saves in the drawing's own version into the output's folder.
        QStringList lines{QStringLiteral("TRMX2010950"), QStringLiteral("[2010-g_bDWG]"),
                          run.dwg ? QStringLiteral("1") : QStringLiteral("0"),
                          QStringLiteral("[2010-g_bOriginVersion]"), QStringLiteral("1")};
        job.m_strOptionFile = work + QStringLiteral("fixture.opt");
        platform::writeTextLines(job.m_strOptionFile, lines + run.options);
        job.m_bReadOptionFile = true;
        job.m_strOutputFolder = out;
    }
    if (run.switches)
        run.switches(job);
    job.RunConversionDriver();
    EXPECT_FALSE(job.m_bFailed) << run.tag.toStdString() << " "
                                << testenv::recorder().texts().join(u'\n').toStdString();
    return job.m_bFailed ? QString() : job.m_strOutputFile;
}

// The DXF that ezdxf reads for a saved file: the file itself, or for DWG what LibreDWG's
// dwg2dxf makes of it.
inline QString DxfOfSaved(const QString& saved)
{
    if (!saved.endsWith(u".dwg", Qt::CaseInsensitive))
        return saved;
    const QString dxf = saved + QStringLiteral(".dxf");
    QProcess p;
    p.start(QDir(testenv::sourceDir()).filePath(QStringLiteral("../shared/tools/libredwg/bin/dwg2dxf")),
            {QStringLiteral("-y"), QStringLiteral("-o"), dxf, saved});
    p.waitForFinished(180000);
    EXPECT_TRUE(QFileInfo::exists(dxf)) << "dwg2dxf made nothing of " << saved.toStdString() << ": "
                                        << p.readAllStandardError().right(600).toStdString();
    return dxf;
}

// The entities ezdxf reads in a saved file, DWG through dwg2dxf (the test fails when it cannot
// read it).
inline QJsonArray EzdxfEntitiesOf(const QString& saved)
{
    const QString file = DxfOfSaved(saved);
    QString error;
    const QJsonObject json = testenv::ezdxfEntities(file, &error);
    EXPECT_FALSE(json.isEmpty()) << file.toStdString() << ": " << error.toStdString();
    return json.value(QStringLiteral("entities")).toArray();
}

// The entities of a kind on a layer in model space (attributes not counted with their insert).
inline int CountOnLayer(const QJsonArray& entities, const char* type, const QString& layer)
{
    int n = 0;
    for (const QJsonValue& v : entities) {
        const QJsonObject e = v.toObject();
        n += e.value(QStringLiteral("block")).toString().compare(u"*Model_Space", Qt::CaseInsensitive) == 0 &&
             e.value(QStringLiteral("type")).toString() == QLatin1StringView(type) &&
             e.value(QStringLiteral("attribs")).toObject().value(QStringLiteral("layer")).toString() == layer;
    }
    return n;
}

// The entities of the model space as ezdxf reads them in a saved DXF (testenv::ezdxfEntities:
// "type", "attribs", "points", "text"); empty, with the test told, when ezdxf cannot read it.
inline std::vector<QJsonObject> ModelSpaceEntities(const QString& dxf)
{
    QString error;
    const QJsonObject read = testenv::ezdxfEntities(dxf, &error);
    EXPECT_FALSE(read.isEmpty()) << error.toStdString();
    std::vector<QJsonObject> entities;
    for (const QJsonValue& v : read[QStringLiteral("entities")].toArray()) {
        const QJsonObject e = v.toObject();
        if (e[QStringLiteral("block")].toString().compare(u"*Model_Space", Qt::CaseInsensitive) == 0)
            entities.push_back(e);
    }
    return entities;
}
