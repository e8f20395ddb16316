#pragma once
// The program itself started in batch mode for a test (offscreen, no message service, no
// runtime folder, so Qt's own warnings would show if the batch run let them through), and the
// checksum that shows a file unchanged.
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "test_env.h"

struct BatchRun {
    int exitCode = -1;  // -1 when it crashed or did not end within ten minutes
    QString errors;     // its standard error
};

inline BatchRun runNorvane(const QStringList& arguments, const QString& folder = QString())
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("NORVANE_MESSAGE_SERVICE");
    env.remove("XDG_RUNTIME_DIR");
    process.setProcessEnvironment(env);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(testenv::binDir() + "/Norvane", arguments);
    BatchRun run;
    if (!process.waitForFinished(600000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// SHA-256 of a file's bytes; empty when it cannot be read.
inline QByteArray digest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}
