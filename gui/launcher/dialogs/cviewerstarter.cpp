// CViewerStarter: opens drawings of the last conversion in the configured viewer (dialog 390).
#include "launcher/cviewerstarter.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "helpers/startup_values.h"
#include "launcher/dialog_services.h"
#include "launcher/run_state.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "settings/program_options.h"
#include "settings/settings_globals.h"
#include "ui_cviewerstarter.h"
#include "widgets/control_ids.h"

namespace {

// The values are read once, while the constructor builds m_model. The braces fill ViewerConfig by
// position, so the order choice, acad program, gradex program has to match its fields.
launcher::ViewerConfig viewerConfig()
{
    const StartupValues& values = startupValues();
    return {values.viewerChoice, values.acadViewerProgram, values.gradexViewerProgram};
}

}  // namespace

// The connections exist before the list is filled, so selecting the first row in FillList already
// runs OnSelectionChange. The radio buttons are connected to clicked, which setChecked does not
// emit: ticking them in OnInitDialog leaves the model's mode alone.
CViewerStarter::CViewerStarter(int mode, const QStringList& files, const QString& targetFolder, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::CViewerStarter>()), m_model(mode, files, targetFolder, viewerConfig())
{
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);
    connect(ui_->c1, &QPushButton::clicked, this, &CViewerStarter::OnOK);
    connect(ui_->c2, &QPushButton::clicked, this, &CViewerStarter::reject);
    connect(ui_->c3, &QPushButton::clicked, this, &CViewerStarter::OnLayerReport);
    connect(ui_->c1513, &QListWidget::itemSelectionChanged, this, &CViewerStarter::OnSelectionChange);
    connect(ui_->c1515, &QRadioButton::clicked, this, [this] { m_model.setMode(launcher::kViewerAfter); });
    connect(ui_->c1516, &QRadioButton::clicked, this, [this] { m_model.setMode(launcher::kViewerBeforeAfter); });
    // The zero timer lets OnOK, which closes the dialog, run from the event loop after this click
    // has been handled.
    connect(ui_->c1010, &QPushButton::clicked, this, [this] {
        ui_->c1513->selectAll();
        QTimer::singleShot(0, this, &CViewerStarter::OnOK);
    });
}

CViewerStarter::~CViewerStarter() = default;

// Qt can send several show events to one dialog; the flag limits the set-up to the first, so a
// later one does not refill the list and lose the selection.
void CViewerStarter::showEvent(QShowEvent* event)
{
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

// FillList has to come first: its selection change enables the button that runs OnOK, and the
// checks after it may switch that button off again.
void CViewerStarter::OnInitDialog()
{
    FillList();
    if (ui_->c1513->currentRow() < 0)
        ui_->c1->setEnabled(false);
    const int choice = m_model.viewer().choice;
    if (settings::programOptions().m_bRV_DGN_TARGET && choice != 3) {
        ui_->c1->setEnabled(false);
        ui_->c1010->setEnabled(false);
    }
    const auto hideModes = [this] {
        for (QWidget* w : {static_cast<QWidget*>(ui_->c1515), static_cast<QWidget*>(ui_->c1516),
                           static_cast<QWidget*>(ui_->c1010)})
            w->hide();
    };
    if (launcher::runState().SimplifierMode) {
        ui_->c1515->setChecked(true);
        ui_->c1516->setEnabled(false);
    } else if (m_model.mode() == launcher::kViewerAfter) {
        ui_->c1515->setChecked(true);
    } else {
        if (m_model.mode() == launcher::kViewerBeforeAfter)
            ui_->c1515->setChecked(true);
        hideModes();
    }
    // Placed after the mode branches, so a viewer choice other than 1 hides the three controls
    // whatever the mode is.
    if (choice != 1)
        hideModes();
}

void CViewerStarter::FillList()
{
    QListWidget* list = ui_->c1513;
    list->clear();
    list->addItems(m_model.ListEntries());
    // The first entry becomes current as well as selected, because OnOK passes both to the model.
    if (list->count() > 0) {
        list->setCurrentRow(0);
        list->item(0)->setSelected(true);
    }
}

void CViewerStarter::OnSelectionChange() { ui_->c1->setEnabled(!ui_->c1513->selectedItems().isEmpty()); }

// The mode is settled before the files are collected. Walking the rows by number gives the
// selected entries in list order, and the dialog closes with accept even when no viewer program is
// configured or no file is found.
void CViewerStarter::OnOK()
{
    if (m_model.mode() == launcher::kViewerAfter)
        m_model.setMode(launcher::kViewerListed);
    if (m_model.viewer().program.isEmpty()) {
        platform::showMessage(QStringLiteral("Viewer konnte nicht gefunden werden. Siehe Konfiguration!"), QString(),
                              platform::MessageIcon::Error);
        accept();
        return;
    }
    QStringList selected;
    QListWidget* list = ui_->c1513;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected())
            selected.append(list->item(row)->text());
    const QString current = list->currentItem() ? list->currentItem()->text() : QString();
    const QStringList collected = m_model.CollectSelectedFiles(selected, current);
    if (!collected.isEmpty())
        m_model.StartViewerOnFirst(collected);
    accept();
}

void CViewerStarter::OnLayerReport()
{
    g_strTempFolder = platform::withTrailingSeparator(g_strTempFolder);
    launcher::dialogServices().openWithDesktop(g_strTempFolder + QString::fromUtf16(launcher::kLayerReportName));
}

// The dialog appears for command 32882 or for more than one entry. Otherwise the starter is never
// shown, OnInitDialog does not run, and the model works from the constructor arguments alone:
// 32880 with one drawing goes straight to the viewer, with two it opens the list.
void RunViewerCommand(int command, const QStringList& selection, const QString& targetFolder, QWidget* parent)
{
    const int mode = command == 32880 ? launcher::kViewerAfter
                     : command == 32858 ? launcher::kViewerChosen
                                        : launcher::kViewerBeforeAfter;
    if (command == 32858 && selection.isEmpty())
        return;
    CViewerStarter starter(mode, selection, targetFolder, parent);
    if (command == 32882 || selection.size() > 1) {
        starter.exec();
        return;
    }
    QStringList files;
    starter.CollectViewerFiles(files);
    if (!files.isEmpty())
        starter.StartViewerOnFirst(files);
}
