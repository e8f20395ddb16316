// Times the analysis of drawings against reading them: for each drawing the mean time of a read,
// of the structure analysis with its result lists and files on the read drawing, and of a whole
// analysis run of the driver (read, audit, preparation, geometry and structure analysis).
//
//   analysis-bench [-n N] DRAWING...
#include "analysis/analysis.h"
#include "job/job.h"
#include "kit/database.h"
#include "options/library_options.h"
#include "platform/messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int runs = 5;
    if (args.size() >= 2 && args.first() == u"-n") {
        runs = args[1].toInt();
        args = args.mid(2);
    }
    if (args.isEmpty() || runs < 1) {
        std::fprintf(stderr, "usage: analysis-bench [-n N] DRAWING...\n");
        return 2;
    }
    platform::installMessageService(std::make_shared<platform::MessageRecorder>());
    QTemporaryDir work;
    LibraryOptions store;
    ResetOptionGlobals(store);
    ZelTheigaConversion job(&store);
    job.m_strWorkFolder = job.m_strWorkPath = work.path() + u'/';
    job.m_iLanguage = 1;

    for (const QString& path : std::as_const(args)) {
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<kit::Database> db;
        for (int i = 0; i < runs; ++i)
            db = kit::readDrawing(path);
        const double readMs = timer.nsecsElapsed() / 1e6 / runs;

        job.m_bAnalysis = job.m_bAnalyseInput = true;
        job.ZelPrepareConversion(*db, true, false, false);
        // Each analysis works on a freshly read drawing (the text scan adds to it).
        double analysisMs = 0;
        for (int i = 0; i < runs; ++i) {
            auto fresh = kit::readDrawing(path);
            timer.restart();
            ZelAnalysis(job).ZelAnalyseStructure(*fresh);
            analysisMs += timer.nsecsElapsed() / 1e6;
        }
        analysisMs /= runs;

        timer.restart();
        for (int i = 0; i < runs; ++i) {
            job.ResetSettings();
            job.m_strWorkFolder = job.m_strWorkPath = work.path() + u'/';
            job.m_strInputFile = path;
            job.m_iLanguage = 1;
            job.m_bAnalysis = job.m_bAnalyseInput = true;
            job.RunAnalysisDriver();
        }
        const double runMs = timer.nsecsElapsed() / 1e6 / runs;
        std::printf("%s\n  read            : %8.2f ms\n  analysis        : %8.2f ms (%.2f x read)\n"
                    "  whole run       : %8.2f ms (%.2f x read)%s\n",
                    qPrintable(path), readMs, analysisMs, analysisMs / readMs, runMs, runMs / readMs,
                    job.m_bFailed ? "  FAILED" : "");
    }
    return 0;
}
