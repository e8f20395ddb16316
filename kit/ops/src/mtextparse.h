#pragma once
// MTEXT contents as lines of formatted runs, and the plain text of TEXT strings.
#include <QString>
#include <vector>

namespace kit::ops_detail {

struct MTextRun {
    QString text;
    double heightFactor = 1.0;  // relative to the MTEXT's height (\H...x; or absolute \H)
    double height = 0.0;        // absolute height when set (\H... without x), else 0
    double widthFactor = 1.0;   // \W
    double oblique = 0.0;       // \Q, degrees
    double tracking = 1.0;      // \T
    QString font;               // \f or \F font name, empty when unchanged
    int colorIndex = -1;        // \C, -1 when unchanged
};

struct MTextLine {
    std::vector<MTextRun> runs;
};

// Splits MTEXT contents into lines (\P, "^J" and real line feeds) of runs with their formatting.
// Stacked fractions (\S a^b;) become "a/b"; special characters (%%d, %%c, %%p) are replaced.
std::vector<MTextLine> parseMText(const QString& contents);

// The visible characters of a TEXT string: %%u, %%o, %%k toggles removed, %%d, %%c, %%p and
// %%nnn replaced.
QString plainText(const QString& s);

}  // namespace kit::ops_detail
