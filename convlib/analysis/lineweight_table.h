#pragma once
// The standard lineweight table: the 24 lineweight codes of the kit (hundredths of millimetres)
// by their index 0 to 23, and the texts of their widths in millimetres ("0.00" to "2.11").
#include <QString>
#include <QStringList>

inline constexpr int kLineweightCount = 24;

// The index of a lineweight code: 0 and -3 (default) give 0, the other standard codes 1 to 23,
// -2 (by block) gives -2, any other code (-1 by layer included) -1.
int LineweightToIndex(int code);

// The 24 texts in index order (the rule engine's table of lineweight texts).
QStringList LineweightTexts();
