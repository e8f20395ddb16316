// The element-property table: its page, the row editor and the colour picker.
#include "layout_registry.h"
#include "tables/cselacadcolor.h"

NORVANE_LAYOUT_CASE(cselacadcolor, "cselacadcolor-colour-picker", [] {
    auto picker = std::make_unique<CSelACadColor>();
    picker->SpecialValueMask = 31;
    picker->SelectedColor = 18;
    return std::unique_ptr<QWidget>(std::move(picker));
})
