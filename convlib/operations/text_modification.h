#pragma once
// The text modification of the text tool page: text heights and widths scaled, texts shifted
// along and across their direction, single-line texts set to left/baseline alignment, upright
// and width factor 1, leading "%%u"/"%%o" codes turned into real lines, and umlauts rebuilt
// from their two-letter forms.
class ZelTheigaConversion;
namespace kit {
class Database;
}

// Changes every visible TEXT, attribute definition, MTEXT and visible attribute of every block
// record as the text settings say: those of the GUI option file when the job read one
// (m_bReadOptionFile), else the library options'. Catches nothing: a kit error (a text height
// that would not be positive) ends the step and reaches the driver.
void ZelModifyTexts(ZelTheigaConversion& job, kit::Database& db);
