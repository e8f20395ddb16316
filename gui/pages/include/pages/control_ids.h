#pragma once
// Controls that a page names by their number: Designer takes no number as a name, so a form
// writes "_1164" and the page renames the control "1164" when it is built. Tests and the data
// exchange then find it by the number.
class QWidget;

namespace pages {

// Renames every child of the widget whose name is "_" followed by digits only.
void NameControlsByNumber(QWidget* widget);

}  // namespace pages
