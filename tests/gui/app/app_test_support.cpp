#include "app_test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "helpers/startup_values.h"
#include "startmodule/map_file.h"
#include "launcher/run_state.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "settings/program_options.h"
#include "settings/settings_globals.h"
#include "test_env.h"

namespace apptest {

void setFolders(const QString& programFolder)
{
    settings::InitSettingsGlobals();
    g_szProgramFolder = programFolder;
    settings::programOptions() = settings::ProgramOptions();
    startupValues() = StartupValues{};
    launcher::runState() = launcher::ConversionRunState{};
}

std::unique_ptr<CMavrin01Doc> bareDocument()
{
    const QString program = testenv::testDir() + "/program";
    QDir().mkpath(program);
    setFolders(program);
    return std::make_unique<CMavrin01Doc>();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

launcher::StartModuleFunction RecordingModule::function()
{
    return [this](const QString& mapPath, bool) {
        launcher::ModuleResult result;
        QString error;
        const auto map = launcher::ReadMapFile(mapPath, &error);
        EXPECT_TRUE(map.has_value()) << error.toStdString();
        if (!map)
            return result;
        calls.push_back({mapPath, map->inputs, map->outputs, map->form == launcher::MapForm::Analysis});
        result.success = true;
        for (qsizetype i = 0; i < map->outputs.size(); ++i) {
            const bool fail = failNames.contains(QFileInfo(map->inputs[i]).fileName());
            if (!fail && writeOutputs) {
                QFile::remove(map->outputs[i]);
                QFile::copy(map->inputs[i], map->outputs[i]);
            }
            result.outcomes.push_back(!fail);
            result.success = result.success && !fail;
        }
        if (!cancelLine.isNull())
            platform::writeTextLines(map->tempFolder + "norvane-2019-cancel.tmp", {cancelLine});
        return result;
    };
}

}  // namespace apptest

namespace apptest {

void waitUntil(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
}

void finishApplicationLoop()
{
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

}  // namespace apptest
