#include "drawing_conversion.h"

#include "conversion_library.h"
#include "converted_list.h"
#include "option_switches.h"

#include "platform/paths.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace relay {

bool lacksDwgMark(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;  // the library says why it cannot be read
    const QByteArray head = file.read(6);
    const auto digitOrDot = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
    if (head.size() < 5 || !(head.startsWith("AC") || head.startsWith("MC")))
        return true;
    for (qsizetype k = 2; k < head.size(); ++k)
        if (!digitOrDot(head[k]))
            return true;
    return false;
}

void writeCancelMarker(const QString& folder)
{
    if (!folder.isEmpty())
        platform::writeTextLines(platform::joinPath(folder, QString::fromUtf16(kCancelMarkerName)),
                                 {QStringLiteral("cancel")}, platform::TextWriteMode::Utf16LE, true);
}

DrawingConversion::DrawingConversion(const launcher::MapFile& map, const ConversionLibrary& library,
                                     QString workFolder)
    : m_map(map), m_lib(library), m_work(std::move(workFolder)),
      m_savedExtension(SavedDrawingExtension(map.optionFile))
{
}

bool DrawingConversion::isInput(const QString& path) const
{
    if (!m_inputFiles) {
        m_inputFiles.emplace();
        for (const QString& input : m_map.inputs)
            m_inputFiles->insert(input);
    }
    return m_inputFiles->contains(path);
}

QString DrawingConversion::outputFolder(qsizetype i) const
{
    const QString folder = platform::folderOf(m_map.outputs[i]);
    return folder.isEmpty() ? m_map.outputFolder : folder;
}

QString DrawingConversion::librarySavePath(const QString& folder, const QString& input) const
{
    const QString inputFolder = platform::folderOf(input);
    const bool own = platform::sameFile(folder, inputFolder.isEmpty() ? QStringLiteral(".") : inputFolder) ||
                     QDir::cleanPath(folder).compare(QDir::cleanPath(inputFolder), Qt::CaseInsensitive) == 0;
    return platform::withTrailingSeparator(folder) + platform::baseNameOf(input) +
           (own ? QStringLiteral("-Norvane") : QString()) + m_savedExtension;
}

QStringList DrawingConversion::sharedFileKeys(qsizetype i) const
{
    // A path as the file system sees it: the folder resolved (links, "..") when it exists.
    const auto key = [](const QString& folder, const QString& name) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        return platform::withTrailingSeparator(canonical.isEmpty() ? QDir::cleanPath(folder) : canonical) + name;
    };
    const QString& input = m_map.inputs[i];
    const QString folder = outputFolder(i);
    // The input itself (deleted or renamed after its conversion on request), and by base name
    // the drawing the library saves and the map's output name, with whatever is written beside
    // them (protocols, temporary files).
    return {key(platform::folderOf(input).isEmpty() ? QStringLiteral(".") : platform::folderOf(input),
                QFileInfo(input).fileName()),
            key(folder, platform::baseNameOf(librarySavePath(folder, input))),
            key(folder, platform::baseNameOf(m_map.outputs[i])),
            key(folder, platform::baseNameOf(finalPath(i)))};
}

namespace {

// An extension written in upper case ("PLAN.DWG") keeps that case in the saved drawing's name.
bool upperCaseExtension(const QString& path)
{
    const QString extension = platform::extensionOf(path);
    return extension.size() > 1 && extension == extension.toUpper() && extension != extension.toLower();
}

}  // namespace

void DrawingConversion::decideFinalNames() const
{
    if (!m_final.empty() || m_map.inputs.isEmpty())
        return;
    const std::size_t count = static_cast<std::size_t>(m_map.inputs.size());
    m_final.resize(count);
    // Most drawings share one output folder: each folder is resolved once.
    QHash<QString, QString> resolved;
    const auto folderKey = [&resolved](const QString& folder) {
        auto it = resolved.constFind(folder);
        if (it == resolved.cend())
            it = resolved.insert(folder, platform::withTrailingSeparator(platform::resolvedPath(folder)));
        return it.value();
    };
    std::vector<QString> keys(count);
    QHash<QString, qsizetype> first;  // output key -> the first drawing saved under it
    for (std::size_t i = 0; i < count; ++i) {
        const qsizetype at = static_cast<qsizetype>(i);
        const QString& input = m_map.inputs[at];
        const QString saved = librarySavePath(outputFolder(at), input);
        const QString base = platform::baseNameOf(m_map.outputs[at]);
        const bool prefixed = base != platform::baseNameOf(input);
        const QString extension = upperCaseExtension(input) ? m_savedExtension.toUpper() : m_savedExtension;
        m_final[i].path = platform::folderOf(saved) + (prefixed ? base : platform::baseNameOf(saved)) + extension;
        keys[i] = folderKey(platform::folderOf(saved)) + platform::fileNameOf(m_final[i].path);
        first.insert(keys[i], std::min(first.value(keys[i], at), at));
    }
    QSet<QString> taken(keys.begin(), keys.end());
    // A later drawing whose name an earlier one takes gets the first free "name-N" beside it;
    // the search for a name goes on where the last one of that name stopped.
    QHash<QString, int> next;
    for (std::size_t i = 0; i < count; ++i) {
        const qsizetype at = static_cast<qsizetype>(i);
        const qsizetype owner = first.value(keys[i]);
        if (owner == at)
            continue;
        const QString wanted = m_final[i].path;
        const QString folder = platform::folderOf(wanted);
        const QString stem = platform::baseNameOf(wanted) + u'-';
        const QString extension = platform::extensionOf(wanted);
        int& n = next[keys[i]];
        n = std::max(n, 2);
        QString candidate, key;
        for (;; ++n) {
            candidate = stem + QString::number(n) + extension;
            key = folderKey(folder) + candidate;
            if (!taken.contains(key) && !isInput(folder + candidate))
                break;
        }
        taken.insert(key);
        m_final[i].path = folder + candidate;
        m_final[i].note = QStringLiteral("saved as %1, since %2 is the output of %3")
                              .arg(candidate, platform::fileNameOf(wanted), m_map.inputs[owner]);
    }
}

QString DrawingConversion::finalPath(qsizetype i) const
{
    decideFinalNames();
    return m_final[static_cast<std::size_t>(i)].path;
}

QString DrawingConversion::runLibrary(const QString& input, const QString& folder, ConvertedList& list,
                                      QString& reason, qint32& cause) const
{
    // Result 0 is success for this function.
    const int failed = m_lib.convert(wide(m_map.optionFile), wide(input), wide(m_map.programFolder),
                                     wide(m_work), wide(folder), kLanguageGerman, 0, 0, 0, 0, 1, 0);
    const QStringList saved = list.takeNewPaths();
    if (failed != 0) {
        reason = QStringLiteral("the conversion library reported a failure");
        cause = ZelRelayLibraryFailed;
        return QString();
    }
    if (saved.isEmpty() || !QFileInfo::exists(saved.last())) {
        reason = QStringLiteral("the conversion library saved no drawing");
        cause = ZelRelayNothingSaved;
        return QString();
    }
    return saved.last();
}

QString DrawingConversion::convertAside(qsizetype i, const QString& folder, ConvertedList& list,
                                        QHash<QString, QString>& renamed, QString& reason, qint32& cause)
{
    const QString& target = m_final[static_cast<std::size_t>(i)].path;
    // Below the output folder, so that the saved drawing reaches its name by a rename on the
    // same file system: whatever is at the name (a link among others) is replaced, never
    // written through.
    QTemporaryDir aside(platform::withTrailingSeparator(folder) + QStringLiteral(".norvane-XXXXXX"));
    if (!aside.isValid()) {
        reason = QStringLiteral("no folder for the converted drawing could be made in %1: %2")
                     .arg(folder, aside.errorString());
        cause = ZelRelayOtherFailure;
        return QString();
    }
    const QString librarySaved = runLibrary(m_map.inputs[i], aside.path(), list, reason, cause);
    if (librarySaved.isEmpty())
        return QString();
    if (std::rename(QFile::encodeName(librarySaved).constData(), QFile::encodeName(target).constData()) != 0) {
        reason = QStringLiteral("the converted drawing could not be named %1: %2")
                     .arg(target, QString::fromLocal8Bit(std::strerror(errno)));
        cause = ZelRelayNotRenamed;
        return QString();
    }
    renamed.insert(librarySaved, target);
    return target;
}

QString DrawingConversion::convert(qsizetype i, ConvertedList& list, QHash<QString, QString>& renamed,
                                   QString& reason, qint32& cause)
{
    const QString& input = m_map.inputs[i];
    if (!QFileInfo(input).isFile()) {
        reason = QStringLiteral("the input file does not exist");
        cause = ZelRelayInputMissing;
        return QString();
    }
    // A file named .dwg that is none would reach the DXF reader and fail with its messages.
    if (input.endsWith(QStringLiteral(".dwg"), Qt::CaseInsensitive) && lacksDwgMark(input)) {
        reason = QStringLiteral("not a DWG drawing");
        cause = ZelRelayNotADwgDrawing;
        return QString();
    }
    const QString folder = outputFolder(i);
    if (!QFileInfo(folder).isDir()) {
        reason = QStringLiteral("the output folder %1 does not exist").arg(folder);
        cause = ZelRelayOutputFolderMissing;
        return QString();
    }

    // The library keeps its own input; the other inputs of this run are kept here, before
    // anything is saved.
    decideFinalNames();
    const FinalName& final = m_final[static_cast<std::size_t>(i)];
    if (isInput(final.path)) {
        reason = QStringLiteral("the output name %1 is an input of this run").arg(final.path);
        cause = ZelRelayOutputIsInput;
        return QString();
    }
    const QString savePath = librarySavePath(folder, input);
    // A link at the name would be written through: the drawing is saved aside and replaces it.
    if (final.path != savePath || QFileInfo(final.path).isSymLink()) {
        const QString path = convertAside(i, folder, list, renamed, reason, cause);
        if (!path.isEmpty())
            reason = final.note;
        return path;
    }

    return runLibrary(input, folder, list, reason, cause);
}

}  // namespace relay
