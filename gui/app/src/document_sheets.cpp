// The document's settings sheets and its configuration sheet, on the document's settings.
#include <QDir>

#include "app/document.h"
#include "app/gui_helpers.h"
#include "app/sheet_runner.h"
#include "app/startup_values.h"
#include "pages/configuration_sheet.h"

void CMavrin01Doc::OnSettingsSheet(SettingsSheet sheet, int startPage)
{
    if (sheet == SettingsSheet::Scripts && !ScriptsPreconditionMet(m_settings)) {
        ShowScriptsPreconditionMessage();
        return;
    }
    // The tables sheet's pages may change folders; after OK the folder of before is current again.
    const QString folder = QDir::currentPath().left(400);
    SheetContext context{m_settings, AnalysisLists, SheetOwner::Document, nullptr};
    const bool accepted = RunSettingsSheet(RulesOf(sheet), context, startPage, false);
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
