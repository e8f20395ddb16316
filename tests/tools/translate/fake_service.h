#pragma once
// The stand-in for the translation service (data/fake_service.py) on 127.0.0.1, and our
// translation program run against it with the service address in the profile store.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include "platform/profile.h"
#include "test_env.h"

struct FakeTranslationService {
    QProcess process;
    QString log;
    int port = 0;

    // Starts the service in the mode and points the program's setting at it.
    bool start(const QString& mode)
    {
        log = QDir(testenv::testDir()).filePath(QStringLiteral("service-%1.log").arg(mode));
        QFile::remove(log);
        process.start(QStringLiteral("python3"),
                      {testenv::sourceDir() + "/tests/tools/translate/data/fake_service.py", mode, log});
        // A generous wait: on a loaded machine the interpreter can take many seconds to start.
        if (!process.waitForStarted(60000) || !process.waitForReadyRead(60000))
            return false;
        port = process.readLine().trimmed().toInt();
        setAddress(QStringLiteral("http://127.0.0.1:%1").arg(port));
        return port > 0;
    }
    static void setAddress(const QString& address)
    {
        platform::ProfileStore().writeString(QStringLiteral("Translation"), QStringLiteral("ServiceAddress"), address);
    }
    // The path and query of every request the service got.
    QStringList requests() const
    {
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    ~FakeTranslationService()
    {
        process.kill();
        process.waitForFinished(5000);
    }
};
