#include "relay_run.h"

#include "cancel_watch.h"
#include "conversion_library.h"
#include "converted_list.h"
#include "drawing_analysis.h"
#include "drawing_conversion.h"
#include "layout_split.h"
#include "option_switches.h"
#include "parallel_pass.h"
#include "pass_window.h"
#include "pass_files.h"
#include "progress_lines.h"
#include "worker_count.h"

#include "startmodule/map_file.h"
#include "kit/ops/simplify.h"
#include "platform/configuration_file.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "startmodule/failure_causes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace relay {

namespace {

using launcher::MapFile;
using launcher::MapForm;

// The outcome of a drawing that a cancel stopped the pass before.
constexpr unsigned char kNotReached = 2;

// What the library said about a drawing, from what its worker printed meanwhile: its messages
// without the caption the process gives them, without the toolkit's notes; bytes that are no
// UTF-8 text are kept one character each, for the caller to show escaped.
QString libraryMessages(const QByteArray& output)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(output);
    if (utf8.hasError())
        text = QString::fromLatin1(output);
    QStringList kept;
    for (QString line : text.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u"QStandardPaths:") || line.startsWith(u"qt.") || line.contains(u"propagateSizeHints"))
            continue;
        if (line.startsWith(u"ZelmTRMmodule64-2019: "))
            line.remove(0, 22);
        kept.append(line.trimmed());
    }
    return kept.join(QStringLiteral("; "));
}

class MapRun {
public:
    MapRun(const MapFile& map, const QString& mapPath, const ConversionLibrary& library,
           const ProgressLines& progress, bool window)
        : m_window(window),
          m_map(map),
          m_mapPath(mapPath),
          m_lib(library),
          m_progress(progress),
          m_work(platform::withTrailingSeparator(map.tempFolder)),
          m_program(map.programFolder)
    {
    }

    RunResult conversion();
    RunResult analysis();
    // The map's drawings converted as they are.
    RunResult convertDrawings();
    // Simplifier mode: the temporary drawings the inputs were made into (split into their
    // layouts, simplified, or both) converted; the outcome of an input that of all its drawings.
    RunResult simplifierConversion(const SplitPass& split);
    RunResult prototypeAnalysis();
    // Every input failed for one reason.
    RunResult failAll(const QString& reason);

private:
    // The drawings converted one after the other in this process, the library working in the
    // pass's work folder. A cancel marker written there meanwhile (the user's Cancel) stops it; a
    // failed drawing does not.
    std::vector<DrawingRecord> convertHere(DrawingConversion& conversion, ConvertedList& list);
    // The drawings of an analysis analysed one after the other in this process.
    std::vector<DrawingRecord> analyseHere(const QStringList& drawings);
    // The drawings of the pass with worker processes when the configuration asks for them and
    // there is more than one; nullopt when they are left to this process.
    std::optional<ParallelPass> withWorkers(const PassTasks& tasks);
    // Writes the pass files the workers' records left into the work folder, as one process.
    bool merge(const ParallelPass& pass);
    // The prototype's result lists written by the library; false when it failed.
    bool analysePrototype(const QString& drawing);

    bool m_window;  // a conversion shows the pass window
    std::unique_ptr<PassWindow> m_passWindow;
    const MapFile& m_map;
    const QString& m_mapPath;
    const ConversionLibrary& m_lib;
    const ProgressLines& m_progress;
    QString m_work;
    QString m_program;
};

RunResult MapRun::failAll(const QString& reason)
{
    RunResult result;
    result.outcomes.assign(static_cast<std::size_t>(m_map.inputs.size()), 0);
    result.failures.assign(static_cast<std::size_t>(m_map.inputs.size()), {ZelRelayOtherFailure, reason});
    for (const QString& input : m_map.inputs)
        m_progress.failed(input, reason);
    if (m_map.inputs.isEmpty())
        m_progress.failed(QStringLiteral("(run)"), reason);
    return result;
}

std::vector<DrawingRecord> MapRun::convertHere(DrawingConversion& conversion, ConvertedList& list)
{
    std::vector<DrawingRecord> records(static_cast<std::size_t>(m_map.inputs.size()));
    QHash<QString, QString> renamed;
    CancelWatch watch(m_work);
    bool cancelled = false;
    for (qsizetype i = 0; i < m_map.inputs.size(); ++i) {
        DrawingRecord& record = records[static_cast<std::size_t>(i)];
        record.index = static_cast<qint32>(i);
        if (cancelled) {
            record.reason = cancelledReason();
            record.cause = ZelRelayCancelled;
        } else {
            if (m_passWindow)
                m_passWindow->started(int(i));
            record.saved = conversion.convert(i, list, renamed, record.reason, record.cause);
            cancelled = watch.changed();
        }
        if (m_passWindow)
            m_passWindow->finished(int(i + 1));
        reportDrawing(m_progress, PassKind::Conversion, m_map.inputs[i], record);
    }
    list.replacePaths(renamed);
    return records;
}

std::vector<DrawingRecord> MapRun::analyseHere(const QStringList& drawings)
{
    std::vector<DrawingRecord> records(static_cast<std::size_t>(drawings.size()));
    for (qsizetype i = 0; i < drawings.size(); ++i) {
        DrawingRecord& record = records[static_cast<std::size_t>(i)];
        record.index = static_cast<qint32>(i);
        if (analyseDrawing(m_lib, drawings[i], m_program, m_work, record.reason))
            record.saved = drawings[i];
        reportDrawing(m_progress, PassKind::Analysis, drawings[i], record);
    }
    return records;
}

std::optional<ParallelPass> MapRun::withWorkers(const PassTasks& tasks)
{
    // With the pass window every drawing goes to a worker, so no job window of the library's
    // appears beside it.
    const bool window = tasks.observer != nullptr;
    if (tasks.drawings.size() <= 1 && !window)
        return std::nullopt;
    const int workers = ConversionProcessCount();
    if (workers <= 1 && !window)
        return std::nullopt;
    return runWithWorkers(tasks, m_map, m_mapPath, std::max(workers, 1), m_progress);
}

bool MapRun::merge(const ParallelPass& pass)
{
    if (mergePassFiles(m_work, pass.records, pass.cancelled))
        return true;
    m_progress.failed(QStringLiteral("(run)"),
                      QStringLiteral("the files of the pass could not all be written into %1").arg(m_work));
    return false;
}

RunResult MapRun::conversion()
{
    if (m_map.optionFile.isEmpty() || !QFileInfo(m_map.optionFile).isFile())
        return failAll(QStringLiteral("the option file %1 does not exist").arg(m_map.optionFile));
    const bool layouts = LayoutExtractionRequested(m_map.optionFile);
    if (!SimplifyingRequested(m_map.optionFile))
        return layouts ? simplifierConversion(splitIntoLayouts(m_map, m_work)) : convertDrawings();
    const SimplifySwitches switches = SimplifyingSwitches(m_map.optionFile);
    kit::SimplifyOptions options;
    options.textsToLines = switches.texts;
    options.arcsToPolylines = switches.arcs;
    options.dashesToPieces = switches.linetypes;
    options.removeLayers = switches.layers;
    return simplifierConversion(layouts ? splitIntoLayouts(m_map, m_work, &options)
                                        : simplifyDrawings(m_map, m_work, options));
}

RunResult MapRun::simplifierConversion(const SplitPass& split)
{
    const MapFile map = splitMap(m_map, split);
    // The simplifier list: the temporary drawings, one a line.
    const QString listPath =
        m_map.simplifierMap.isEmpty() ? m_work + QString::fromUtf16(launcher::kSimplifierMapName) : m_map.simplifierMap;
    if (!platform::writeTextLines(listPath, map.inputs, platform::TextWriteMode::Utf16LE, true))
        m_progress.failed(QStringLiteral("(run)"), QStringLiteral("the simplifier list %1 could not be written").arg(listPath));
    for (qsizetype i = 0; i < m_map.inputs.size(); ++i)
        if (const auto& failure = split.failures[static_cast<std::size_t>(i)]; failure.first != ZelRelayConverted)
            m_progress.failed(m_map.inputs[i], failure.second);

    RunResult parts;
    parts.ok = true;
    if (!map.inputs.isEmpty()) {
        // The workers read the drawings of the split from a map of their own.
        const QString mapPath = m_work + QStringLiteral("trmx2019-layouts.map");
        QString error;
        if (launcher::WriteMapFile(mapPath, map, &error)) {
            parts = MapRun(map, mapPath, m_lib, m_progress, m_window).convertDrawings();
        } else {
            m_progress.failed(mapPath, error);
            parts = MapRun(map, mapPath, m_lib, m_progress, false).failAll(error);
        }
        QFile::remove(mapPath);
    }

    // The output list: the converted drawings, one a line.
    QStringList converted;
    for (std::size_t k = 0; k < parts.outcomes.size(); ++k)
        if (parts.outcomes[k] == 1)
            converted.append(parts.saved[static_cast<qsizetype>(k)]);
    platform::writeTextLines(m_work + QString::fromUtf16(kSplitOutputListName), converted,
                             platform::TextWriteMode::Utf16LE, true);

    RunResult result;
    result.ok = parts.ok;
    const std::size_t count = static_cast<std::size_t>(m_map.inputs.size());
    result.outcomes.assign(count, 1);
    result.failures.assign(count, {ZelRelayConverted, QString()});
    std::vector<QStringList> failedLayouts(count);
    std::vector<bool> notReached(count, false);
    for (std::size_t k = 0; k < split.drawings.size(); ++k) {
        const SplitDrawing& d = split.drawings[k];
        const std::size_t i = static_cast<std::size_t>(d.input);
        const unsigned char outcome = k < parts.outcomes.size() ? parts.outcomes[k] : 0;
        if (outcome == 2) {
            notReached[i] = true;
        } else if (outcome != 1) {
            const auto& failure = k < parts.failures.size() ? parts.failures[k]
                                                            : std::pair<qint32, QString>{ZelRelayOtherFailure, QString()};
            if (failedLayouts[i].isEmpty())
                result.failures[i].first = failure.first;
            failedLayouts[i].append(d.layout.isEmpty() ? failure.second
                                                       : QStringLiteral("layout %1: %2").arg(d.layout, failure.second));
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (split.failures[i].first != ZelRelayConverted) {
            result.outcomes[i] = 0;
            result.failures[i] = split.failures[i];
        } else if (!failedLayouts[i].isEmpty()) {
            result.outcomes[i] = 0;
            result.failures[i].second = failedLayouts[i].join(QStringLiteral("; "));
        } else if (notReached[i]) {
            result.outcomes[i] = kNotReached;
            result.failures[i] = {ZelRelayCancelled, cancelledReason()};
        }
        result.ok = result.ok && result.outcomes[i] == 1;
    }
    // The temporary drawings have served.
    for (const QString& folder : split.folders)
        QDir(folder).removeRecursively();
    return result;
}

RunResult MapRun::convertDrawings()
{
    ConvertedList list(m_work + QString::fromUtf16(kConvertedListName));
    list.clear();
    DrawingConversion conversion(m_map, m_lib, m_work);
    if (m_window && !m_map.inputs.isEmpty())
        m_passWindow = std::make_unique<PassWindow>(m_work, m_map.inputs, m_map.targetKind, m_map.targetVersion);
    std::optional<ParallelPass> parallel =
        withWorkers({PassKind::Conversion, m_map.inputs, [&conversion](int i) { return conversion.sharedFileKeys(i); },
                     m_passWindow.get()});
    const bool merged = !parallel || merge(*parallel);
    const std::vector<DrawingRecord> records = parallel ? std::move(parallel->records) : convertHere(conversion, list);

    RunResult result;
    result.ok = merged;
    result.outcomes.reserve(records.size());
    result.failures.reserve(records.size());
    result.saved.reserve(static_cast<qsizetype>(records.size()));
    for (const DrawingRecord& record : records) {
        result.saved.append(record.saved);
        const unsigned char failed = record.cause == ZelRelayCancelled ? kNotReached : 0;
        result.outcomes.push_back(record.saved.isEmpty() ? failed : 1);
        result.ok = result.ok && !record.saved.isEmpty();
        if (!record.saved.isEmpty())
            result.failures.push_back({ZelRelayConverted, QString()});
        else if (record.cause == ZelRelayLibraryFailed)
            // What the library said about the drawing (its message boxes in a worker).
            result.failures.push_back({record.cause, libraryMessages(record.output)});
        else
            result.failures.push_back({record.cause ? record.cause : qint32(ZelRelayOtherFailure), record.reason});
    }

    // The AutoCAD scripts of the converted drawings, when the options ask for them.
    if (ScriptsRequested(platform::configurationFile(), m_map.optionFile) &&
        std::find(result.outcomes.begin(), result.outcomes.end(), 1) != result.outcomes.end()) {
        const bool silent = m_map.batchFlag.value_or(false) || m_map.suppressMessages;
        if (m_passWindow)
            m_passWindow->step(QStringLiteral("AutoCAD-Skripte werden geschrieben"));
        if (m_lib.makeScripts(wide(m_map.optionFile), u"", wide(m_program), wide(m_work),
                              wide(m_map.outputFolder), 0, silent ? 1 : 0) == 0) {
            m_progress.failed(QStringLiteral("(scripts)"),
                              QStringLiteral("the AutoCAD scripts were not written"));
            result.ok = false;
        }
    }
    return result;
}

RunResult MapRun::analysis()
{
    const std::vector<AnalysisTask> tasks = analysisTasks(m_map.inputs);
    QStringList drawings;
    drawings.reserve(static_cast<qsizetype>(tasks.size()));
    for (const AnalysisTask& task : tasks)
        drawings.append(task.drawing);
    // The analyses share no file but the work folder's, whose files the merge puts together.
    std::optional<ParallelPass> parallel = withWorkers({PassKind::Analysis, drawings, {}});
    RunResult result;
    result.ok = !parallel || merge(*parallel);
    const std::vector<DrawingRecord> records = parallel ? std::move(parallel->records) : analyseHere(drawings);

    result.outcomes.assign(static_cast<std::size_t>(m_map.inputs.size()), 1);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        if (records[i].saved.isEmpty()) {
            result.outcomes[static_cast<std::size_t>(tasks[i].entry)] = 0;
            result.ok = false;
        }
    }
    return result;
}

bool MapRun::analysePrototype(const QString& drawing)
{
    // A prototype's layers, linetypes and text styles reach the GUI program only through the
    // prototype result lists "mar.41" to "mar.44", which the analysis writes when both its
    // analysis switch and its prototype-list switch are set: the conversion function takes
    // them as its second and third switch (no option file, nothing saved; 0 is success).
    return m_lib.convert(u"", wide(drawing), wide(m_program), wide(m_work), wide(m_work), kLanguageGerman, 0, 0, 1,
                         1, 0, 0) == 0;
}

RunResult MapRun::prototypeAnalysis()
{
    RunResult result;
    const QString& prototype = m_map.prototypeDrawing;
    if (!QFileInfo(prototype).isFile())
        m_progress.failed(prototype, QStringLiteral("the prototype drawing does not exist"));
    else if (!analysePrototype(prototype))
        m_progress.failed(prototype, QStringLiteral("the analysis failed"));
    else {
        m_progress.analysed(prototype);
        result.ok = true;
    }
    return result;
}

}  // namespace

RunResult runMap(const QString& mapPath, const ConversionLibrary* library,
                 const QString& loadError, bool progressLines, bool window)
{
    const ProgressLines progress(progressLines);
    QString error;
    const std::optional<MapFile> map = launcher::ReadMapFile(mapPath, &error);
    if (!map) {
        progress.failed(mapPath, error);
        return RunResult();
    }
    if (map->tempFolder.isEmpty()) {
        progress.failed(mapPath, QStringLiteral("the map names no temp folder"));
        return RunResult();
    }
    if (!library) {
        static const ConversionLibrary kNone;
        return MapRun(*map, mapPath, kNone, progress, false).failAll(loadError);
    }
    MapRun run(*map, mapPath, *library, progress, window);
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
