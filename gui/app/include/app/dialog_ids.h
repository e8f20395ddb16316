#pragma once
// Controls whose id is a number: a Designer form cannot name a widget "1064" (its name becomes a
// C++ member), so the form names it "id_1064" and the dialog renames it after setupUi.
class QWidget;

// Renames every child of root whose objectName is "id_<text>" to "<text>".
void ApplyNumericIds(QWidget* root);
