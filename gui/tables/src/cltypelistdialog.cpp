// Pick list of the new linetype of a property row: the analysed linetypes above, the prototype's
// below, and the placeholders "WIELAYER", "WIEINSERT", "AUFLAYER", "VONLAYER", "VONBLOCK".
#include "tables/cltypelistdialog.h"

#include <QPushButton>

#include "widgets/control_ids.h"
#include "ui_cltypelistdialog.h"

CLtypeListDialog::CLtypeListDialog(QWidget* parent)
    : TwoListPicker(parent), ui_(std::make_unique<Ui::CLtypeListDialog>())
{
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);
    bindLists(ui_->c1539, ui_->c1540, ui_->c1);
    const struct {
        QPushButton* button;
        const char* value;
    } placeholders[] = {{ui_->c1536, "WIELAYER"}, {ui_->c1537, "WIEINSERT"}, {ui_->c1538, "AUFLAYER"},
                        {ui_->c1010, "VONLAYER"}, {ui_->c1011, "VONBLOCK"}};
    for (const auto& p : placeholders) {
        const QString value = QString::fromLatin1(p.value);
        connect(p.button, &QPushButton::clicked, this, [this, value] { closeWith(value); });
    }
    connect(ui_->c2, &QPushButton::clicked, this, &QDialog::reject);
}

CLtypeListDialog::~CLtypeListDialog() = default;

void CLtypeListDialog::OnInitDialog()
{
    ui_->c1539->ParseLinetypeDefs(m_arrUpperLinetypeDefs);
    ui_->c1540->ParseLinetypeDefs(m_arrLowerLinetypeDefs);
    fillLists();
}
