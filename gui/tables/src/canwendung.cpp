// The scope of the text conversions: seven switches, edited on a copy.
#include "tables/canwendung.h"

#include <QCheckBox>
#include <QPushButton>

#include "widgets/control_ids.h"
#include "ui_canwendung.h"

CAnwendung::CAnwendung(quint8 scope, QWidget* parent)
    : QDialog(parent), m_byScope(scope), ui_(std::make_unique<Ui::CAnwendung>())
{
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);
    // Boxes 1228 to 1234 stand for bits 0 to 6, and bit 7 passes through unchanged. setChecked
    // does not emit clicked, so filling the boxes flips nothing; later clicks change m_byScope at
    // once, even if the dialog is then rejected.
    for (int bit = 0; bit < 7; ++bit) {
        auto* box = findChild<QCheckBox*>(QString::number(1228 + bit));
        box->setChecked(m_byScope & (1 << bit));
        connect(box, &QCheckBox::clicked, this, [this, bit] { m_byScope ^= quint8(1 << bit); });
    }
    connect(ui_->c1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->c2, &QPushButton::clicked, this, &QDialog::reject);
}

CAnwendung::~CAnwendung() = default;
