#include "relay_run.h"

#include "conversion_library.h"
#include "converted_list.h"
#include "progress_lines.h"
#include "option_switches.h"

#include "launcher/map_file.h"
#include "platform/file_identity.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "settings/settings_globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <cstdio>

namespace relay {

namespace {

using launcher::MapFile;
using launcher::MapForm;

// The library's job texts: German.
constexpr int kLanguageGerman = 3;
const QString kCancelMarkerName = QStringLiteral("norvane-2019-cancel.tmp");

// A text for a library argument: the UTF-16 units of the text, terminated.
const char16_t* wide(const QString& text) { return reinterpret_cast<const char16_t*>(text.utf16()); }

// The failure marker the GUI program tests after a run; the library writes it for the drawings
// it fails, the module for the failures it finds itself.
void writeCancelMarker(const QString& folder)
{
    if (!folder.isEmpty())
        platform::writeTextLines(platform::joinPath(folder, kCancelMarkerName),
                                 {QStringLiteral("cancel")}, platform::TextWriteMode::Utf16LE, true);
}

// The drawings an analysis entry stands for: a folder gives its DWG and DXF files (not those of
// its subfolders), in name order; anything else stands for itself.
QStringList analysisDrawings(const QString& entry)
{
    const QFileInfo info(entry);
    if (!info.isDir())
        return {entry};
    QStringList drawings;
    const QDir folder(entry);
    const QStringList names = folder.entryList({QStringLiteral("*.dwg"), QStringLiteral("*.dxf")},
                                               QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names)
        drawings.append(folder.filePath(name));
    return drawings;
}

class MapRun {
public:
    MapRun(const MapFile& map, const ConversionLibrary& library, const ProgressLines& progress)
        : m_map(map),
          m_lib(library),
          m_progress(progress),
          m_work(platform::withTrailingSeparator(map.tempFolder)),
          m_program(map.programFolder)
    {
    }

    RunResult conversion();
    RunResult analysis();
    RunResult prototypeAnalysis();
    // Every input failed for one reason.
    RunResult failAll(const QString& reason);

private:
    // One drawing: converted into its output folder; the saved path, or empty with a reason.
    QString convertOne(const QString& input, const QString& output, ConvertedList& list,
                       QHash<QString, QString>& renamed, QString& reason);
    bool analyseOne(const QString& drawing, bool prototype);
    // The path names one of the run's inputs (the same file for the file system).
    bool isInput(const QString& path) const;
    // The path the library saves a drawing under in that folder: the input's name, "-Norvane"
    // when the folder is the input's own, and the extension of the option file's kind.
    QString librarySavePath(const QString& folder, const QString& input) const;

    const MapFile& m_map;
    const ConversionLibrary& m_lib;
    const ProgressLines& m_progress;
    QString m_work;
    QString m_program;
    QString m_savedExtension;  // of the drawings the library saves in this run
    mutable std::optional<platform::FileSet> m_inputFiles;  // filled on first use
};

bool MapRun::isInput(const QString& path) const
{
    if (!m_inputFiles) {
        m_inputFiles.emplace();
        for (const QString& input : m_map.inputs)
            m_inputFiles->insert(input);
    }
    return m_inputFiles->contains(path);
}

QString MapRun::librarySavePath(const QString& folder, const QString& input) const
{
    const QString inputFolder = platform::folderOf(input);
    const bool own = platform::sameFile(folder, inputFolder.isEmpty() ? QStringLiteral(".") : inputFolder) ||
                     QDir::cleanPath(folder).compare(QDir::cleanPath(inputFolder), Qt::CaseInsensitive) == 0;
    return platform::withTrailingSeparator(folder) + platform::baseNameOf(input) +
           (own ? QStringLiteral("-Norvane") : QString()) + m_savedExtension;
}

RunResult MapRun::failAll(const QString& reason)
{
    RunResult result;
    result.outcomes.assign(static_cast<std::size_t>(m_map.inputs.size()), 0);
    for (const QString& input : m_map.inputs)
        m_progress.failed(input, reason);
    if (m_map.inputs.isEmpty())
        m_progress.failed(QStringLiteral("(run)"), reason);
    writeCancelMarker(m_work);
    return result;
}

QString MapRun::convertOne(const QString& input, const QString& output, ConvertedList& list,
                           QHash<QString, QString>& renamed, QString& reason)
{
    if (!QFileInfo(input).isFile()) {
        reason = QStringLiteral("the input file does not exist");
        return QString();
    }
    QString folder = platform::folderOf(output);
    if (folder.isEmpty())
        folder = m_map.outputFolder;
    if (!QFileInfo(folder).isDir()) {
        reason = QStringLiteral("the output folder %1 does not exist").arg(folder);
        return QString();
    }

    // The library keeps its own input; the other inputs of this run are kept here, before
    // anything is saved: neither the library's name nor the prefixed one may be an input's.
    const QString savePath = librarySavePath(folder, input);
    const QString base = platform::baseNameOf(output);
    const bool prefixed = base != platform::baseNameOf(input);
    for (const QString& target :
         {savePath, prefixed ? platform::folderOf(savePath) + base + m_savedExtension : QString()}) {
        if (!target.isEmpty() && isInput(target)) {
            reason = QStringLiteral("the output name %1 is an input of this run").arg(target);
            return QString();
        }
    }

    // Result 0 is success for this function.
    const int failed = m_lib.convert(wide(m_map.optionFile), wide(input), wide(m_program),
                                     wide(m_work), wide(folder), kLanguageGerman, 0, 0, 0, 0, 1, 0);
    const QStringList saved = list.takeNewPaths();
    if (failed != 0) {
        reason = QStringLiteral("the conversion library reported a failure");
        return QString();
    }
    if (saved.isEmpty() || !QFileInfo::exists(saved.last())) {
        reason = QStringLiteral("the conversion library saved no drawing");
        return QString();
    }
    QString path = saved.last();

    // The output name of the map carries a prefix the library does not know: the saved
    // drawing takes that name, which must not be an input's.
    if (prefixed) {
        const QString target = platform::folderOf(path) + base + platform::extensionOf(path);
        if (isInput(target)) {
            reason = QStringLiteral("the output name %1 is an input of this run").arg(target);
            return QString();
        }
        if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) != 0) {
            reason = QStringLiteral("the converted drawing %1 could not be named %2").arg(path, target);
            return QString();
        }
        renamed.insert(path, target);
        path = target;
    }
    return path;
}

RunResult MapRun::conversion()
{
    if (m_map.optionFile.isEmpty() || !QFileInfo(m_map.optionFile).isFile())
        return failAll(QStringLiteral("the option file %1 does not exist").arg(m_map.optionFile));
    // The drawings of simplifier mode come from a splitting and simplifying stage this version
    // does not have: converting nothing must not pass for a success.
    if (SimplifierRequested(m_map.optionFile))
        return failAll(QStringLiteral("splitting drawings into layouts and simplifying drawings "
                                      "are not available in this version"));

    m_savedExtension = SavedDrawingExtension(m_map.optionFile);
    RunResult result;
    result.ok = true;
    result.outcomes.reserve(static_cast<std::size_t>(m_map.inputs.size()));
    ConvertedList list(m_work + QString::fromUtf16(kConvertedListName));
    list.clear();
    QHash<QString, QString> renamed;
    for (qsizetype i = 0; i < m_map.inputs.size(); ++i) {
        const QString& input = m_map.inputs[i];
        QString reason;
        const QString saved = convertOne(input, m_map.outputs[i], list, renamed, reason);
        if (saved.isEmpty()) {
            m_progress.failed(input, reason);
            result.ok = false;
            result.outcomes.push_back(0);
            // Every failure leaves the marker, also those the library never saw.
            writeCancelMarker(m_work);
        } else {
            m_progress.converted(input, saved);
            result.outcomes.push_back(1);
        }
    }
    list.replacePaths(renamed);

    // The AutoCAD scripts of the converted drawings, when the options ask for them.
    if (ScriptsRequested(settings::ConfigurationFilePath(), m_map.optionFile) &&
        std::find(result.outcomes.begin(), result.outcomes.end(), 1) != result.outcomes.end()) {
        const bool silent = m_map.batchFlag.value_or(false) || m_map.suppressMessages;
        if (m_lib.makeScripts(wide(m_map.optionFile), u"", wide(m_program), wide(m_work),
                              wide(m_map.outputFolder), 0, silent ? 1 : 0) == 0) {
            m_progress.failed(QStringLiteral("(scripts)"),
                              QStringLiteral("the AutoCAD scripts were not written"));
            result.ok = false;
        }
    }
    return result;
}

bool MapRun::analyseOne(const QString& drawing, bool prototype)
{
    // A prototype's layers, linetypes and text styles reach the GUI program only through the
    // prototype result lists "mar.41" to "mar.44", which the analysis writes when both its
    // analysis switch and its prototype-list switch are set: the conversion function takes
    // them as its second and third switch (no option file, nothing saved; 0 is success).
    if (prototype)
        return m_lib.convert(u"", wide(drawing), wide(m_program), wide(m_work), wide(m_work), kLanguageGerman, 0,
                             0, 1, 1, 0, 0) == 0;
    return m_lib.analyse(wide(drawing), wide(m_program), wide(m_work), kLanguageGerman, 0, 1, 1, 0) != 0;
}

RunResult MapRun::analysis()
{
    RunResult result;
    result.ok = true;
    for (const QString& entry : m_map.inputs) {
        const QStringList drawings = analysisDrawings(entry);
        bool entryOk = !drawings.isEmpty();
        if (drawings.isEmpty())
            m_progress.failed(entry, QStringLiteral("the folder holds no DWG or DXF drawing"));
        for (const QString& drawing : drawings) {
            if (!QFileInfo(drawing).isFile()) {
                m_progress.failed(drawing, QStringLiteral("the input file does not exist"));
                entryOk = false;
            } else if (!analyseOne(drawing, false)) {
                m_progress.failed(drawing, QStringLiteral("the analysis failed"));
                entryOk = false;
            } else {
                m_progress.analysed(drawing);
            }
        }
        result.outcomes.push_back(entryOk ? 1 : 0);
        result.ok = result.ok && entryOk;
    }
    if (!result.ok)
        writeCancelMarker(m_work);
    return result;
}

RunResult MapRun::prototypeAnalysis()
{
    RunResult result;
    const QString& prototype = m_map.prototypeDrawing;
    if (!QFileInfo(prototype).isFile())
        m_progress.failed(prototype, QStringLiteral("the prototype drawing does not exist"));
    else if (!analyseOne(prototype, true))
        m_progress.failed(prototype, QStringLiteral("the analysis failed"));
    else {
        m_progress.analysed(prototype);
        result.ok = true;
    }
    if (!result.ok)
        writeCancelMarker(m_work);
    return result;
}

}  // namespace

RunResult runMap(const QString& mapPath, const ConversionLibrary* library,
                 const QString& loadError, bool progressLines)
{
    const ProgressLines progress(progressLines);
    QString error;
    const std::optional<MapFile> map = launcher::ReadMapFile(mapPath, &error);
    if (!map) {
        progress.failed(mapPath, error);
        writeCancelMarker(platform::folderOf(mapPath));
        return RunResult();
    }
    if (map->tempFolder.isEmpty()) {
        progress.failed(mapPath, QStringLiteral("the map names no temp folder"));
        writeCancelMarker(platform::folderOf(mapPath));
        return RunResult();
    }
    if (!library) {
        static const ConversionLibrary kNone;
        return MapRun(*map, kNone, progress).failAll(loadError);
    }
    MapRun run(*map, *library, progress);
    switch (map->form) {
    case MapForm::Conversion:
        return run.conversion();
    case MapForm::Analysis:
        return run.analysis();
    case MapForm::PrototypeAnalysis:
        return run.prototypeAnalysis();
    }
    return RunResult();
}

}  // namespace relay
