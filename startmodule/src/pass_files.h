#pragma once
// The files a conversion pass leaves in its work folder for the GUI program, and how the
// drawings of a pass converted by several worker processes (each with its own work folder) are
// put together into them: exactly what one process converting the drawings in the map's order
// would have left.
//
// A worker clears these files in its folder before each drawing and collects them after it, so
// each drawing's record holds only what that drawing wrote. The merge then goes through the
// records in the map's order: the converted-drawings list gets every drawing's groups, the
// translation counter the sum of what each drawing added, and every other file the content of
// the last drawing that wrote it.
//
// An analysis writes result files of the library's choosing: a worker takes every file of its
// folder (but its own) for the drawing's, and the merge keeps the last drawing's of each.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace relay {

// What one drawing of a pass did and left behind.
struct DrawingRecord {
    qint32 index = -1;                                 // the drawing's place in the map
    QString saved;                                     // the saved (or analysed) drawing; empty when it failed
    QString reason;                                    // why it failed; for a saved drawing, a note on its name
    qint32 cause = 0;                                  // ZelRelayFailureCause of a failure
    QList<std::pair<QString, QString>> renamed;        // saved names the module changed
    QStringList convertedLines;                        // the lines it added to the converted list
    std::optional<qint64> counted;                     // what it added to the translation counter
    QList<std::pair<QString, QByteArray>> files;       // every other pass file it wrote, by name
    QByteArray output;                                 // what its process printed meanwhile
};

QByteArray encodeRecord(const DrawingRecord& record);
std::optional<DrawingRecord> decodeRecord(const QByteArray& bytes);

// Before a drawing: removes the pass files of the work folder.
void clearPassFiles(const QString& workFolder);
// After a drawing: what it wrote into the pass files of the work folder.
void collectPassFiles(const QString& workFolder, DrawingRecord& record);

// The files of a worker's folder a drawing of an analysis left: every file but what the worker
// prints and the library's inputs, in name order.
QStringList workerFiles(const QString& workerFolder);
// After a drawing of an analysis: the files named, as the drawing's.
void collectFiles(const QString& workerFolder, const QStringList& names, DrawingRecord& record);

// Writes the pass files of the records (in the map's order) into the work folder of the pass.
// keepMarker: the cancel marker of the work folder stays as it is (it asked the pass to stop).
bool mergePassFiles(const QString& workFolder, const std::vector<DrawingRecord>& records, bool keepMarker);

// The library's inputs a worker's folder gets a copy of from the work folder of the pass.
void copyLibraryInputs(const QString& workFolder, const QString& workerFolder);

}  // namespace relay
