#pragma once
// The text table applied to a drawing: texts, multiline texts, dimension texts, attribute values
// and tags, and the names of blocks, layers, text styles and linetypes. A text whose result
// carries a superscript marker ("$Hoch - n$") becomes a multiline text with "\Sn;".
#include <QString>

#include "kit/object.h"

class CdxlTextTable;
namespace kit {
class Database;
}

void ApplyTextTableToDrawing(const CdxlTextTable& table, kit::Database& db);

// Every "$Hoch - 0$" .. "$Hoch - 9$" replaced by "\S0;" .. "\S9;".
QString ReplaceSuperscriptMarkers(const QString& text);
bool HasSuperscriptMarker(const QString& text);
// The font file of a text style; empty for a null id.
QString GetTextStyleFontFile(kit::ObjectId style);
