#pragma once
// One drawing of a conversion map converted by the library into its output folder: the checks
// the module makes before the library sees the drawing, the library's call, and the renaming to
// the map's output name. The same for a run in this process and for a conversion worker.
#include "startmodule/map_file.h"
#include "startmodule/failure_causes.h"
#include "platform/file_identity.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace relay {

struct ConversionLibrary;
class ConvertedList;

inline constexpr char16_t kCancelMarkerName[] = u"norvane-2019-cancel.tmp";

// The marker that stops the pass (the user's Cancel in the pass window).
void writeCancelMarker(const QString& folder);

// The file does not begin with a DWG version mark ("AC1015", "AC2.10", "MC0.0" ...).
bool lacksDwgMark(const QString& path);

// A text for a library argument: the UTF-16 units of the text, terminated.
inline const char16_t* wide(const QString& text) { return reinterpret_cast<const char16_t*>(text.utf16()); }

// The library's job texts: German.
inline constexpr int kLanguageGerman = 3;

class DrawingConversion {
public:
    // workFolder: the library's work folder for the drawings, with its separator.
    DrawingConversion(const launcher::MapFile& map, const ConversionLibrary& library, QString workFolder);

    // Converts input i of the map. The saved path, or empty with a reason; a drawing the module
    // gave the map's output name is added to renamed (library's name -> map's name). The list
    // is the work folder's converted-drawings list; the groups the library adds are taken from it.
    QString convert(qsizetype i, ConvertedList& list, QHash<QString, QString>& renamed, QString& reason,
                    qint32& cause);

    // The files drawing i reads, saves, renames or deletes beside its input and output, as keys:
    // drawings that share a key must be converted one after the other, in the map's order.
    QStringList sharedFileKeys(qsizetype i) const;

    // The path drawing i is saved under: the library's name for it in its output folder (with
    // the map's prefix, and the extension in upper case for an input whose extension is), or,
    // when an earlier drawing of the map is saved under that name, a name of its own.
    QString finalPath(qsizetype i) const;

private:
    struct FinalName {
        QString path;
        QString note;  // why the drawing was given a name of its own; empty when it was not
    };
    // The final names of every drawing of the map, decided in the map's order.
    void decideFinalNames() const;
    // Converts input i into a private folder below its output folder and moves the saved
    // drawing to its final name: the library never writes over another drawing's output.
    QString convertAside(qsizetype i, const QString& folder, ConvertedList& list,
                         QHash<QString, QString>& renamed, QString& reason, qint32& cause);

    // One call of the library on input with folder as its output folder: the path it saved, or
    // empty with the reason and cause of the failure.
    QString runLibrary(const QString& input, const QString& folder, ConvertedList& list, QString& reason,
                       qint32& cause) const;
    // The path names one of the run's inputs (the same file for the file system).
    bool isInput(const QString& path) const;
    // The output folder of drawing i (the map's output folder when the output names none).
    QString outputFolder(qsizetype i) const;
    // The path the library saves a drawing under in that folder: the input's name, "-Norvane"
    // when the folder is the input's own, and the extension of the option file's kind.
    QString librarySavePath(const QString& folder, const QString& input) const;

    const launcher::MapFile& m_map;
    const ConversionLibrary& m_lib;
    QString m_work;
    QString m_savedExtension;  // of the drawings the library saves in this run
    mutable std::optional<platform::FileSet> m_inputFiles;  // filled on first use
    mutable std::vector<FinalName> m_final;                  // filled on first use
};

}  // namespace relay
