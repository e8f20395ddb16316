#pragma once
// A conversion job of its own for the driver tests: a work folder, the small input drawing
// "in/Plan.dxf", an output folder "Out" and a list of converted drawings; DXF R12 output.
#include "driver_support.h"
#include "drivers/save_rules.h"
#include "job/job.h"
#include "options/library_options.h"
#include "test_env.h"

#include <QDir>
#include <QFile>

// The text of a UTF-16 file with byte-order mark.
inline QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf16(reinterpret_cast<const char16_t*>(f.readAll().constData() + 2),
                                                            (f.size() - 2) / 2)
                                       : QString();
}

struct DriverJob {
    LibraryOptions store;
    ZelTheigaConversion job{&store};
    RecordingJobView view;
    QString work = testenv::testDir() + QStringLiteral("/work/");
    QString input = testenv::testDir() + QStringLiteral("/in/Plan.dxf");
    QString outputFolder = testenv::testDir() + QStringLiteral("/Out");

    DriverJob()
    {
        QDir().mkpath(work);
        QDir().mkpath(testenv::testDir() + QStringLiteral("/in"));
        QDir().mkpath(outputFolder);
        WriteSmallDrawing(input);
        ResetOptionGlobals(store);
        job.setView(&view);
        job.m_iLanguage = 1;
        job.m_strWorkFolder = job.m_strWorkPath = work;
        job.m_strInputFile = input;
        job.m_strOutputFile = outputFolder + QStringLiteral("/Plan.dxf");
        job.m_strOutputKind = QStringLiteral("dxf");
        job.m_iOutputVersion = 12;
        job.m_strConvertedList = work + QStringLiteral("ZelmTempScriptInput.txt");
    }
    ~DriverJob() { job.setView(nullptr); }
    QString marker() const { return work + QString::fromUtf16(kCancelMarkerName); }
};

