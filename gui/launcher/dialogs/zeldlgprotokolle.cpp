// ZelDlgProtokolle: the protocol list (dialog 496 "Konvetierungsprotokolle").
#include "launcher/zeldlgprotokolle.h"

#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include "helpers/startup_values.h"
#include "launcher/dialog_services.h"
#include "launcher/protocol_files.h"
#include "launcher/run_state.h"
#include "platform/messages.h"
#include "settings/settings_globals.h"
#include "ui_zeldlgprotokolle.h"
#include "widgets/control_ids.h"

// The two protocol buttons leave the dialog open, so several protocols can be looked at in turn;
// c1 and c2 end it.
ZelDlgProtokolle::ZelDlgProtokolle(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::ZelDlgProtokolle>())
{
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);
    ui_->protocolIcon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    connect(ui_->c1011, &QPushButton::clicked, this, &ZelDlgProtokolle::OnShowConversionProtocol);
    connect(ui_->c1010, &QPushButton::clicked, this, &ZelDlgProtokolle::OnShowCorrectionProtocol);
    connect(ui_->c1, &QPushButton::clicked, this, &ZelDlgProtokolle::accept);
    connect(ui_->c2, &QPushButton::clicked, this, &ZelDlgProtokolle::reject);
    connect(ui_->c1012, &QPushButton::clicked, this, [] { launcher::dialogServices().openManualTopic(9999037, false); });
}

ZelDlgProtokolle::~ZelDlgProtokolle() = default;

// The list is filled at the first show, not in the constructor, and before the base class handles
// the event; later show events leave the selection as it is.
void ZelDlgProtokolle::showEvent(QShowEvent* event)
{
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void ZelDlgProtokolle::OnInitDialog()
{
    ui_->c1053->clear();
    ui_->c1053->addItems(launcher::runState().LastRunInputs);
}

// One protocol in the temp folder serves the whole run, so no list entry is needed. An empty one
// gives a message instead of the viewer.
void ZelDlgProtokolle::OnShowConversionProtocol()
{
    const QString path = launcher::ConversionProtocolPath(g_strTempFolder);
    if (launcher::IsEmptyProtocol(path)) {
        platform::showMessage(QStringLiteral("Bei dieser Konvertierung war Norvane-Sprache nicht angewandt."));
        return;
    }
    launcher::StartProtocolViewer(g_szProgramFolder, path);
}

// This protocol belongs to one drawing: its path is formed from the output folder of the last run
// and the text of the chosen entry. With messages suppressed it stops before looking at the list.
void ZelDlgProtokolle::OnShowCorrectionProtocol()
{
    if (startupValues().suppressMessages) {
        platform::showMessage(QStringLiteral("Protokollausgabe ist ausgeschaltet (s.Konfiguration)!"));
        return;
    }
    const QListWidgetItem* item = ui_->c1053->currentItem();
    // An item can be current without being selected, for example after it has been deselected, so
    // both are tested.
    if (!item || !item->isSelected()) {
        platform::showMessage(QString::fromUtf8("Bitte Datei auswählen!"));
        return;
    }
    launcher::StartProtocolViewer(g_szProgramFolder,
                                  launcher::CorrectionProtocolPath(launcher::runState().LastOutputFolder, item->text()));
}
