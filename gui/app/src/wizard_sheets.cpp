// The wizard's settings sheet buttons: the pending analysis results first, the Scripts
// precondition, the wizard mode, then the sheet on the wizard's copy.
#include "app/cassistent1.h"
#include "app/settings_sheets.h"
#include "app/sheet_runner.h"
#include "launcher/analysis_lists.h"
#include "settings/settings_globals.h"

namespace {

void openWizardSheet(CAssistent1& wizard, SettingsSheet sheet, int control, int startPage)
{
    const SheetRules& rules = RulesOf(sheet);
    // New analysis results are taken over before the pages are filled (the Scripts sheet has none).
    if (sheet != SettingsSheet::Scripts)
        launcher::LoadNewAnalysisLists(g_strTempFolder, wizard.AnalysisLists);
    if (sheet == SettingsSheet::Scripts && !ScriptsPreconditionMet(wizard.m_settings)) {
        ShowScriptsPreconditionMessage();
        return;
    }
    if (!WizardButtonActs(control, wizard.m_nMode))
        return;
    SheetContext context{wizard.m_settings, wizard.AnalysisLists, SheetOwner::Wizard, &wizard};
    // Each table button shows its table page alone; the other sheets show all their pages.
    RunSettingsSheet(rules, context, startPage, sheet == SettingsSheet::Tables);
}

}  // namespace

void CAssistent1::OnPropertyTableSheet() { openWizardSheet(*this, SettingsSheet::Tables, 1049, 0); }
void CAssistent1::OnTextTableSheet() { openWizardSheet(*this, SettingsSheet::Tables, 1047, 1); }
void CAssistent1::OnFontTableSheet() { openWizardSheet(*this, SettingsSheet::Tables, 1048, 2); }
void CAssistent1::OnToolsSheet1() { openWizardSheet(*this, SettingsSheet::Tools1, 1024, 0); }
void CAssistent1::OnToolsSheet2() { openWizardSheet(*this, SettingsSheet::Tools2, 1022, 0); }
void CAssistent1::OnToolsSheet3() { openWizardSheet(*this, SettingsSheet::Tools3, 1023, 0); }
void CAssistent1::OnToolsSheet4() { openWizardSheet(*this, SettingsSheet::Tools4, 1050, 0); }
void CAssistent1::OnScriptsSheet() { openWizardSheet(*this, SettingsSheet::Scripts, 1042, 0); }
