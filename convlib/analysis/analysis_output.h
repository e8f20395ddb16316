#pragma once
// What the result lists and the list and report files have in common: the sorts, the texts of
// the lists one item a line, and the writing of a UTF-16 file with byte-order mark and CR LF.
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

#include "analysis/analysis_records.h"

namespace analysis_output {

// Names compare code unit by code unit as unsigned 16-bit values, with case; a name that begins
// a longer one sorts first.
inline bool nameLess(const QString& a, const QString& b)
{
    const char16_t* pa = reinterpret_cast<const char16_t*>(a.constData());
    const char16_t* pb = reinterpret_cast<const char16_t*>(b.constData());
    return std::lexicographical_compare(pa, pa + a.size(), pb, pb + b.size());
}

// Sorts records by name, keeping the order of equal names (the order an exchange sort of
// neighbours gives).
template <class Record>
void sortByName(QList<Record>& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const Record& a, const Record& b) { return nameLess(a.name, b.name); });
}

// Sorts numbers ascending by value, equal values kept in their order; values that are not
// numbers go to the end.
inline void sortNumbers(QList<double>& list)
{
    std::stable_sort(list.begin(), list.end(), [](double a, double b) {
        if (std::isnan(a))
            return false;
        return std::isnan(b) || a < b;
    });
}

// Lines of a file: each ended by "\n", which the writer turns into CR LF.
class Lines {
public:
    Lines& operator<<(const QString& line)
    {
        m_text += line;
        m_text += u'\n';
        return *this;
    }
    void empty() { m_text += u'\n'; }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// Writes the text as a UTF-16LE file with byte-order mark and CR LF, replacing the file,
// created owner-only. False when the file cannot be created or written.
bool writeFile(const QString& path, const QString& text);

// "%.2f", "%.4f", "%.6f", "%f", "%d", "%4d": numbers as the C formats give them.
QString fixed(double value, int decimals);

// The five lines of each layer: name, flags, colour (negated when the layer is off), linetype,
// lineweight in millimetres (converted from the layer's index by millimetres).
void layerGroups(Lines& out, const QList<_ZelAnalyseLayer>& layers,
                 const std::function<double(int)>& millimetres);
// The names of the records that meet a test.
template <class Record, class Test>
void namesWhere(Lines& out, const QList<Record>& list, Test test)
{
    for (const Record& r : list) {
        if (test(r))
            out << r.name;
    }
}
void numbers(Lines& out, const QList<double>& list, int decimals);
// The used colour numbers 0 to 256 ascending, "%4d".
void colours(Lines& out, const std::array<uint8_t, 257>& used);
// The character of every code whose first half counts, with its three samples.
void characterSamples(Lines& out, const QList<_ZelAnalyseSonderzeichen>& specialChars);
// The "%%nnn" codes whose second half counts, then the control codes, with their samples.
void codeSamples(Lines& out, const QList<_ZelAnalyseSonderzeichen>& specialChars,
                 const QList<_ZelAnalyseSonderzeichen>& controlCodes);
// Of every code 0 to 255 whose second half counts: an empty line, "ASCII:%d [%c]" and a tab
// and a sample text for each recorded sample (at most three).
void codeContexts(Lines& out, const QList<_ZelAnalyseSonderzeichen>& specialChars);

// The report separator: 55 asterisks.
QString separator();

}  // namespace analysis_output
