#pragma once
// Controls whose id is a number are named "c" + number in the Designer forms (a C++ member
// cannot be called "1053"); after setupUi this gives every such control its id as its object
// name ("1053"), so tests and code find it by the id.
class QWidget;

namespace widgets {

void ApplyControlIds(QWidget* root);

}  // namespace widgets
