#include "platform/process.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {

StartResult failure(StartStatus status, const QString& error)
{
    StartResult result;
    result.status = status;
    result.error = error;
    return result;
}

// The executable file program names: a path as it stands, a bare name through PATH.
// Empty when there is no such executable file.
QString resolveProgram(const QString& program)
{
    if (program.contains(u'/')) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? program : QString();
    }
    return QStandardPaths::findExecutable(program);
}

}  // namespace

const QStringList& secretEnvironmentVariables()
{
    static const QStringList variables{QStringLiteral("NORVANE_TRANSLATION_KEY")};
    return variables;
}

QProcessEnvironment environmentWithoutSecrets()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& variable : secretEnvironmentVariables())
        environment.remove(variable);
    return environment;
}

StartResult startProgram(const QString& program, const QStringList& arguments, int waitMs,
                         const QString& workingFolder, Secrets secrets)
{
    if (program.isEmpty())
        return failure(StartStatus::NotFound, QStringLiteral("No program was given to start."));
    const QString executable = resolveProgram(program);
    if (executable.isEmpty())
        return failure(StartStatus::NotFound,
                       QStringLiteral("The program \"%1\" was not found or is not executable.").arg(program));
    if (!workingFolder.isEmpty() && !QFileInfo(workingFolder).isDir())
        return failure(StartStatus::FailedToStart,
                       QStringLiteral("The program \"%1\" cannot be started: the folder \"%2\" does not exist.")
                           .arg(program, workingFolder));

    QProcess process;
    process.setProgram(executable);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    if (secrets == Secrets::Removed)
        process.setProcessEnvironment(environmentWithoutSecrets());

    if (waitMs < 0) {
        qint64 pid = 0;
        if (!process.startDetached(&pid))
            return failure(StartStatus::FailedToStart, QStringLiteral("The program \"%1\" cannot be started.").arg(program));
        StartResult result;
        result.status = StartStatus::Started;
        return result;
    }

    // The child writes where we write and reads nothing from us, so it never blocks on a pipe.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1))
        return failure(StartStatus::FailedToStart,
                       QStringLiteral("The program \"%1\" cannot be started: %2").arg(program, process.errorString()));
    if (!process.waitForFinished(waitMs == 0 ? -1 : waitMs) && process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(-1);
        return failure(StartStatus::TimedOut,
                       QStringLiteral("The program \"%1\" did not finish within %2 seconds and was stopped.")
                           .arg(program, QString::number(waitMs / 1000.0, 'g', 3)));
    }
    if (process.exitStatus() == QProcess::CrashExit)
        return failure(StartStatus::Crashed, QStringLiteral("The program \"%1\" ended abnormally.").arg(program));
    StartResult result;
    result.status = StartStatus::Finished;
    result.exitCode = process.exitCode();
    return result;
}

}  // namespace platform
