// Golden files of the analysis, written through the exported function: for the small drawing (in
// German) and the text drawing (in English), the input analysis (result lists, marker, summary,
// the always-written list files and the reports) and the analysis without result lists (all 22
// list files and the reports). Every file is compared byte by byte.
//
// NORVANE_UPDATE_GOLDEN=1 writes the files of a run into tests/convlib/analysis/data instead.
#include <gtest/gtest.h>

#include "analysis_drawings.h"
#include "exports/export_runner.h"
#include "exports/exports.h"
#include "job/job.h"
#include "job/job_instance.h"
#include "options/library_options.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files of an analysis in the work folder (the driver's own lists left out).
QStringList analysisFiles(const QString& folder)
{
    QStringList names = QDir(folder).entryList(
        {QStringLiteral("mar.*"), QStringLiteral("ZelAnalyse-*.temp"), QStringLiteral("ZelStructAnalysis.temp"),
         QStringLiteral("ZelTextAnalysis.temp"), QStringLiteral("ZelAnalysisSummary.temp")},
        QDir::Files);
    names.sort();
    return names;
}

class AnalysisGolden : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        m_previous = setExportJobRunner([](ZelTheigaConversion& job) { return job.RunWithoutWindow(); });
        ResetOptionGlobals(libraryOptions());
    }
    void TearDown() override { setExportJobRunner(m_previous); }

private:
    ExportJobRunner m_previous = nullptr;
};

struct GoldenCase {
    const char* name;
    QString (*write)(const QString&);
    int language;
    bool input;
};

const GoldenCase kCases[] = {
    {"small-input", WriteSmallAnalysisDrawing, 3, true},
    {"small-lists", WriteSmallAnalysisDrawing, 3, false},
    {"text-input", WriteTextAnalysisDrawing, 1, true},
    {"text-lists", WriteTextAnalysisDrawing, 1, false},
};

}  // namespace

TEST_P(AnalysisGolden, FilesMatch)
{
    const GoldenCase* c = nullptr;
    for (const GoldenCase& candidate : kCases) {
        if (qstrcmp(candidate.name, GetParam()) == 0)
            c = &candidate;
    }
    ASSERT_NE(c, nullptr);
    const QString work = testenv::testDir() + QStringLiteral("/work");
    QDir().mkpath(work);
    const QString drawing = c->write(testenv::testDir() + QStringLiteral("/Zeichnung.dxf"));

    const std::u16string drawingText = drawing.toStdU16String();
    const std::u16string workText = work.toStdU16String();
    const std::u16string programText = testenv::binDir().toStdU16String();
    ASSERT_EQ(ZelAnalyseUnicode(drawingText.c_str(), programText.c_str(), workText.c_str(), c->language, 0, 1,
                                c->input ? 1 : 0, 0),
              1)
        << testenv::recorder().texts().join(u'\n').toStdString();
    EXPECT_FALSE(TheJob().m_bFailed);

    const QString golden = QStringLiteral(TEST_DATA_DIR "/") + QString::fromLatin1(c->name);
    const QStringList written = analysisFiles(work);
    if (qEnvironmentVariableIsSet("NORVANE_UPDATE_GOLDEN")) {
        QDir(golden).removeRecursively();
        QDir().mkpath(golden);
        for (const QString& name : written)
            QFile::copy(work + u'/' + name, golden + u'/' + name);
        GTEST_SKIP() << "golden files written to " << golden.toStdString();
    }
    EXPECT_EQ(written, analysisFiles(golden));
    for (const QString& name : written) {
        const QByteArray actual = bytesOf(work + u'/' + name);
        const QByteArray expected = bytesOf(golden + u'/' + name);
        EXPECT_EQ(actual, expected) << name.toStdString() << ":\n"
                                    << QString::fromUtf16(reinterpret_cast<const char16_t*>(actual.constData()),
                                                          actual.size() / 2)
                                           .toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Drawings, AnalysisGolden,
                         ::testing::Values("small-input", "small-lists", "text-input", "text-lists"),
                         [](const auto& info) {
                             QString name = QString::fromLatin1(info.param);
                             return name.replace(u'-', u'_').toStdString();
                         });

// A failed analysis fails the run: no success message, no marker of new data, result 0.
TEST(AnalysisRun, AFailedAnalysisFailsTheRun)
{
    const ExportJobRunner previous =
        setExportJobRunner([](ZelTheigaConversion& job) { return job.RunWithoutWindow(); });
    ResetOptionGlobals(libraryOptions());
    const std::u16string drawing =
        WriteSmallAnalysisDrawing(testenv::testDir() + QStringLiteral("/Plan.dxf")).toStdU16String();
    const QString missing = testenv::testDir() + QStringLiteral("/no such folder");
    const std::u16string work = missing.toStdU16String();
    const std::u16string program = testenv::binDir().toStdU16String();
    EXPECT_EQ(ZelAnalyseUnicode(drawing.c_str(), program.c_str(), work.c_str(), 3, 0, 1, 1, 0), 0);
    EXPECT_TRUE(TheJob().m_bFailed);
    EXPECT_EQ(testenv::recorder().texts(), QStringList{QStringLiteral("Analyse kann nicht erstellt weden!")});
    EXPECT_FALSE(QFileInfo::exists(missing));
    setExportJobRunner(previous);
}
