// The document's commands on the settings as a whole: load, save, reset, save as defaults, the
// start and script defaults, deactivating a group, and the active-settings dialog.
#include <QDir>
#include <QFileInfo>

#include "app/active_elements.h"
#include "helpers/common_dialogs.h"
#include "app/document.h"
#include "helpers/gui_helpers.h"
#include "app/settings_copy.h"
#include "helpers/startup_values.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "settings/settings_globals.h"
#include "settings/settings_reader.h"

namespace {

// Pairs of a shown text and a pattern, parted by bars and ended by two, the classic Windows file
// dialog form. The load and the save dialog both use it.
constexpr char kOptionFilter[] = "Dateiliste( *.opt )|*.opt||";

// Any answer but Yes gives false, so a caller acts only on a clear consent. The text is decoded as
// UTF-8 because some of the questions hold umlauts.
bool askYesNo(const char* question)
{
    return platform::showMessage(QString::fromUtf8(question), QString(), platform::MessageIcon::Question,
                                 platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes;
}

// The values the active-settings dialog gets and hands back.
constexpr char kActiveSettingsKeys[] =
    "TGK28_* TGK29_* TGK30_* TGK31_1-9 TGK32_* TGK33_* TGK35_* TGK36_* TGK37_* TGK41_* TGK44_* TGK51_* "
    "TGK52_* TGK53_* TGK54 TGK56_* TGK57_* TGK61_* TGK62_* TGK64_* TGK67_* TGK73_DIFFERENT TGK92_* TGK95_* "
    "TGK97 TGK98 TGK99 RDK27_* RDK28_* RDK29_* RDK36_* RDK44_* RDK54_* RDK61_* RDK62_* RDK64_* RDK96_* "
    "EBK41_2 EBK41_3";

}  // namespace

// A path without a dot comes back unchanged, and only the last extension goes: "plan.v2.opt"
// becomes "plan.v2". OnLoadSettings appends ".opt" to the result again, while OnSaveSettings hands
// it to WriteOptionFile as it is. Being outside the unnamed namespaces, the function can be linked
// from other files.
QString CutAtLastDot(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot < 0 ? path : path.left(dot);
}

namespace {

// Why the option file made of the name given cannot be loaded; empty when it can.
QString optionFileProblem(const QString& given, const QString& file)
{
    switch (settings::ExamineOptionFile(file)) {
    case settings::OptionFileKind::OptionFile:
        return QString();
    case settings::OptionFileKind::Unreadable:
        // The name given is there, but the option file looked for is another one.
        if (QFileInfo(given).isFile() && QFileInfo(given).absoluteFilePath() != QFileInfo(file).absoluteFilePath())
            return QStringLiteral("Datei ") + file + QStringLiteral(" nicht gefunden ! (Zur Angabe ") + given +
                   QStringLiteral(" wird die Einstellungsdatei ") + file + QStringLiteral(" gesucht.)");
        // Reached when the name given is no file either, or when it is the option file itself, so
        // there is no second name to explain.
        return QStringLiteral("Datei ") + file + QStringLiteral(" nicht gefunden !");
    case settings::OptionFileKind::NotAnOptionFile:
        return file + QStringLiteral(" ist keine Einstellungsdatei (ihr fehlt die Kopfzeile einer Einstellungsdatei).");
    case settings::OptionFileKind::Incomplete:
        return QString::fromUtf8("Die Einstellungsdatei ") + file +
               QString::fromUtf8(" ist unvollständig (sie endet vor ihren Farb- und Layertabellen).");
    }
    // Reached only for a kind without a case above; the empty text then counts as loadable.
    return QString();
}

}  // namespace

// Runs before an option file is read, so that the four groups start from their reset state and not
// from the values of the settings used until then.
void CMavrin01Doc::ResetAllGroups()
{
    ResetManipulations();
    ResetTools();
    ResetScripts();
    ResetLists();
}

void CMavrin01Doc::OnLoadSettings()
{
    // The dialog starts in the folder of m_strEBK25_1, so the current folder is put aside here and
    // set again at the end, after OK as well as after a cancel.
    SavedFolder = QDir::currentPath();
    SetCurrentFolder(m_settings.m_strEBK25_1);
    CLSList dialog(true, QStringLiteral("opt"), SettingsName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                   QString::fromLatin1(kOptionFilter));
    dialog.SetTitle(QStringLiteral("Laden alles"));
    if (dialog.DoModal() == 1) {
        // OnSelectFiles computes this text from the selected files. It is put aside before the
        // reset and written back after the read, so neither of the two can replace it.
        const QString size = m_settings.m_strTXK22_SSIZE;
        ResetAllGroups();
        const QString name = CutAtLastDot(dialog.GetPathName());
        // Both names are kept without extension: SettingsName is what the next load dialog
        // proposes, SaveName what the save dialog proposes.
        SettingsName = name;
        SaveName = name;
        ReadSettingsFile(name + QStringLiteral(".opt"), true);
        m_settings.m_strTXK22_SSIZE = size;
        emit viewsChanged();
    }
    SetCurrentFolder(SavedFolder);
}

// Loads without a file dialog. The result is false when the file fails the examination or when
// ReadSettingsFile returns 0; only in the first case are the old settings still there.
bool CMavrin01Doc::LoadOptionFile(const QString& path)
{
    // The extension is cut from the file's own name: a dot in a folder's name is none.
    const QString name = platform::replaceExtension(path, QString());
    const QString file = name + QStringLiteral(".opt");
    const QString problem = optionFileProblem(path, file);
    if (!problem.isEmpty()) {
        // Nothing is read, so the settings stay as they were.
        platform::showMessage(problem);
        return false;
    }
    // A batch run says so when the file read is not the one named ("optionen.txt" names
    // "optionen.opt").
    if (startupValues().batch && QFileInfo(path).absoluteFilePath() != QFileInfo(file).absoluteFilePath())
        platform::showMessage(QStringLiteral("Zur Angabe ") + path + QStringLiteral(" wird die Einstellungsdatei ") +
                                  file + QStringLiteral(" gelesen."),
                              QString(), platform::MessageIcon::Information);
    const QString size = m_settings.m_strTXK22_SSIZE;
    // From here on the old group values are gone, so the examination of the file has to stay above
    // this line.
    ResetAllGroups();
    SettingsName = name;
    const bool read = ReadSettingsFile(file, true) != 0;
    SaveName = name;
    m_settings.m_strTXK22_SSIZE = size;
    emit viewsChanged();
    return read;
}

void CMavrin01Doc::OnSaveSettings()
{
    SavedFolder = QDir::currentPath();
    // An empty SaveName means that no name has been taken over from a load yet. Only then does the
    // dialog start in the folder of m_strEBK25_1 with the name "alles"; a name from the load
    // dialog already carries its folder.
    if (SaveName.isEmpty()) {
        SetCurrentFolder(m_settings.m_strEBK25_1);
        SaveName = QStringLiteral("alles");
    }
    CLSList dialog(false, QStringLiteral("opt"), SaveName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                   QString::fromLatin1(kOptionFilter));
    dialog.SetTitle(QStringLiteral("Speichern alles"));
    if (dialog.DoModal() == 1)
        WriteOptionFile(CutAtLastDot(dialog.GetPathName()));
    SetCurrentFolder(SavedFolder);
}

void CMavrin01Doc::OnResetSettings()
{
    if (!askYesNo("Sollen alle aktuellen Einstellungen durch Standard-Einstellungen überschrieben werden?"))
        return;
    ResetAllGroups();
    // The file in the program folder is tried first, because OnSaveAsDefaults writes under that
    // name. The one in DEFAULT is read only when the first read returns 0. If both fail, the
    // groups simply stay reset.
    if (ReadSettingsFile(platform::joinPath(g_szProgramFolder, QStringLiteral("default.opt")), true) == 0)
        ReadSettingsFile(platform::joinPath(g_szProgramFolder, QStringLiteral("DEFAULT/default.opt")), true);
    emit viewsChanged();
}

void CMavrin01Doc::OnSaveAsDefaults()
{
    if (askYesNo("Einstellungen als Standardwerte abspeichern?"))
        WriteOptionFile(platform::joinPath(g_szProgramFolder, QStringLiteral("default")));
}

// The flag picks the question, the file and the failure message together. Unlike OnResetSettings,
// nothing is reset here before the file is read.
void CMavrin01Doc::OnReadDefaults(bool scripts)
{
    if (!askYesNo(scripts ? "Sollen die Standartwerte eingestellt werden?" : "Sollen die Standardwerte eingestellt werden?"))
        return;
    const QString file = settings::ProgramFile(QString::fromUtf16(scripts ? settings::kScriptDefaults
                                                                           : settings::kStartDefaults));
    // Only the result 1 counts as success here. The views are told in either case.
    if (ReadSettingsFile(file, true) != 1)
        platform::showMessage(scripts ? QStringLiteral("Datei SCRIPT.DEF nicht geöffnet.")
                                      : QStringLiteral("Datei START.DEF nicht geöffnet."),
                              QString(), platform::MessageIcon::Information);
    emit viewsChanged();
}

void CMavrin01Doc::OnDeactivate(int command)
{
    // The numbers are menu command identifiers. An unknown one returns without a signal, whereas a
    // known one sends viewsChanged even when the question was answered with No.
    switch (command) {
    case 32818:
        if (askYesNo("Sollen alle Manipulationen deaktiviert werden?"))
            ResetManipulations();
        break;
    case 32852:
        if (askYesNo("Sollen alle Tools deaktiviert werden?"))
            ResetTools();
        break;
    case 32847:
        if (askYesNo("Soll alle AutoCAD-Scripts deaktiviert werden?"))
            ResetScripts();
        break;
    default: return;
    }
    emit viewsChanged();
}

void CMavrin01Doc::OpenActiveElements(int kind)
{
    CAktiveElemente dialog;
    dialog.m_nKind = kind;
    // The dialog works on a full copy of the settings. Only the keys named in kActiveSettingsKeys
    // are copied back, so a value the dialog is to change must be in that list or its change is
    // lost.
    dialog.m_settings = m_settings;
    dialog.exec();
    // Whatever closed the dialog, its values come back.
    appsettings::CopyKeys(kActiveSettingsKeys, dialog.m_settings, m_settings);
    emit viewsChanged();
}
