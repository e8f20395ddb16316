#pragma once
// The corpus tests' shared walk: every shared test drawing (DXF and DWG) through the conversion
// driver with a test's switches on, each run checked for failure, then every output checked by
// ezdxf: it loads without audit errors, and every entity's layer, linetype, text style,
// dimension style and block names a record the output's tables hold.
#include "ezdxf_check.h"
#include "job/job.h"
#include "options/library_options.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <string>

struct CorpusRun {
    std::string label;  // names the run in failure messages
    QString work = testenv::testDir() + QStringLiteral("/work/");
    QString out = testenv::testDir() + QStringLiteral("/out/");
    std::function<void(ZelTheigaConversion&)> switches;
    // Called after each run that did not fail, with the drawing's file name.
    std::function<void(const ZelTheigaConversion&, const std::string&)> check;
    // The drawings hold blocks that refer to themselves on purpose, and the outputs keep them:
    // ezdxf's audit lines about those cycles are expected, every other line still fails.
    bool blockCycles = false;
};

// Converts each drawing of dir to DXF in run.out and returns the outputs of the runs that did
// not fail; ezdxf must load all of them without audit errors and find every record their
// entities name.
inline QStringList RunCorpusThroughDriver(const QString& dir, const CorpusRun& run)
{
    QDir().mkpath(run.work);
    QDir().mkpath(run.out);
    const QStringList drawings =
        QDir(dir).entryList({QStringLiteral("*.dxf"), QStringLiteral("*.dwg")}, QDir::Files, QDir::Name);
    EXPECT_FALSE(drawings.isEmpty());
    QStringList outputs;
    for (const QString& name : drawings) {
        LibraryOptions store;
        ResetOptionGlobals(store);
        ZelTheigaConversion job(&store);
        job.m_iLanguage = 1;
        job.m_strWorkFolder = job.m_strWorkPath = run.work;
        job.m_strInputFile = QDir(dir).filePath(name);
        job.m_strOutputFile =
            run.out + QFileInfo(name).completeBaseName() + u'-' + QFileInfo(name).suffix() + QStringLiteral(".dxf");
        job.m_strOutputKind = QStringLiteral("DXF");
        job.m_iOutputVersion = 2222;
        if (run.switches)
            run.switches(job);
        job.RunConversionDriver();
        EXPECT_FALSE(job.m_bFailed) << run.label << " " << name.toStdString() << " "
                                    << testenv::recorder().texts().join(u'\n').toStdString();
        if (job.m_bFailed)
            continue;
        outputs << job.m_strOutputFile;
        if (run.check)
            run.check(job, name.toStdString());
    }
    QStringList failures = testenv::ezdxfReferenceFailures(outputs);
    if (run.blockCycles) {
        for (QString& failure : failures) {
            QStringList lines = failure.split(u'\n', Qt::SkipEmptyParts);
            lines.removeIf([](const QString& line) { return line.contains(u"block reference cycle"); });
            failure = lines.join(u'\n');
        }
        failures.removeIf([](const QString& failure) { return failure.isEmpty(); });
    }
    EXPECT_TRUE(failures.isEmpty()) << run.label << "\n" << failures.join(u'\n').toStdString();
    return outputs;
}

// The test name of a family of switches: its dashes become underscores.
inline std::string CorpusTestName(const char* family)
{
    std::string name = family;
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
}
