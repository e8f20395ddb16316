/*
 * Runs the ezdxf script in child processes and turns exit codes and output into results, failure
 * lists or JSON. All entry points go through the overload taking script options, which keeps
 * results in the order of files. The failure lists differ only in the options passed, while the
 * entity reader runs one file and parses its output.
 */
#include "ezdxf_check.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcess>
#include <memory>

#include "test_env.h"

namespace testenv {

std::vector<EzdxfResult> runEzdxfCheck(const QStringList& files, bool counts)
{
    return runEzdxfCheck(files, counts ? QStringList{QStringLiteral("--counts")} : QStringList{});
}

std::vector<EzdxfResult> runEzdxfCheck(const QStringList& files, const QStringList& options)
{
    const QString script = QDir(sourceDir()).filePath(QStringLiteral("tests/tools/ezdxf_check.py"));
    std::vector<EzdxfResult> results(size_t(files.size()));
    constexpr qsizetype kParallel = 6;
    // Files go in groups of six, and a group is waited for before the next starts: 14 files run as
    // 6, 6 and 2.
    for (qsizetype start = 0; start < files.size(); start += kParallel) {
        std::vector<std::unique_ptr<QProcess>> procs;
        for (qsizetype i = start; i < std::min(start + kParallel, files.size()); ++i) {
            QStringList args{script};
            args << options << files[i];
            procs.push_back(std::make_unique<QProcess>());
            procs.back()->start(QStringLiteral("/usr/bin/python3"), args);
        }
        for (size_t k = 0; k < procs.size(); ++k) {
            QProcess& p = *procs[k];
            p.waitForFinished(180000);
            const bool ran = p.error() != QProcess::FailedToStart && p.exitStatus() == QProcess::NormalExit;
            // Standard output goes first, so the JSON line stays ahead of error text.
            results[size_t(start) + k] = {ran ? p.exitCode() : -1, p.readAllStandardOutput() + p.readAllStandardError()};
        }
    }
    return results;
}

namespace {

QStringList failuresOf(const QStringList& files, const std::vector<EzdxfResult>& results)
{
    QStringList failures;
    for (size_t i = 0; i < results.size(); ++i) {
        // Any nonzero code counts as a failure, including -1 for a script that did not start or
        // crashed.
        if (results[i].exitCode != 0)
            failures << files[qsizetype(i)] + QStringLiteral(": ") + QString::fromUtf8(results[i].output.left(1200));
    }
    return failures;
}

}  // namespace

QStringList ezdxfFailures(const QStringList& files)
{
    return failuresOf(files, runEzdxfCheck(files));
}

QStringList ezdxfReferenceFailures(const QStringList& files)
{
    return failuresOf(files, runEzdxfCheck(files, QStringList{QStringLiteral("--refs")}));
}

QJsonObject ezdxfEntities(const QString& file, QString* error)
{
    const EzdxfResult r = runEzdxfCheck({file}, QStringList{QStringLiteral("--entities")}).front();
    // The JSON is the first line; audit errors follow it.
    const QByteArray first = r.output.left(r.output.indexOf('\n'));
    const QJsonObject json = r.exitCode == 0 ? QJsonDocument::fromJson(first).object() : QJsonObject();
    // An empty object signals failure; on success *error is left untouched.
    if (json.isEmpty() && error)
        *error = QString::fromUtf8(r.output.left(2000));
    return json;
}

}  // namespace testenv
