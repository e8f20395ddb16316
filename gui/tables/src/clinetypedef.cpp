// Pick list of the old linetype of a property row: the used linetypes of the analysis with their
// dash patterns.
#include "tables/clinetypedef.h"

#include <QPushButton>

#include "tables/single_list_pick.h"
#include "widgets/control_ids.h"
#include "ui_clinetypedef.h"

CLineTypeDef::CLineTypeDef(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::CLineTypeDef>())
{
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);
    BindSingleListPick(this, ui_->c1108, m_strResult, [this] { accept(); });
    connect(ui_->c1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->c2, &QPushButton::clicked, this, &QDialog::reject);
}

CLineTypeDef::~CLineTypeDef() = default;

void CLineTypeDef::showEvent(QShowEvent* event)
{
    if (!initialised_) {
        initialised_ = true;
        ui_->c1108->ParseLinetypeDefs(m_arrLinetypeDefs);
        ui_->c1108->addItems(m_arrNames);
    }
    QDialog::showEvent(event);
}
