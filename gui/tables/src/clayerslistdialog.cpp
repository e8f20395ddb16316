// Pick list of the new layer of a property row: the analysed layers above, the prototype's below,
// and the placeholders "[far]", "[lin]", "[blo]" and "WIEINSERT".
#include "tables/clayerslistdialog.h"

#include <QPushButton>

#include "widgets/control_ids.h"
#include "ui_clayerslistdialog.h"

CLayersListDialog::CLayersListDialog(QWidget* parent)
    : TwoListPicker(parent), ui_(std::make_unique<Ui::CLayersListDialog>())
{
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);
    m_bUpperChosen = true;
    bindLists(ui_->c1108, ui_->c1109, ui_->c1);
    connect(ui_->c1010, &QPushButton::clicked, this, [this] { closeWith(QStringLiteral("[far]")); });
    connect(ui_->c1011, &QPushButton::clicked, this, [this] { closeWith(QStringLiteral("[lin]")); });
    connect(ui_->c1012, &QPushButton::clicked, this, [this] { closeWith(QStringLiteral("[blo]")); });
    connect(ui_->c1013, &QPushButton::clicked, this, [this] { closeWith(QStringLiteral("WIEINSERT")); });
}

CLayersListDialog::~CLayersListDialog() = default;

void CLayersListDialog::OnInitDialog()
{
    ui_->c1108->ParseLayerDefs(m_arrUpperLayerDefs);
    ui_->c1108->ParseLinetypeDefs(m_arrUpperLinetypeDefs);
    ui_->c1109->ParseLayerDefs(m_arrLowerLayerDefs);
    ui_->c1109->ParseLinetypeDefs(m_arrLowerLinetypeDefs);
    fillLists();
}
