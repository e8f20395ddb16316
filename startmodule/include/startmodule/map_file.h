#pragma once
// The map file "trmx2019.map": the description of one call of the start module, written by the
// GUI program right before the call and read by the module. UTF-16LE with a byte-order mark and
// CR LF line ends, one value a line, 19 fields in fixed order; fields 15 and 16 are a count line
// followed by that many lines. Fields 17 and 18 tell the form: conversion, analysis or
// prototype analysis.
#include <QString>
#include <QStringList>

#include <optional>

namespace launcher {

inline constexpr char16_t kMapFileName[] = u"trmx2019.map";
inline constexpr char16_t kSimplifierListName[] = u"dwgsimplifirer.lst";
inline constexpr char16_t kSimplifierMapName[] = u"dwgsimplifirer.map";
// The longest map path, and simplifier path, a caller's buffer of 1024 characters holds.
inline constexpr int kMapPathBufferSize = 1024;

enum class MapForm { Conversion, Analysis, PrototypeAnalysis };

struct MapFile {
    QString fileList;                // 1: the pass's file list (conversion), else empty
    QString optionFile;              // 2: the temporary option file (conversion), else empty
    int targetKind = 0;              // 3: 0 DWG, 1 DXF, 2 binary DXF
    int targetVersion = 0;           // 4
    int scriptCadVersion = 0;        // 5
    QString outputFolder;            // 6: with a trailing separator (conversion), else empty
    QString tempFolder;              // 7
    QString programFolder;           // 8: without a trailing separator
    bool suppressMessages = false;   // 9
    // 10 is always "0".
    std::optional<bool> batchFlag;   // 11: "1" / "0", or an empty line when not set
    QString simplifierList;          // 12
    QString simplifierMap;           // 13
    QString heldTempFolder;          // 14
    QStringList inputs;              // 15
    QStringList outputs;             // 16: one per input (conversion), else empty
    MapForm form = MapForm::Conversion;  // 17 and 18
    QString prototypeDrawing;        // 19: the prototype drawing; a single blank otherwise
};

// tempFolder + "trmx2019.map" (one separator between).
QString MapFilePath(const QString& tempFolder);

// The conversion form. tempFolder and outputFolder get a trailing separator here;
// heldTempFolder is written as held program-wide.
MapFile ConversionMap(const QString& fileList, const QString& optionFile, int targetKind,
                      int targetVersion, int scriptCadVersion, const QString& outputFolder,
                      const QString& tempFolder, const QString& heldTempFolder,
                      const QString& programFolder, bool suppressMessages, bool batchFlag,
                      QStringList inputs, QStringList outputs);
// The analysis form: entries as chosen (files and folders, not expanded). batchFlag is empty
// from the wizard, the batch flag from the document.
MapFile AnalysisMap(const QString& tempFolder, const QString& programFolder,
                    bool suppressMessages, std::optional<bool> batchFlag, QStringList entries);
// The prototype analysis form: heldTempFolder as held program-wide.
MapFile PrototypeAnalysisMap(const QString& heldTempFolder, const QString& programFolder,
                             bool suppressMessages, const QString& prototypeDrawing);

// Creates (truncates) the file, owner-only, and writes the 19 fields. False, with nothing
// written, when the file cannot be created or a value holds a line break (it would shift every
// later field).
bool WriteMapFile(const QString& path, const MapFile& map, QString* error = nullptr);

// Reads a map file written by WriteMapFile. Every count is checked against the lines the file
// holds; a file that is missing, cut short or malformed gives nullopt and a readable reason.
std::optional<MapFile> ReadMapFile(const QString& path, QString* error = nullptr);

}  // namespace launcher
