#pragma once
// Helpers of the GUI program's tests: a document on a chosen program folder, small files, and a
// recording stand-in for the start module.
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "app/document.h"
#include "launcher/start_module_call.h"

namespace apptest {

// The program-wide folders set for a test: program folder as given, temp folder the user's.
void setFolders(const QString& programFolder);
// A document on an empty program folder of the test (no data files: built-in defaults only).
std::unique_ptr<CMavrin01Doc> bareDocument();

// A batch run ends the program's event loop (QCoreApplication::exit); with no loop running the
// request stays pending and every later modal loop would end at once. Runs and ends one loop so
// the next test starts clean.
void finishApplicationLoop();

// Processes events until done() holds or the time is up (the timers of a batch run fire).
void waitUntil(const std::function<bool()>& done, int milliseconds = 20000);

void writeFile(const QString& path, const QByteArray& bytes = "0");
QByteArray readFile(const QString& path);

// Stands in for the start module: records every call with the map's inputs and outputs and
// "converts" each input by copying it to its output, except the inputs whose file names are
// in failNames. cancelLine: when set, written as the first line of the cancel marker.
struct RecordingModule {
    struct Call {
        QString mapPath;
        QStringList inputs;
        QStringList outputs;
        bool analysis = false;
    };
    std::vector<Call> calls;
    QSet<QString> failNames;
    QString cancelLine;
    bool writeOutputs = true;

    launcher::StartModuleFunction function();
};

}  // namespace apptest
