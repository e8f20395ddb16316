#pragma once
// The drawings of a conversion map converted by several worker processes (the program
// ZelmTRMworker beside the module), each with the conversion library loaded once and a work
// folder of its own below the pass's work folder.
//
// The drawings are handed out one at a time, in the map's order, to whichever worker is free;
// drawings that share a file (the same input, or the same output name in the same folder) wait
// for each other, so they are converted in the map's order as by one process. Each drawing's
// record is reported (its messages, then its line) in the map's order.
//
// A cancel marker that appears in the pass's work folder stops the pass: no further drawing is
// handed out, the drawings being converted are finished, and the others are reported as not
// converted. A worker that ends without answering fails its drawing (and the cancel marker says
// so, as for any failed drawing); a worker that had converted drawings before is replaced.
#include "pass_files.h"

#include <QString>

#include <optional>
#include <vector>

namespace launcher {
struct MapFile;
}

namespace relay {

class DrawingConversion;
class ProgressLines;

struct ParallelPass {
    std::vector<DrawingRecord> records;  // one per input of the map, in its order
    bool cancelled = false;
};

// The reason given for the drawings a cancelled pass did not convert.
QString cancelledReason();

// Reports a finished drawing: what its process printed, then its progress line.
void reportDrawing(const ProgressLines& progress, const launcher::MapFile& map, const DrawingRecord& record);

// Converts the map's drawings with up to `workers` processes; nullopt (nothing done) when no
// worker could be started, and the drawings are left to the calling process.
std::optional<ParallelPass> convertWithWorkers(const launcher::MapFile& map, const QString& mapPath,
                                               const DrawingConversion& conversion, int workers,
                                               const ProgressLines& progress);

}  // namespace relay
