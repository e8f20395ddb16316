#pragma once
// The drawings of a pass (a conversion, or an analysis) handled by several worker processes
// (the program ZelmTRMworker beside the module), each with the conversion library loaded once
// and a work folder of its own below the pass's work folder.
//
// The drawings are handed out one at a time, in the pass's order, to whichever worker is free;
// drawings that share a file (the same input, or the same output name in the same folder) wait
// for each other, so they are converted in the map's order as by one process. Each drawing's
// record is reported (its messages, then its line) in the pass's order.
//
// In a conversion, a cancel marker that appears in the pass's work folder stops the pass: no
// further drawing is handed out, the drawings being converted are finished, and the others are
// reported as not converted. A worker that ends without answering fails its drawing, and the
// pass goes on; a worker that had answered for drawings before is replaced.
#include "pass_files.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace launcher {
struct MapFile;
}

namespace relay {

class ProgressLines;

enum class PassKind { Conversion, Analysis };

// Told of the drawings of a pass as they start and end, and given the time while the pass waits
// (the pass window keeps answering its Cancel button there).
class PassObserver {
public:
    virtual ~PassObserver() = default;
    virtual void started(int index) = 0;
    virtual void finished(int done) = 0;  // drawings finished so far
    virtual void idle() = 0;
};

// What the workers of a pass are given.
struct PassTasks {
    PassKind kind = PassKind::Conversion;
    // The drawings, in the pass's order: the map's inputs for a conversion, the drawings the
    // entries of an analysis stand for.
    QStringList drawings;
    // The files drawing i shares with others (empty: it shares none).
    std::function<QStringList(int)> sharedFileKeys;
    PassObserver* observer = nullptr;
};

struct ParallelPass {
    std::vector<DrawingRecord> records;  // one per drawing of the tasks, in their order
    bool cancelled = false;
};

// The reason given for the drawings a cancelled pass did not convert.
QString cancelledReason();

// Reports a finished drawing: what its process printed, then its progress line.
void reportDrawing(const ProgressLines& progress, PassKind kind, const QString& drawing, const DrawingRecord& record);

// Handles the tasks with up to `workers` processes; nullopt (nothing done) when no worker could
// be started, and the drawings are left to the calling process.
std::optional<ParallelPass> runWithWorkers(const PassTasks& tasks, const launcher::MapFile& map,
                                           const QString& mapPath, int workers, const ProgressLines& progress);

}  // namespace relay
