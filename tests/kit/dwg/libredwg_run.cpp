#include "libredwg_run.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>

#include <algorithm>
#include <memory>
#include <vector>

#include "test_env.h"

namespace libredwg {

void readEach(const QStringList& paths, const std::function<void(std::size_t, const QJsonObject&)>& check)
{
    const QString tools = QDir(testenv::sourceDir()).filePath(QStringLiteral("tests/tools"));
    ASSERT_TRUE(QFile::exists(tools + "/libredwg/node_modules/@mlightcad/libredwg-web/package.json"))
        << "LibreDWG for node is not installed: run scripts/install-deps.sh";
    // A few node processes at a time: the tests that call this run side by side.
    constexpr std::size_t kParallel = 4;
    const std::size_t count = std::size_t(paths.size());
    for (std::size_t start = 0; start < count; start += kParallel) {
        std::vector<std::unique_ptr<QProcess>> procs;
        for (std::size_t i = start; i < std::min(start + kParallel, count); ++i) {
            procs.push_back(std::make_unique<QProcess>());
            procs.back()->start(QStringLiteral("node"), {tools + "/libredwg_check.mjs", paths[qsizetype(i)]});
        }
        for (std::size_t k = 0; k < procs.size(); ++k) {
            const std::size_t i = start + k;
            SCOPED_TRACE(QFileInfo(paths[qsizetype(i)]).fileName().toStdString());
            QProcess& node = *procs[k];
            ASSERT_TRUE(node.waitForFinished(180000));
            const QByteArray out = node.readAllStandardOutput();
            const QJsonObject result = QJsonDocument::fromJson(out.trimmed().split('\n').last()).object();
            ASSERT_FALSE(result.isEmpty()) << out.toStdString() << node.readAllStandardError().toStdString();
            EXPECT_FALSE(result.value("critical").toBool()) << "error bits " << result.value("error").toInt();
            check(i, result.value("entities").toObject());
        }
    }
}

QString nativeBinDir(const QString& drawingsDir)
{
    return QDir(drawingsDir).absoluteFilePath(QStringLiteral("../../tools/libredwg/bin"));
}

QList<QJsonObject> readNative(const QString& binDir, const QStringList& paths, bool errorsOnly)
{
    const QString script = QDir(testenv::sourceDir()).filePath(QStringLiteral("tests/tools/libredwg_native_check.py"));
    QList<QJsonObject> results;
    // A few programs at a time: the tests that call this run side by side.
    constexpr qsizetype kParallel = 3;
    for (qsizetype start = 0; start < paths.size(); start += kParallel) {
        std::vector<std::unique_ptr<QProcess>> procs;
        for (qsizetype i = start; i < std::min(start + kParallel, paths.size()); ++i) {
            QStringList args{script};
            if (errorsOnly)
                args << QStringLiteral("--errors-only");
            args << binDir << paths[i];
            procs.push_back(std::make_unique<QProcess>());
            procs.back()->start(QStringLiteral("/usr/bin/python3"), args);
        }
        for (auto& p : procs) {
            p->waitForFinished(600000);
            const QByteArray out = p->readAllStandardOutput().trimmed();
            QJsonObject result = QJsonDocument::fromJson(out.split('\n').last()).object();
            if (result.isEmpty())
                result.insert(QStringLiteral("failed"), QString::fromUtf8(out + p->readAllStandardError()));
            results.append(result);
        }
    }
    return results;
}

}  // namespace libredwg
