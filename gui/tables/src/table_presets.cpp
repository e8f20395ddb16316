// Preset tables of the table pages: the files of the standard preset folder and of the user tables
// folder whose extension holds the page's word ("TAB", "ASC", "FON").
#include "tables/table_presets.h"

#include <QDir>
#include <QFileInfo>

namespace norvane::tables {

// The standard folder comes first and is listed even if it does not exist, since ListPresets
// passes over missing folders. Its order decides which preset FindPreset returns when both folders
// hold the same title.
QStringList PresetFolders(const QString& programFolder, const QString& userTablesFolder)
{
    QStringList folders{QDir(programFolder).filePath(QStringLiteral("RV-Standard-Settings/Ger"))};
    if (!userTablesFolder.isEmpty())
        folders << userTablesFolder;
    return folders;
}

QList<DAT> ListPresets(const QStringList& folders, const QString& word, const QString& excludeWord)
{
    QList<DAT> presets;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        if (folder.isEmpty() || !dir.exists())
            continue;
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
            // The extension is raised to upper case but the word is not, so the word must be given
            // in upper case. A match anywhere in the extension is enough.
            const QString extension = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
            if (!extension.toUpper().contains(word))
                continue;
            // The excluded word is sought in the whole path, so a folder name that contains it
            // also drops the file.
            if (!excludeWord.isEmpty() && info.filePath().toUpper().contains(excludeWord))
                continue;
            presets.append({info.filePath(), info.completeBaseName()});
        }
    }
    return presets;
}

// Returns the first preset whose title matches exactly, or null. The pointer leads into the given
// list and holds only while that list lives unchanged.
const DAT* FindPreset(const QList<DAT>& presets, const QString& title)
{
    for (const DAT& preset : presets)
        if (preset.title == title)
            return &preset;
    return nullptr;
}

// Sorting breaks the link to the preset order, so a chosen title has to be looked up by its text
// and not by its index.
QStringList PresetTitles(const QList<DAT>& presets)
{
    QStringList titles;
    titles.reserve(presets.size());
    for (const DAT& preset : presets)
        titles << preset.title;
    titles.sort(Qt::CaseInsensitive);
    return titles;
}

}  // namespace norvane::tables
