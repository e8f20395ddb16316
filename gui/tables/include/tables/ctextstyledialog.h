#pragma once
// Pick list of the new text style of a property row: the analysed text styles above, the
// prototype's below.
#include <memory>

#include "tables/two_list_picker.h"

namespace Ui {
class CTextStyleDialog;
}

class CTextStyleDialog : public TwoListPicker {
    Q_OBJECT
public:
    explicit CTextStyleDialog(QWidget* parent = nullptr);
    ~CTextStyleDialog() override;

private:
    std::unique_ptr<Ui::CTextStyleDialog> ui_;
};
