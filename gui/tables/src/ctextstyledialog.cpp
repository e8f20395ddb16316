// Pick list of the new text style of a property row: the analysed text styles above, the
// prototype's below.
#include "tables/ctextstyledialog.h"

#include <QPushButton>

#include "widgets/control_ids.h"
#include "ui_ctextstyledialog.h"

CTextStyleDialog::CTextStyleDialog(QWidget* parent)
    : TwoListPicker(parent), ui_(std::make_unique<Ui::CTextStyleDialog>())
{
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);
    bindLists(ui_->c1539, ui_->c1540, ui_->c1);
    connect(ui_->c2, &QPushButton::clicked, this, &QDialog::reject);
}

CTextStyleDialog::~CTextStyleDialog() = default;
