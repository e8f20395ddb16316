#include "relay_run.h"

#include "cancel_watch.h"
#include "conversion_library.h"
#include "converted_list.h"
#include "drawing_conversion.h"
#include "option_switches.h"
#include "parallel_pass.h"
#include "pass_files.h"
#include "progress_lines.h"
#include "worker_count.h"

#include "launcher/map_file.h"
#include "platform/paths.h"
#include "settings/settings_globals.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace relay {

namespace {

using launcher::MapFile;
using launcher::MapForm;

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
    MapRun(const MapFile& map, const QString& mapPath, const ConversionLibrary& library,
           const ProgressLines& progress)
        : m_map(map),
          m_mapPath(mapPath),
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
    // The drawings converted one after the other in this process, the library working in the
    // pass's work folder. A cancel marker written there meanwhile by anyone but the pass stops it.
    std::vector<DrawingRecord> convertHere(DrawingConversion& conversion, ConvertedList& list);
    bool analyseOne(const QString& drawing, bool prototype);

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
    for (const QString& input : m_map.inputs)
        m_progress.failed(input, reason);
    if (m_map.inputs.isEmpty())
        m_progress.failed(QStringLiteral("(run)"), reason);
    writeCancelMarker(m_work);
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
        } else {
            record.saved = conversion.convert(i, list, renamed, record.reason);
            if (record.saved.isEmpty()) {
                // Every failure leaves the marker, also those the library never saw.
                writeCancelMarker(m_work);
                watch.accept();
            } else {
                cancelled = watch.changed();
            }
        }
        reportDrawing(m_progress, m_map, record);
    }
    list.replacePaths(renamed);
    return records;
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

    ConvertedList list(m_work + QString::fromUtf16(kConvertedListName));
    list.clear();
    DrawingConversion conversion(m_map, m_lib, m_work);
    std::optional<ParallelPass> parallel;
    if (const int workers = ConversionProcessCount(); workers > 1 && m_map.inputs.size() > 1)
        parallel = convertWithWorkers(m_map, m_mapPath, conversion, workers, m_progress);
    const bool merged = !parallel || mergePassFiles(m_work, parallel->records, parallel->cancelled);
    if (!merged)
        m_progress.failed(QStringLiteral("(run)"),
                          QStringLiteral("the files of the pass could not all be written into %1").arg(m_work));
    const std::vector<DrawingRecord> records = parallel ? std::move(parallel->records) : convertHere(conversion, list);

    RunResult result;
    result.ok = merged;
    result.outcomes.reserve(records.size());
    for (const DrawingRecord& record : records) {
        result.outcomes.push_back(record.saved.isEmpty() ? 0 : 1);
        result.ok = result.ok && !record.saved.isEmpty();
    }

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
        return MapRun(*map, mapPath, kNone, progress).failAll(loadError);
    }
    MapRun run(*map, mapPath, *library, progress);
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
