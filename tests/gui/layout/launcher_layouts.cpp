// The launcher's dialogs: batch file selection, prototype, viewer starter, protocol list and the
// two analysis dialogs, each with a little content as a person would first see it.
#include "launcher/canalysemulti.h"
#include "launcher/canalyseone.h"
#include "launcher/cprototyp.h"
#include "launcher/cviewerstarter.h"
#include "launcher/run_state.h"
#include "launcher/zeldlgprotokolle.h"
#include "launcher/zeldlgselectfile.h"
#include "layout_registry.h"

// The macro only stores this lambda at program start; the layout test calls it later and then
// shows the widget, so no dialog is built during static initialisation.
NORVANE_LAYOUT_CASE(zeldlgselectfile, "zeldlgselectfile-batch-file-selection", [] {
    auto dialog = std::make_unique<ZelDlgSelectFile>();
    dialog->m_arrFiles = {QStringLiteral("/Projekte/Haus Nord/Grundriss EG.dwg"),
                          QStringLiteral("/Projekte/Haus Nord/Schnitt A-A.dxf")};
    // The move hands ownership to the caller as a QWidget, whose virtual destructor deletes the
    // real dialog.
    return std::unique_ptr<QWidget>(std::move(dialog));
})

NORVANE_LAYOUT_CASE(cprototyp, "cprototyp-prototype-drawing", [] {
    auto dialog = std::make_unique<CPrototyp>();
    // The choices are flags joined into one value, set before the test shows the dialog.
    dialog->m_wTakeOver = CPrototyp::kAddLayers | CPrototyp::kAddLinetypes | CPrototyp::kAddStyles;
    return std::unique_ptr<QWidget>(std::move(dialog));
})

NORVANE_LAYOUT_CASE(cviewerstarter, "cviewerstarter-viewer-start", [] {
    // This dialog takes its mode, selection and target folder through the constructor; the folder
    // stays empty here.
    return std::unique_ptr<QWidget>(std::make_unique<CViewerStarter>(
        launcher::kViewerChosen, QStringList{QStringLiteral("/Projekte/Grundriss EG.dwg")}, QString()));
})

NORVANE_LAYOUT_CASE(zeldlgprotokolle, "zeldlgprotokolle-protocol-list", [] {
    // The dialog gets no arguments, so the inputs are put into the global run state before it is
    // constructed. They stay there afterwards, as nothing here resets them.
    launcher::runState().LastRunInputs = {QStringLiteral("/Projekte/Grundriss EG.dwg"),
                                          QStringLiteral("/Projekte/Schnitt A-A.dxf")};
    return std::unique_ptr<QWidget>(std::make_unique<ZelDlgProtokolle>());
})

NORVANE_LAYOUT_CASE(canalyseone, "canalyseone-single-analysis", [] {
    auto dialog = std::make_unique<CAnalyseOne>();
    dialog->m_strDrawing = QStringLiteral("/Projekte/Grundriss EG.dxf");
    dialog->m_strDefaultFolder = QStringLiteral("/Projekte/Ergebnisse");
    // The estimated time is handed over as finished text, not as a number.
    dialog->m_strEstimatedTime = QStringLiteral("0.500");
    return std::unique_ptr<QWidget>(std::move(dialog));
})

NORVANE_LAYOUT_CASE(canalysemulti, "canalysemulti-comparison-analysis", [] {
    auto dialog = std::make_unique<CAnalyseMulti>();
    // Sample paths to fill the fields; nothing here creates these files.
    dialog->m_strSourceSample = QStringLiteral("/Muster/Quelle.dxf");
    dialog->m_strTargetSample = QStringLiteral("/Muster/Ziel.dxf");
    dialog->m_strSaveFolder = QStringLiteral("/Muster/Ergebnisse");
    return std::unique_ptr<QWidget>(std::move(dialog));
})
