// The document's commands that open the launcher's dialogs on its settings: the file selection,
// the prototype dialog, the protocol list, the program-wide option dialogs and the script runs.
#include <QDir>
#include <QFileInfo>

#include "app/document.h"
#include "helpers/gui_helpers.h"
#include "launcher/cprototyp.h"
#include "launcher/zeldlgprotokolle.h"
#include "launcher/script_runs.h"
#include "launcher/zeldlgselectfile.h"
#include "pages/zeldlgrastertovector.h"
#include "pages/zelgoogletranslation.h"
#include "platform/paths.h"
#include "settings/program_options.h"
#include "settings/settings_globals.h"

void CMavrin01Doc::OnSelectFiles()
{
    SConversionSettings& s = m_settings;
    if (s.m_strEBK22_D.isEmpty())
        s.m_strEBK22_D = platform::joinPath(g_szProgramFolder, QStringLiteral("$-Output"));
    if (SetCurrentFolder(s.m_strTXK22_S) != 0) {
        s.m_strTXK22_S = g_szProgramFolder;
        SetCurrentFolder(s.m_strTXK22_S);
    }

    ZelDlgSelectFile dialog;
    dialog.m_arrFiles = s.m_arrLBK22_SSELECT;
    dialog.m_strTargetFolder = s.m_strEBK22_D;
    if (dialog.exec() != QDialog::Accepted)
        return;

    s.m_arrLBK22_SSELECT = dialog.m_arrFiles;
    s.m_strEBK22_D = dialog.m_strTargetFolder;
    s.m_strLB1K20_SOURCE = QStringLiteral("Unbekannt");
    s.m_strLB1K20_DESTIN = dialog.m_switches.targetSystem;
    if (!s.m_arrLBK22_SSELECT.isEmpty())
        SelectionLabel = SelectionLabelOf(s.m_arrLBK22_SSELECT.first());
    // The total is kept as the 32-bit number the settings file has always held.
    quint32 total = 0;
    for (const QString& path : std::as_const(s.m_arrLBK22_SSELECT)) {
        const QFileInfo info(path);
        if (info.isFile())
            total += quint32(info.size());
    }
    s.m_strTXK22_SSIZE = QString::number(qint32(total));
    s.m_strTXK22_S = QDir::currentPath();
    emit viewsChanged();
}

void CMavrin01Doc::OnPrototype()
{
    CPrototyp dialog;
    dialog.CopyFromSettings(m_settings);
    const QString saved = QDir::currentPath().left(400);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.CopyToSettings(m_settings);
    SetCurrentFolder(saved);
    emit viewsChanged();
}

void CMavrin01Doc::OnProtocols()
{
    ZelDlgProtokolle dialog;
    dialog.exec();
}

// Both dialogs read and write the program-wide options themselves; their result is not used.
void CMavrin01Doc::OnTranslationSettings()
{
    ZelGoogleTranslation dialog;
    dialog.exec();
}

void CMavrin01Doc::OnRasterToVector()
{
    ZelDlgRasterToVector dialog;
    dialog.exec();
}

void CMavrin01Doc::OnRunScriptsInCad()
{
    launcher::RunScriptsInCad(m_settings, settings::programOptions(), launcher::ScriptRoad::Document,
                              g_strTempFolder);
}
