#pragma once
// Pick list of the new layer of a property row: the analysed layers above, the prototype's
// below, and the placeholders "[far]", "[lin]", "[blo]" and "WIEINSERT".
#include <memory>

#include "tables/two_list_picker.h"

namespace Ui {
class CLayersListDialog;
}

class CLayersListDialog : public TwoListPicker {
    Q_OBJECT
public:
    explicit CLayersListDialog(QWidget* parent = nullptr);
    ~CLayersListDialog() override;

    // Definitions drawn by the lists: five texts a layer, one text a linetype.
    QStringList m_arrUpperLayerDefs, m_arrUpperLinetypeDefs;
    QStringList m_arrLowerLayerDefs, m_arrLowerLinetypeDefs;  // the prototype's

protected:
    void OnInitDialog() override;

private:
    std::unique_ptr<Ui::CLayersListDialog> ui_;
};
