#pragma once
// Preset tables of the table pages: the files of the standard preset folder and of the user
// tables folder whose extension holds the page's word ("TAB", "ASC", "FON").
#include <QList>
#include <QString>
#include <QStringList>

namespace norvane::tables {

// A preset: its path and its title (the file name without folder and extension).
struct DAT {
    QString path;
    QString title;
};

// The prompt line of the preset combo boxes.
inline constexpr char16_t kPresetPrompt[] = u"<Hier können Sie Voreinstellungen auswählen>";

// programFolder + "/RV-Standard-Settings/Ger", then the user tables folder (when set).
QStringList PresetFolders(const QString& programFolder, const QString& userTablesFolder);
// The presets of the folders in folder order and, within a folder, in name order; a file is
// offered when its extension in capitals contains word, and not when its path in capitals
// contains excludeWord (when given).
QList<DAT> ListPresets(const QStringList& folders, const QString& word, const QString& excludeWord = QString());
// The first preset whose title equals the text (case counts); null when none does.
const DAT* FindPreset(const QList<DAT>& presets, const QString& title);
// The presets' titles in the order a preset list shows them (alphabetical, case ignored).
QStringList PresetTitles(const QList<DAT>& presets);

}  // namespace norvane::tables
