/*
 * Stands in for outside programs: one function writes an executable shell script, the other polls
 * for the record the script leaves beside itself. The script gives the record its final name by
 * mv, so a record that exists can be read whole.
 */
#include "launcher_test_support.h"

#include <QFile>
#include <QDir>
#include <QThread>

namespace launchertest {

QString makeRecordingProgram(const QString& folder, const QString& name)
{
    QDir().mkpath(folder);
    const QString path = folder + u'/' + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.args\"\n");
    // The script must be closed before it is started, since Linux refuses to execute a file that
    // is still open for writing.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QStringList recordedArguments(const QString& program, bool* found)
{
    QFile record(program + QStringLiteral(".args"));
    for (int i = 0; i < 250 && !record.exists(); ++i)
        QThread::msleep(20);
    *found = record.open(QIODevice::ReadOnly);
    if (!*found)
        return {};
    QString text = QString::fromUtf8(record.readAll());
    // Only the last line end is dropped; split would otherwise add an empty argument at the end,
    // while empty arguments in the middle are kept.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

}  // namespace launchertest
