#include "drawing_conversion.h"

#include "conversion_library.h"
#include "converted_list.h"
#include "option_switches.h"

#include "platform/paths.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace relay {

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
            key(folder, platform::baseNameOf(m_map.outputs[i]))};
}

QString DrawingConversion::convert(qsizetype i, ConvertedList& list, QHash<QString, QString>& renamed,
                                   QString& reason)
{
    const QString& input = m_map.inputs[i];
    const QString& output = m_map.outputs[i];
    if (!QFileInfo(input).isFile()) {
        reason = QStringLiteral("the input file does not exist");
        return QString();
    }
    const QString folder = outputFolder(i);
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
    const int failed = m_lib.convert(wide(m_map.optionFile), wide(input), wide(m_map.programFolder),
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

}  // namespace relay
