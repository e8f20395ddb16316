// The program's own dialogs: help viewer, progress, active settings, the wizard and the settings
// sheets.
#include <QListWidget>

#include "app/active_elements.h"
#include "app/cassistent1.h"
#include "app/chilfe.h"
#include "app/common_dialogs.h"
#include "app/sheet_runner.h"
#include "layout_registry.h"

namespace {

NORVANE_LAYOUT_CASE(chilfe, "chilfe-help-viewer", [] {
    auto help = std::make_unique<Chilfe>();
    help->m_List->addItems({"Wählen Sie die Zeichnungen oder Ordner und den Zielordner.",
                            "Ein Ordner wird nach allen DWG- und DXF-Dateien durchsucht."});
    return std::unique_ptr<QWidget>(std::move(help));
})

NORVANE_LAYOUT_CASE(progress, "cprogressdlg-progress", [] {
    auto progress = std::make_unique<CProgressDlg>();
    progress->SetPos(40);
    return std::unique_ptr<QWidget>(std::move(progress));
})

NORVANE_LAYOUT_CASE(aktive, "caktiveelemente-active-settings", [] {
    auto dialog = std::make_unique<CAktiveElemente>();
    dialog->m_ListActive->addItems({"Koordinaten, 3D in 2D: Option 1.", "Farben: Option 11."});
    dialog->m_ListPossible->addItems({"Layer 1: Option 2.", "Textstile: Option 12."});
    return std::unique_ptr<QWidget>(std::move(dialog));
})

NORVANE_LAYOUT_CASE(wizard, "cassistent1-wizard", [] {
    auto wizard = std::make_unique<CAssistent1>();
    wizard->m_dForcedScale = 1.0;
    wizard->OnInitDialog();
    return std::unique_ptr<QWidget>(std::move(wizard));
})

// The settings sheets on a record with the built-in defaults of a fresh document.
std::unique_ptr<QWidget> settingsSheet(SettingsSheet sheet)
{
    static SConversionSettings settings;
    static AnalysisListArray lists;
    static SheetContext context{settings, lists, SheetOwner::Document, nullptr};
    return std::make_unique<SettingsSheetDialog>(RulesOf(sheet), context, 0, false);
}

NORVANE_LAYOUT_CASE(sheetTables, "sheet-umwandlungstabellen", [] { return settingsSheet(SettingsSheet::Tables); })
NORVANE_LAYOUT_CASE(sheetTools1, "sheet-tools-1", [] { return settingsSheet(SettingsSheet::Tools1); })
NORVANE_LAYOUT_CASE(sheetTools2, "sheet-tools-2", [] { return settingsSheet(SettingsSheet::Tools2); })
NORVANE_LAYOUT_CASE(sheetTools3, "sheet-tools-3", [] { return settingsSheet(SettingsSheet::Tools3); })
NORVANE_LAYOUT_CASE(sheetTools4, "sheet-tools-4", [] { return settingsSheet(SettingsSheet::Tools4); })
NORVANE_LAYOUT_CASE(sheetScripts, "sheet-scripts", [] { return settingsSheet(SettingsSheet::Scripts); })

}  // namespace
