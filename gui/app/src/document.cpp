// CMavrin01Doc: the GUI program's one document.
#include "app/document.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdlib>

#include "app/document_defaults.h"
#include "helpers/gui_helpers.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "settings/configuration_file.h"
#include "settings/key_exchange.h"
#include "settings/key_tables.h"
#include "settings/program_options.h"
#include "settings/settings_globals.h"
#include "settings/settings_writer.h"

namespace {

// Finds the table entry for a bracketed key in three steps: family by prefix, index within the
// family, then a comparison of the whole key. Family and index are written only on success, so
// callers must not read them after a null result.
const settings::KeyEntry* findKey(const QString& key, settings::Family* family, int* index)
{
    const auto found = settings::FindFamilyPrefix(key);
    if (!found)
        return nullptr;
    const auto at = settings::FindKeyIndex(*found, key);
    if (!at)
        return nullptr;
    const auto table = settings::KeyTable(*found);
    // The index alone is not taken as proof: the slot may have no key or a different one. Case is
    // ignored in the comparison.
    if (table[*at].key == nullptr || key.compare(QLatin1String(table[*at].key), Qt::CaseInsensitive) != 0)
        return nullptr;
    *family = *found;
    *index = *at;
    return &table[*at];
}

// The defaults table holds short names; "EBK25_3" becomes "[IDC_EBK25_3]".
QString fullKey(QStringView name) { return QStringLiteral("[IDC_") + name.toString() + u']'; }

// The masks of the new-document clean-up.
QStringList cleanupMasks()
{
    QStringList masks = {QStringLiteral("*.udb"), QStringLiteral("*.dxf"), QStringLiteral("*.xwi"),
                         QStringLiteral("*.bla"), QStringLiteral("*.zan"), QStringLiteral("*.tmp")};
    // Adds the numbered extensions from "*.1" to "*.50".
    for (int i = 1; i <= 50; ++i)
        masks << QStringLiteral("*.%1").arg(i);
    masks << QStringLiteral("*.AreNewAnalizeData");
    return masks;
}

}  // namespace

// Puts one setting back to its empty value: false, 0, an empty text or an empty list. The result
// tells whether the key is known, so a key of kind None returns true although nothing changes.
bool ClearSettingsKey(SConversionSettings& r, const QString& key)
{
    settings::Family family;
    int index = 0;
    const settings::KeyEntry* entry = findKey(key, &family, &index);
    if (!entry)
        return false;
    using K = settings::MemberKind;
    // The kind says which member pointer of the entry applies. The Old and New lists of a table
    // belong together row by row and are cleared together.
    switch (entry->kind) {
    case K::None: break;
    case K::Switch: r.*entry->flag = false; break;
    case K::Choice: r.*entry->choice = 0; break;
    case K::Text: (r.*entry->text).clear(); break;
    case K::Int32: r.*entry->int32 = 0; break;
    case K::Double: r.*entry->number = 0.0; break;
    case K::List22: r.m_arrLBK22_SSELECT.clear(); break;
    case K::Table71: r.m_arrLBK71_Old.clear(); r.m_arrLBK71_New.clear(); break;
    case K::Table72: r.m_arrLBK72_Old.clear(); r.m_arrLBK72_New.clear(); break;
    case K::Table73:
        r.m_arrLBK73_OldFont.clear();
        r.m_arrLBK73_NewFont.clear();
        r.m_arrLBK73_Scale.clear();
        break;
    }
    return true;
}

// Hands the text to the key exchange in set mode, which stores it according to the key. True means
// that the key was found; it says nothing about the value.
bool SetSettingsKey(SConversionSettings& r, const QString& key, const QString& value)
{
    settings::Family family;
    int index = 0;
    if (!findKey(key, &family, &index))
        return false;
    settings::KeyExchange exchange(r, settings::SettingsOwner::Document);
    exchange.ExchangeKey(family, index, nullptr, value, nullptr, settings::kSetMode);
    return true;
}

// Shortens a path for display. Up to 50 characters stay as they are; a longer one keeps its drive
// and its last 40 characters, so with "C:" the label has 2 + 4 + 40 = 46.
QString SelectionLabelOf(const QString& path)
{
    if (path.size() <= 50)
        return path;
    return SplitPath(path).drive + QStringLiteral("\\...") + path.right(40);
}

CMavrin01Doc::CMavrin01Doc()
{
    // Everything after this reads files from the program folder, so without it the program ends
    // here.
    if (!QFileInfo(g_szProgramFolder).isDir()) {
        platform::showMessage(QString::fromUtf8("1 Systemvariable MORVEX2006 (SET MORVEX2006=) ist nicht "
                                                "gesetzt.\nBitte den Rechner neu starten!"));
        std::exit(1);
    }
    // Built-in defaults come first and the settings files afterwards, so that values from a file
    // replace them.
    ResetManipulations();
    ResetTools();
    ResetScripts();
    ResetLists();
    applyDefaults(int(ResetGroup::RemainingSettings), true);
    // The construction-only keys of the other groups.
    for (ResetGroup group : {ResetGroup::Manipulations, ResetGroup::Tools, ResetGroup::Scripts,
                             ResetGroup::Lists})
        applyDefaults(int(group), true);
    SettingsName = QStringLiteral("alles");

    settings::ProvideConfigurationFile(target(), false);
    // A result of 0 from the default option file leads to the start defaults being read instead.
    if (ReadSettingsFile(settings::ProgramFile(QString::fromUtf16(settings::kDefaultOptionFileName)), false) == 0)
        ReadSettingsFile(settings::ProgramFile(QString::fromUtf16(settings::kStartDefaults)), false);
}

// Handles each table row of the group in two steps: clear all its keys, then assign the listed
// defaults. A key without a default therefore ends up empty and does not keep its old value. The
// construction flag adds keys that a later reset leaves alone.
void CMavrin01Doc::applyDefaults(int group, bool construction)
{
    for (const DefaultsRow& row : DefaultsTable()) {
        if (int(row.group) != group)
            continue;
        QString keys = QString::fromLatin1(row.keys);
        if (construction && *row.constructionOnly)
            keys += u' ' + QString::fromLatin1(row.constructionOnly);
        for (const QString& name : keys.split(u' ', Qt::SkipEmptyParts))
            ClearSettingsKey(m_settings, fullKey(name));
        for (const QString& pair : QString::fromLatin1(row.defaults).split(u';', Qt::SkipEmptyParts)) {
            // The pair is split at its first "=", so a value may contain further ones, but no ";",
            // which separates the pairs.
            const qsizetype eq = pair.indexOf(u'=');
            SetSettingsKey(m_settings, fullKey(QStringView(pair).left(eq)), pair.mid(eq + 1));
        }
    }
}

void CMavrin01Doc::ResetManipulations() { applyDefaults(int(ResetGroup::Manipulations), false); }
void CMavrin01Doc::ResetTools() { applyDefaults(int(ResetGroup::Tools), false); }
void CMavrin01Doc::ResetScripts() { applyDefaults(int(ResetGroup::Scripts), false); }
void CMavrin01Doc::ResetRemainingSettings() { applyDefaults(int(ResetGroup::RemainingSettings), false); }

// Besides the settings keys this resets analysis results and the help mode, which applyDefaults
// cannot reach. Two of the analysis lists are skipped and keep their contents across a reset.
void CMavrin01Doc::ResetLists()
{
    applyDefaults(int(ResetGroup::Lists), false);
    AnalysisTimeText = QStringLiteral("0.00");
    AnalysisRate = 0.0f;
    WizardHelpMode = 0;
    for (int i = 0; i < kAnalysisListCount; ++i)
        if (i != m_arrAnaLayerDefRecords && i != m_arrAnaLtypeDashes)
            AnalysisLists[i].clear();
}

bool CMavrin01Doc::OnNewDocument()
{
    Title = QStringLiteral("Tolbrek");
    // An empty temp folder setting is filled in first, so the comparison below then finds the
    // program's own folder and the clean-up can run.
    if (m_settings.m_strEBK25_3.isEmpty())
        SetSettingsKey(m_settings, QStringLiteral("[IDC_EBK25_3]"), GetTempFolder());

    // The clean-up deletes by masks, so it runs only in the program's own private temp folder:
    // a temp-folder setting that names any other folder (the home folder, a drawings folder)
    // must never lose its DXF files.
    const QString folder = platform::withTrailingSeparator(m_settings.m_strEBK25_3.trimmed());
    const QString own = GetTempFolder();
    // Both sides are compared as directories and not as text, so a trailing separator makes no
    // difference. An empty name on either side rules the clean-up out.
    if (!folder.isEmpty() && !own.isEmpty() && QDir(folder) == QDir(own)) {
        SavedFolder = QDir::currentPath().left(400);
        // Files are deleted only if the folder could be entered. The listing takes in hidden and
        // system files but no subfolders.
        if (SetCurrentFolder(folder) == 0) {
            QDir dir(folder);
            for (const QString& mask : cleanupMasks())
                for (const QString& name : dir.entryList({mask}, QDir::Files | QDir::Hidden | QDir::System))
                    dir.remove(name);
        }
        SetCurrentFolder(SavedFolder);
    }
    return true;
}

// Same shape as the wizard's target(), but with the owner Document and the document's own
// settings.
settings::SettingsTarget CMavrin01Doc::target()
{
    return settings::SettingsTarget{m_settings, settings::programOptions(), settings::SettingsOwner::Document};
}

int CMavrin01Doc::ReadSettingsFile(const QString& path, bool report)
{
    return settings::ReadSettingsFile(target(), path, report);
}

void CMavrin01Doc::WriteSettingsFromTemplate(const QString& templatePath, const QString& outputPath)
{
    settings::WriteSettingsFromTemplate(target(), templatePath, outputPath);
}

void CMavrin01Doc::WriteOptionFile(const QString& path) { settings::WriteOptionFile(target(), path); }

// Makes one path the whole selection, as if it had been picked by hand: size, list, folder and
// label are set together, then the views are told. A path that is not a file is still selected,
// with size "0".
void CMavrin01Doc::SetBatchInput(const QString& path)
{
    const QFileInfo info(path);
    m_settings.m_strTXK22_SSIZE = info.isFile() ? QString::number(qint32(info.size())) : QStringLiteral("0");
    m_settings.m_arrLBK22_SSELECT = QStringList{path};
    const PathParts parts = SplitPath(path);
    m_settings.m_strTXK22_S = parts.folder;
    SelectionLabel = SelectionLabelOf(path);
    emit viewsChanged();
}

void CMavrin01Doc::SetTargetFolder(const QString& folder) { m_settings.m_strEBK22_D = folder; }

void CMavrin01Doc::LoadNewAnalysisLists() { launcher::LoadNewAnalysisLists(g_strTempFolder, AnalysisLists); }
