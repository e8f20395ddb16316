#pragma once
// The inputs of a conversion pass: the folder check before a run, the expansion of chosen
// folders into their entries, the filter on drawing and raster endings and the output names.
#include <QString>
#include <QStringList>

namespace launcher {

// False after a message when the work folder equals the target folder, or a chosen entry lies
// in the work folder (work files would be converted or overwritten).
bool CheckConversionFolders(const QStringList& chosen, const QString& targetFolder,
                            const QString& workFolder);

// folder + "/" + name of every entry of the folder (not of its subfolders) in the order the
// file system lists them, "." and ".." and subfolders included; their sizes as texts and the
// total. Returns the number of entries; a folder that cannot be read gives none.
int ExpandInputFolder(const QString& folder, QStringList& entries, QStringList& sizes,
                      qint64& totalSize);

// True when the text, in lower case, ends in one of the seven drawing and raster endings.
bool HasConvertibleEnding(const QString& path);

// The read inputs with every folder replaced by its entries; texts of at most 4 characters are
// dropped.
QStringList ExpandInputs(const QStringList& readInputs);

// Final inputs and their outputs: outputFolder (with its separator) + prefix + the input's
// name and extension.
struct FinalInputs {
    QStringList inputs;
    QStringList outputs;
    QStringList refused;  // names that a line-based work file cannot carry (line breaks)
};
FinalInputs FilterInputs(const QStringList& expanded, const QString& outputFolder,
                         const QString& prefix);

// The file's length in MB (bytes / 1024 / 1024), 0 when it cannot be opened.
double GetFileSizeInMB(const QString& path);

}  // namespace launcher
