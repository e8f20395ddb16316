#pragma once
// Steps on colours, header variables and text styles, run one after the other by the
// conversion driver, each governed by its tool page's switches.
#include <QString>

class ZelTheigaConversion;
namespace kit {
class Database;
class TextStyleTableRecord;
}

// Every entity whose colour index lies in 8..255 gets the nearest basic colour 1..7
// ([IDC_TGK35_22]).
void ZelReduceToBasicColors(ZelTheigaConversion& job, kit::Database& db);
// The code page ANSI 1252 always; LTSCALE, TILEMODE, FILLMODE, QTEXTMODE, PDMODE and the
// extents as page 61 switches them.
void ZelSetHeaderVariables(ZelTheigaConversion& job, kit::Database& db);
// Every text style gets the new font ([IDC_TGK41_21]), the new big font ([IDC_TGK41_31]) or
// no big font ([IDC_TGK41_32]); ends with UserBreakProperties when the user breaks.
void ZelConvertTextStyles(ZelTheigaConversion& job, kit::Database& db);
// The font change of one style: a TrueType font sets the typeface too; a shape font for a
// TrueType style leaves the style and makes a copy "RV-<name>" with the new font, with a rule
// that moves the style's texts to the copy.
void ReplaceTextStyleFont(ZelTheigaConversion& job, kit::Database& db, const QString& newFont,
                          kit::TextStyleTableRecord* style);
