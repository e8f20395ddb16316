#pragma once
// Pick list of the new linetype of a property row: the analysed linetypes above, the
// prototype's below, and the placeholders "WIELAYER", "WIEINSERT", "AUFLAYER", "VONLAYER",
// "VONBLOCK".
#include <memory>

#include "tables/two_list_picker.h"

namespace Ui {
class CLtypeListDialog;
}

class CLtypeListDialog : public TwoListPicker {
    Q_OBJECT
public:
    explicit CLtypeListDialog(QWidget* parent = nullptr);
    ~CLtypeListDialog() override;

    QStringList m_arrUpperLinetypeDefs;
    QStringList m_arrLowerLinetypeDefs;  // the prototype's

protected:
    void OnInitDialog() override;

private:
    std::unique_ptr<Ui::CLtypeListDialog> ui_;
};
