// What the wizard's buttons open beside its own commands.
#include "app/wizard_openers.h"

#include <QDir>

#include "app/cassistent1.h"
#include "helpers/gui_helpers.h"
#include "launcher/canalyseone.h"
#include "launcher/cprototyp.h"
#include "launcher/cviewerstarter.h"
#include "launcher/zeldlgprotokolle.h"
#include "launcher/zeldlgselectfile.h"
#include "pages/zelgoogletranslation.h"

namespace wizardopeners {

// The functions here open the dialogs behind the wizard's buttons and carry values between them
// and the wizard. Where a dialog returns values, they are filled in before exec and taken back
// only when it is accepted, so cancelling a selection leaves the list and folder unchanged.
// RunSingleAnalysis takes its values as parameters and not from a wizard, which lets other callers
// use it.
bool SelectFiles(CAssistent1& wizard, QStringList& list, QString& targetFolder)
{
    // In batch mode the dialog confirms itself.
    ZelDlgSelectFile dialog(&wizard);
    dialog.m_arrFiles = list;
    dialog.m_strTargetFolder = targetFolder;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    list = dialog.m_arrFiles;
    targetFolder = dialog.m_strTargetFolder;
    return true;
}

void StartViewer(CAssistent1& wizard, int viewerMode, bool showDialog)
{
    CViewerStarter starter(viewerMode, wizard.m_settings.m_arrLBK22_SSELECT, wizard.m_settings.m_strEBK22_D, &wizard);
    // With the dialog shown, the starter handles everything itself. Without it, the files are
    // collected here and the viewer starts on the first; an empty collection starts nothing.
    if (showDialog) {
        starter.exec();
        return;
    }
    QStringList files;
    starter.CollectViewerFiles(files);
    if (!files.isEmpty())
        starter.StartViewerOnFirst(files);
}

void OpenPrototype(CAssistent1& wizard)
{
    // Unlike the document's command, the wizard neither keeps nor restores the current folder.
    CPrototyp dialog(&wizard);
    dialog.CopyFromSettings(wizard.m_settings);
    if (dialog.exec() == QDialog::Accepted)
        dialog.CopyToSettings(wizard.m_settings);
}

void OpenProtocols(CAssistent1& wizard)
{
    ZelDlgProtokolle dialog(&wizard);
    dialog.exec();
}

void OpenTranslation(CAssistent1& wizard)
{
    ZelGoogleTranslation dialog(&wizard);
    dialog.exec();
}

void OpenSingleAnalysis(CAssistent1& wizard)
{
    // The null pointer means that the wizard does not ask whether an analysis ran.
    RunSingleAnalysis(wizard.m_settings, wizard.AnalysisDrawing, wizard.AnalysisResultFolder, wizard.AnalysisTimeText,
                      wizard.AnalysisRate, nullptr, &wizard);
}

}  // namespace wizardopeners

void RunSingleAnalysis(SConversionSettings& s, QString& drawing, QString& resultFolder, QString& timeText, float& rate,
                       bool* analysisRan, QWidget* parent)
{
    CAnalyseOne dialog(parent);
    dialog.m_strDrawing = drawing;
    dialog.m_strResultFolder = resultFolder;
    dialog.m_nHelpKind = s.m_nRDK26_2;
    // An empty folder is filled in the settings themselves before the dialog opens, so it stays
    // there even after a cancel.
    if (s.m_strEBK25_3.isEmpty())
        s.m_strEBK25_3 = GetTempFolder();
    dialog.m_strTempFolder = s.m_strEBK25_3;
    dialog.m_strDefaultFolder = s.m_strEBK25_2;
    dialog.m_strUserTablesFolder = s.m_strEBK25_1;
    // Cleared beforehand, so a value other than 0 afterwards comes from this run of the dialog.
    dialog.m_iAnalysisDone = 0;
    dialog.m_fAnalysisSpeed = rate;
    dialog.m_strEstimatedTime = timeText;
    dialog.m_strText = s.m_strEBK21_DXFNAME;
    if (dialog.exec() != QDialog::Accepted)
        return;
    drawing = dialog.m_strDrawing;
    resultFolder = dialog.m_strResultFolder;
    timeText = dialog.m_strEstimatedTime;
    rate = dialog.m_fAnalysisSpeed;
    // Not reached after a cancel, so the caller must give its flag a starting value.
    if (analysisRan)
        *analysisRan = dialog.m_iAnalysisDone != 0;
}
