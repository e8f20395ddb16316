// The document's settings sheets, its configuration sheet and its two analysis dialogs, on the
// document's settings.
#include <QDir>

#include "app/document.h"
#include "helpers/gui_helpers.h"
#include "app/settings_copy.h"
#include "app/sheet_runner.h"
#include "helpers/startup_values.h"
#include "app/wizard_openers.h"
#include "launcher/canalysemulti.h"
#include "pages/configuration_sheet.h"

// Runs one settings sheet and tells the views only after OK. The scripts sheet differs from the
// others: it needs no analysis lists, but it opens only when its precondition holds, and otherwise
// a message takes its place.
void CMavrin01Doc::OnSettingsSheet(SettingsSheet sheet, int startPage)
{
    if (sheet != SettingsSheet::Scripts)
        LoadNewAnalysisLists();
    if (sheet == SettingsSheet::Scripts && !ScriptsPreconditionMet(m_settings)) {
        ShowScriptsPreconditionMessage();
        return;
    }
    // The tables sheet's pages may change folders; after OK the folder of before is current again.
    const QString folder = QDir::currentPath().left(400);
    SheetContext context{m_settings, AnalysisLists, SheetOwner::Document, nullptr};
    const bool accepted = RunSettingsSheet(RulesOf(sheet), context, startPage, false);
    // Only the tables sheet needs the folder put back, and this must come before viewsChanged so
    // that receivers find the earlier folder current.
    if (accepted && sheet == SettingsSheet::Tables)
        SetCurrentFolder(folder);
    if (accepted)
        emit viewsChanged();
}

void CMavrin01Doc::OnConfigurationSheet()
{
    RunConfigurationSheet(nullptr, target());
    emit viewsChanged();
    // Also after Abbrechen: the program-wide values follow the configuration file.
    ReadStartupConfig();
}

void CMavrin01Doc::OnSingleAnalysis()
{
    // The first selected file replaces the drawing kept from before. With an empty selection the
    // earlier AnalysisDrawing is used again.
    if (!m_settings.m_arrLBK22_SSELECT.isEmpty())
        AnalysisDrawing = m_settings.m_arrLBK22_SSELECT.constFirst();
    RunSingleAnalysis(m_settings, AnalysisDrawing, AnalysisResultFolder, AnalysisTimeText, AnalysisRate, &AnalysisRan,
                      nullptr);
}

// Copies the values into the dialog, runs it and copies the editable ones back only after OK. The
// help kind, result text, temporary folder, user tables folder and analysis lists go in but are
// not taken back.
void CMavrin01Doc::OnCompareAnalysis()
{
    SConversionSettings& s = m_settings;
    CAnalyseMulti dialog;
    SavedFolder = QDir::currentPath().left(400);
    dialog.m_nHelpKind = s.m_nRDK26_2;
    dialog.m_strSourceSample = s.m_strEBK23_1;
    dialog.m_strTargetSample = s.m_strEBK23_2;
    dialog.m_strSaveFolder = s.m_strEBK23_3;
    dialog.m_strResultText = AnalysisResultText;
    // This default goes into the settings themselves before the dialog opens, so it stays there
    // even after a cancel.
    if (s.m_strEBK25_3.isEmpty())
        s.m_strEBK25_3 = GetTempFolder();
    dialog.m_strTempFolder = s.m_strEBK25_3;
    dialog.m_strUserTablesFolder = s.m_strEBK25_1;
    dialog.m_arrTable71Old = s.m_arrLBK71_Old;
    dialog.m_arrTable71New = s.m_arrLBK71_New;
    dialog.m_arrTable72Old = s.m_arrLBK72_Old;
    dialog.m_arrTable72New = s.m_arrLBK72_New;
    dialog.m_arrTable73OldFont = s.m_arrLBK73_OldFont;
    dialog.m_arrTable73NewFont = s.m_arrLBK73_NewFont;
    dialog.m_arrTable73Scale = s.m_arrLBK73_Scale;
    dialog.m_strTable71File = s.m_strTXK71_PLIKNAME;
    dialog.m_strTable72File = s.m_strTXK72_PLIKNAME;
    dialog.m_strTable73File = s.m_strTXK73_PLIKNAME;
    // Seven switches are packed into one number, m_bTGK92_1 as bit 0 up to m_bTGK92_7 as bit 6.
    // With the first and third on, 1 and 4 are added, which makes 5. Bits are only ever set here,
    // so the field has to start at 0.
    const bool scope[] = {s.m_bTGK92_1, s.m_bTGK92_2, s.m_bTGK92_3, s.m_bTGK92_4, s.m_bTGK92_5, s.m_bTGK92_6, s.m_bTGK92_7};
    for (int bit = 0; bit < 7; ++bit)
        if (scope[bit])
            dialog.m_nTextSwitches |= quint8(1u << bit);
    dialog.m_bDifferentFont = s.m_bTGK73_DIFFERENT;
    dialog.m_strDifferentFont = s.m_strEBK73_DIFFONT;
    dialog.m_strDifferentScale = s.m_strEBK73_DIFSCALA;
    dialog.m_arrAnalysisLists = AnalysisLists;
    if (dialog.exec() != QDialog::Accepted)
        return;

    SetCurrentFolder(SavedFolder);
    s.m_strEBK23_1 = dialog.m_strSourceSample;
    s.m_strEBK23_2 = dialog.m_strTargetSample;
    s.m_strEBK23_3 = dialog.m_strSaveFolder;
    // The tables come back without the rows whose old value is empty.
    SConversionSettings tables;
    // CopyKeys works between two settings records, so the dialog's columns are first gathered in a
    // temporary one. A row is dropped from all columns of its table at once: old values "A", "",
    // "C" with new values "1", "2", "3" become "A", "C" and "1", "3".
    tables.m_arrLBK71_Old = dialog.m_arrTable71Old;
    tables.m_arrLBK71_New = dialog.m_arrTable71New;
    tables.m_arrLBK72_Old = dialog.m_arrTable72Old;
    tables.m_arrLBK72_New = dialog.m_arrTable72New;
    tables.m_arrLBK73_OldFont = dialog.m_arrTable73OldFont;
    tables.m_arrLBK73_NewFont = dialog.m_arrTable73NewFont;
    tables.m_arrLBK73_Scale = dialog.m_arrTable73Scale;
    appsettings::CopyKeys("LBK71_LISTA LBK72_LISTA LBK73_LISTA", tables, s, appsettings::Rows::DropEmptyOld);
    s.m_strTXK71_PLIKNAME = dialog.m_strTable71File;
    s.m_strTXK72_PLIKNAME = dialog.m_strTable72File;
    s.m_strTXK73_PLIKNAME = dialog.m_strTable73File;
    // The order must match the packing above. A value of 5 shifted right by 2 gives 1, so the
    // third switch is on.
    bool* scopeBack[] = {&s.m_bTGK92_1, &s.m_bTGK92_2, &s.m_bTGK92_3, &s.m_bTGK92_4, &s.m_bTGK92_5, &s.m_bTGK92_6,
                         &s.m_bTGK92_7};
    for (int bit = 0; bit < 7; ++bit)
        *scopeBack[bit] = (dialog.m_nTextSwitches >> bit) & 1u;
    s.m_bTGK73_DIFFERENT = dialog.m_bDifferentFont;
    s.m_strEBK73_DIFFONT = dialog.m_strDifferentFont;
    s.m_strEBK73_DIFSCALA = dialog.m_strDifferentScale;
    emit viewsChanged();
}
