#pragma once
// Controls whose id is a number are named "c" + number in the Designer forms (a C++ member
// cannot be called "1000"); after setupUi this gives them their id as object name, "1000".
class QWidget;

void ApplyControlIds(QWidget* root);
