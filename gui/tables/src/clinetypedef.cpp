#include "tables/clinetypedef.h"

#include <QPushButton>

#include "widgets/control_ids.h"
#include "ui_clinetypedef.h"

CLineTypeDef::CLineTypeDef(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::CLineTypeDef>())
{
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);
    connect(ui_->c1108, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = ui_->c1108->selectedItems();
        if (!selected.isEmpty())
            m_strResult = selected.first()->text();
    });
    connect(ui_->c1108, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_strResult = item->text();
        accept();
    });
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
