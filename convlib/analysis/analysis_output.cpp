/*
 * Turns the collected records into lines of text and writes finished texts to disk, so that the
 * result lists and the report files share one format. The list functions append to a Lines that
 * the caller owns and may already have filled; nothing is written until its text goes to
 * writeFile. Samples of characters and codes run through one common path, which differs only in
 * the length added to the start position. The functions keep no state between calls and leave
 * sorting to the caller.
 */
#include "analysis/analysis_output.h"

#include "platform/textfile.h"

namespace analysis_output {

namespace {

// A character as "%c" writes it: one code unit; the code 0 ends the formatted text, so nothing.
QString character(int code)
{
    return code == 0 ? QString() : QString(QChar(static_cast<char16_t>(code)));
}

// "%5d%5d%s" of a sample: its position, the position plus the code's extra length (when the
// sample holds a text), and the text.
QString sampleLine(const _ZelAnalyseSonderzeichen::Half& half, int slot, uint32_t extra)
{
    // The end position is the start plus the code's length less one: "%%065" at position 12 with
    // an extra of 4 gives "   12   16" and then the text. An unused slot gives "    0    0".
    const uint32_t position = half.position[slot];
    const uint32_t last = half.sample[slot].isEmpty() ? position : position + extra;
    return QString::asprintf("%5d%5d", static_cast<int>(position), static_cast<int>(last)) + half.sample[slot];
}

// Writes all three slots, used or not, so each code takes a fixed four lines in the list: the code
// and three samples.
void samples(Lines& out, const _ZelAnalyseSonderzeichen::Half& half, uint32_t extra)
{
    for (int slot = 0; slot < 3; ++slot)
        out << sampleLine(half, slot, extra);
}

}  // namespace

bool writeFile(const QString& path, const QString& text)
{
    platform::TextFileWriter file;
    if (!file.open(path, platform::TextWriteMode::Utf16LE, false, true))
        return false;
    // Nothing is passed to write for an empty text, yet the file exists, which is what a marker
    // file needs. close stands first in the return so that it also runs after a failed write.
    const bool written = text.isEmpty() || file.write(text);
    return file.close() && written;
}

QString fixed(double value, int decimals)
{
    return QString::asprintf("%.*f", decimals, value);
}

void layerGroups(Lines& out, const QList<_ZelAnalyseLayer>& layers,
                 const std::function<double(int)>& millimetres)
{
    for (const _ZelAnalyseLayer& layer : layers) {
        out << layer.name << QString::number(layer.flags)
            << QString::number(layer.off ? -layer.color : layer.color) << layer.linetype
            << fixed(millimetres(layer.lineweightIndex), 2);
    }
}

void numbers(Lines& out, const QList<double>& list, int decimals)
{
    for (double value : list)
        out << fixed(value, decimals);
}

void colours(Lines& out, const std::array<uint8_t, 257>& used)
{
    // Index 256 is included, which is why the array has 257 places.
    for (int c = 0; c <= 256; ++c) {
        if (used[c] == 1)
            out << QString::asprintf("%4d", c);
    }
}

void characterSamples(Lines& out, const QList<_ZelAnalyseSonderzeichen>& specialChars)
{
    // The size is tested as well, so a list that has not been set up gives no output instead of a
    // read past its end.
    for (int c = 0; c < 256 && c < specialChars.size(); ++c) {
        const _ZelAnalyseSonderzeichen::Half& half = specialChars[c].chars;
        if (half.count <= 0)
            continue;
        out << character(c);
        samples(out, half, 0);
    }
}

void codeSamples(Lines& out, const QList<_ZelAnalyseSonderzeichen>& specialChars,
                 const QList<_ZelAnalyseSonderzeichen>& controlCodes)
{
    for (int c = 0; c < 256 && c < specialChars.size(); ++c) {
        const _ZelAnalyseSonderzeichen::Half& half = specialChars[c].codes;
        if (half.count <= 0)
            continue;
        // Four percent signs in the format print two, and the number is padded to three digits:
        // code 65 gives "%%065". That is five characters, hence the extra of 4 below.
        out << QString::asprintf("%%%%%03d", c);
        samples(out, half, 4);
    }
    // In the order of the control-code records. These strings are not used as formats, so both
    // percent signs stay; three characters give the extra of 2.
    static const char* const kCodes[5] = {"%%c", "%%d", "%%p", "%%u", "%%o"};
    for (int i = 0; i < 5 && i < controlCodes.size(); ++i) {
        const _ZelAnalyseSonderzeichen::Half& half = controlCodes[i].codes;
        if (half.count <= 0)
            continue;
        out << QString::fromLatin1(kCodes[i]);
        samples(out, half, 2);
    }
}

void codeContexts(Lines& out, const QList<_ZelAnalyseSonderzeichen>& specialChars)
{
    for (int c = 0; c < 256 && c < specialChars.size(); ++c) {
        const _ZelAnalyseSonderzeichen::Half& half = specialChars[c].codes;
        if (half.count <= 0)
            continue;
        out.empty();
        out << QStringLiteral("ASCII:%1 [").arg(c) + character(c) + u']';
        // The count can reach 4 while there are only three slots, so both limits are needed.
        for (int slot = 0; slot < half.count && slot < 3; ++slot)
            out << u'\t' + half.sample[slot];
    }
}

QString separator() { return QString(55, u'*'); }

}  // namespace analysis_output
