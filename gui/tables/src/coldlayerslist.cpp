// Pick list of the old layer of a property row: the analysed layers (sorted), optionally only those
// the drawings use, and "Einen neuen Layer definieren" ("[neu]").
#include "tables/coldlayerslist.h"

#include <QCheckBox>
#include <QPushButton>

#include "tables/single_list_pick.h"
#include "widgets/control_ids.h"
#include "ui_coldlayerslist.h"

// Lets the user choose one layer name from m_arrNames and leaves it in m_strResult. The first show
// hands the definitions to the list and fills it, so callers set the m_arr members before that.
// The two filter buttons and the check box refill it through FillNames, and acceptance goes
// through OnOK, except for the new-layer button.
COldLayersList::COldLayersList(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::COldLayersList>())
{
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);
    BindSingleListPick(this, ui_->c1053, m_strResult, [this] { OnOK(); });
    connect(ui_->c1054, &QCheckBox::clicked, this, [this](bool checked) { FillNames(checked); });
    connect(ui_->c1010, &QPushButton::clicked, this, [this] {
        // Accepts directly instead of through OnOK, so m_bNoValues cannot clear this marker.
        m_strResult = QStringLiteral("[neu]");
        accept();
    });
    connect(ui_->c1011, &QPushButton::clicked, this, [this] { FillNames(true); });
    connect(ui_->c1012, &QPushButton::clicked, this, [this] { FillNames(false); });
    connect(ui_->c1, &QPushButton::clicked, this, &COldLayersList::OnOK);
    connect(ui_->c2, &QPushButton::clicked, this, &QDialog::reject);
}

COldLayersList::~COldLayersList() = default;

void COldLayersList::showEvent(QShowEvent* event)
{
    // Only the first show fills the list; hiding and showing again keeps the filter and selection.
    if (!initialised_) {
        initialised_ = true;
        ui_->c1054->setChecked(false);
        ui_->c1053->ParseLayerDefs(m_arrLayerDefs);
        ui_->c1053->ParseLinetypeDefs(m_arrLinetypeDefs);
        FillNames(false);
    }
    QDialog::showEvent(event);
}

void COldLayersList::FillNames(bool usedOnly)
{
    ui_->c1053->clear();
    // Case is ignored: a used layer "WALLS" keeps the name "Walls".
    for (const QString& name : std::as_const(m_arrNames))
        if (!usedOnly || m_arrUsedLayers.contains(name, Qt::CaseInsensitive))
            ui_->c1053->addItem(name);
}

void COldLayersList::OnOK()
{
    if (m_bNoValues)
        m_strResult.clear();
    accept();
}
