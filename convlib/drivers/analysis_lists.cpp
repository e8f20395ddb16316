// The four analysis lists an analysis run leaves in the work folder for the GUI program.
#include "job/job.h"

#include "options/library_options.h"
#include "platform/paths.h"
#include "platform/textfile.h"

namespace {

// Writes one entry a line as UTF-16 text with byte-order mark, created owner-only; a file that
// cannot be created is skipped without a message.
template <class List, class ToText>
void writeList(const QString& path, const List& list, ToText toText)
{
    platform::TextFileWriter file;
    if (!file.open(path, platform::TextWriteMode::Utf16LE, false, true))
        return;
    QString text;
    for (const auto& entry : list) {
        text += toText(entry);
        text += u'\n';
    }
    file.write(text);
    file.close();
}

}  // namespace

void ZelTheigaConversion::WriteAnalysisLists()
{
    const LibraryOptions& store = options();
    const auto path = [this](const QString& name) {
        return platform::joinPath(m_strWorkFolder, name);
    };
    const auto trimmed = [](const QString& name) { return name.trimmed(); };

    if (m_bAnalyseInput) {
        writeList(path(store.g_strOldLayerListFile), store.g_arrOldLayers, trimmed);
        writeList(path(store.g_strOldLayerUsedFile), store.g_arrOldLayersUsed, trimmed);
    }
    if (m_bAnalysePrototype)
        writeList(path(store.g_strOldLayerProtoListFile), store.g_arrOldLayersProto, trimmed);
    writeList(path(store.g_strOldColorsUsedFile), store.g_arrColorsUsed,
              [](int colour) { return QString::number(colour); });
}
