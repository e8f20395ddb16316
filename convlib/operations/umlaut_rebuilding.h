#pragma once
// German umlauts written as two letters ("ae", "Oe", "UE" ...) turned back into the letters,
// with a few words protected whose pairs are no umlauts ("aero", "auer", "euer").
#include <QString>

// The forms the rebuilding knows: the short list (lower and upper case: attributes) or the full
// list (also the capitalised forms "Ae", "Oe", "Ue" and "Aero", "Auer", "Euer").
enum class UmlautForms { Short, Full };

// Rebuilds the umlauts of the text; false when it was left as it was.
bool RebuildUmlauts(QString& text, UmlautForms forms);
