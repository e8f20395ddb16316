// The program's own dialogs: help viewer, progress, active settings, the wizard and the settings
// sheets.
#include <gtest/gtest.h>

#include <QListWidget>

#include "app/active_elements.h"
#include "app/cassistent1.h"
#include "helpers/chilfe.h"
#include "helpers/common_dialogs.h"
#include "app/document.h"
#include "app/main_frame.h"
#include "app/sheet_runner.h"
#include "app/wizard_layout.h"
#include "app/wizard_pictures.h"
#include "layout_registry.h"
#include "settings/settings_globals.h"
#include "test_env.h"

namespace {

NORVANE_LAYOUT_CASE(chilfe, "chilfe-help-viewer", [] {
    auto help = std::make_unique<Chilfe>();
    help->m_strFile = testenv::sourceDir() + "/data/RV-Text-Files/german/assis_g.txt";
    help->m_strKey = "[ID_ASS1]";
    help->OnInitDialog();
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

// The main window with its menu, status bar and view, on a document of the build's program folder.
NORVANE_LAYOUT_CASE(mainframe, "cmainframe-main-window", [] {
    // The document stays for the whole run (the frame keeps a pointer to it).
    static CMavrin01Doc* document = [] {
        g_szProgramFolder = testenv::binDir();
        return new CMavrin01Doc;
    }();
    return std::unique_ptr<QWidget>(std::make_unique<CMainFrame>(nullptr, document));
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

// The captions on the wizard's picture buttons are large enough to read at scale 1.
TEST(WizardPictureButtons, CaptionsAreReadable)
{
    for (const WizardButton& button : WizardButtons()) {
        if (button.place != ButtonPlace::Hidden) {
            EXPECT_GE(WizardButtonCaptionPixels(button), 8) << button.label;
        }
    }
}

}  // namespace
