#pragma once
// Option texts to numbers, as the conversion steps read them: white space trimmed at both ends,
// then the leading number in the C locale (atof/atoi semantics); an empty or non-numeric text
// gives 0. The text may be of any length: nothing is copied into a fixed buffer.
// TextToDouble takes a decimal comma as the point ("2,5" is 2.5): users type commas, and option
// files saved before the pages stored a point still hold them; read as a C number the value
// would end at the comma and come out smaller.
#include <QString>

double TextToDouble(const QString& text);
int TextToInt(const QString& text);
