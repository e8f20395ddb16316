#pragma once
// Option texts to numbers, as the conversion steps read them: white space trimmed at both ends,
// then the leading number in the C locale (atof/atoi semantics); an empty or non-numeric text
// gives 0. The text may be of any length: nothing is copied into a fixed buffer.
#include <QString>

double TextToDouble(const QString& text);
int TextToInt(const QString& text);
