#pragma once
// Program starts with an argument list (never a shell string).
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace platform {

enum class StartStatus { Started, Finished, NotFound, FailedToStart, TimedOut, Crashed };

struct StartResult {
    StartStatus status = StartStatus::FailedToStart;
    int exitCode = -1;
    QString error;  // readable reason when status is not Started/Finished
    bool ok() const { return status == StartStatus::Started || status == StartStatus::Finished; }
};

// What a started program's environment holds of the secrets this program holds (the translation
// key): outside programs (viewers, CAD programs, side programs) get none of them; only the
// program's own helper that needs one (the translation program) gets them.
enum class Secrets { Removed, Kept };

// The environment variables that carry a secret ("NORVANE_TRANSLATION_KEY").
const QStringList& secretEnvironmentVariables();
// This process's environment without them: what an outside program is started with.
QProcessEnvironment environmentWithoutSecrets();

// Starts program with arguments. waitMs < 0: detached, no wait. waitMs >= 0: waits up to waitMs
// (0: no limit) for it to end; a timeout kills it and reports TimedOut.
StartResult startProgram(const QString& program, const QStringList& arguments,
                         int waitMs = -1, const QString& workingFolder = QString(),
                         Secrets secrets = Secrets::Removed);

}  // namespace platform
