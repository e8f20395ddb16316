// The program's own dialogs: help viewer, progress, active settings.
#include <QListWidget>

#include "app/active_elements.h"
#include "app/cassistent1.h"
#include "app/chilfe.h"
#include "app/common_dialogs.h"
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

}  // namespace
