// Linetype and layer definitions as the analysis and the prototype analysis write them, and the
// geometry of a painted dash pattern.
#include "tables/style_defs.h"

#include <cmath>

#include "platform/numbers.h"

namespace norvane::tables {

// Each text gives one definition: the part up to the first blank is the name, the other parts are
// its values. "DASHED 0.5 -0.25" gives the name DASHED and the values 0.5 and -0.25.
QList<SStyleDef> ParseLinetypeDefs(const QStringList& texts)
{
    QList<SStyleDef> defs;
    defs.reserve(texts.size());
    for (const QString& source : texts) {
        SStyleDef def;
        const QString text = source.trimmed();
        const qsizetype blank = text.indexOf(u' ');
        def.name = blank < 0 ? text : text.left(blank);
        QStringView rest = blank < 0 ? QStringView() : QStringView(text).mid(blank);
        while (true) {
            // Trimming on every turn makes a run of blanks count as one separator and ends the
            // loop after trailing blanks.
            rest = rest.trimmed();
            if (rest.isEmpty())
                break;
            const qsizetype end = rest.indexOf(u' ');
            const QStringView value = end < 0 ? rest : rest.left(end);
            // Values beyond kMaxValues are still stepped over but not stored, which keeps the
            // write inside the array.
            if (def.count < SStyleDef::kMaxValues)
                def.values[def.count++] = platform::textToDouble(value.toString());
            rest = end < 0 ? QStringView() : rest.mid(end);
        }
        defs << def;
    }
    return defs;
}

// Five consecutive texts make one layer: name, state, colour, linetype and lineweight. An
// incomplete group at the end is dropped, so 12 texts give two layers.
QList<SLayerDef> ParseLayerDefs(const QStringList& texts)
{
    QList<SLayerDef> defs;
    for (qsizetype i = 0; i + 5 <= texts.size(); i += 5) {
        SLayerDef def;
        def.name = texts[i].trimmed();
        def.state = platform::textToInt(texts[i + 1].trimmed());
        def.color = platform::textToInt(texts[i + 2].trimmed());
        def.linetype = texts[i + 3].trimmed();
        def.lineweight = platform::textToDouble(texts[i + 4].trimmed());
        defs << def;
    }
    return defs;
}

// Lays the pattern three times between left and right. Positive values are dashes, negative ones
// gaps and zeros dots. With left 0, right 90 and the values 2 and -1, the length is 3 and the
// scale 10, so the strokes are 0-20, 30-50 and 60-80.
QList<DashStroke> DashPatternStrokes(int left, int right, const double* values, int count)
{
    double length = 0.0;
    for (int i = 0; i < count; ++i)
        length += std::fabs(values[i]);
    // An empty pattern, or one of zeros only, gives a single stroke over the whole width. This
    // also keeps the scale below from dividing by zero.
    if (count == 0 || length <= 0.0)
        return {{left, right - 1}};
    const double scale = (right - left) / (3.0 * length);
    QList<DashStroke> strokes;
    strokes.reserve(3 * count);
    int position = left;
    double running = 0.0;
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i < count; ++i) {
            running += std::fabs(values[i]);
            // Each end is computed from the running sum and not from the previous pixel, so the
            // cut-off fractions do not add up over the three passes.
            const int x = left + int(std::trunc(scale * running));
            // A dash reaches from the end of the previous element to x, and a dot is one pixel
            // wide at x. A gap adds no stroke and only moves the position on.
            if (values[i] > 0)
                strokes.append({position, x});
            else if (values[i] == 0)
                strokes.append({x, x + 1});
            position = x;
        }
    return strokes;
}

// English and German colour names give their number in any letter case; other text is read as a
// number. The text is lowered before the comparison, so names added to the table must be in lower
// case.
int ColorNumberOf(const QString& text)
{
    static const struct {
        const char16_t* name;
        int number;
    } names[] = {
        {u"byblock", 0}, {u"red", 1},  {u"yellow", 2}, {u"green", 3}, {u"cyan", 4},   {u"blue", 5},
        {u"magenta", 6}, {u"white", 7}, {u"bylayer", 256}, {u"vonblock", 0}, {u"rot", 1}, {u"gelb", 2},
        {u"gruen", 3},   {u"grün", 3}, {u"blau", 5},   {u"weiss", 7}, {u"weiß", 7}, {u"vonlayer", 256},
    };
    const QString lower = text.toLower();
    for (const auto& entry : names)
        if (lower == QString::fromUtf16(entry.name))
            return entry.number;
    return platform::textToInt(text);
}

// Each pair of switches is set from its letter and sign, wherever they stand in the text. If both
// signs of a letter occur, the plus wins; if neither does, both switches stay false, which means
// the state is not given.
LayerStateSwitches ParseLayerState(const QString& text)
{
    LayerStateSwitches s;
    s.on = text.contains(QStringLiteral("O+"));
    s.off = text.contains(QStringLiteral("O-")) && !s.on;
    s.frozen = text.contains(QStringLiteral("F+"));
    s.thawed = text.contains(QStringLiteral("F-")) && !s.frozen;
    s.locked = text.contains(QStringLiteral("L+"));
    s.unlocked = text.contains(QStringLiteral("L-")) && !s.locked;
    return s;
}

// Writes the switches in the fixed order O, L, F, so the text "F-O+L-" comes back from
// ParseLayerState as "O+L-F-". A pair with neither switch set adds nothing.
QString ComposeLayerState(const LayerStateSwitches& s)
{
    QString text;
    if (s.on)
        text += QStringLiteral("O+");
    else if (s.off)
        text += QStringLiteral("O-");
    if (s.locked)
        text += QStringLiteral("L+");
    else if (s.unlocked)
        text += QStringLiteral("L-");
    if (s.frozen)
        text += QStringLiteral("F+");
    else if (s.thawed)
        text += QStringLiteral("F-");
    return text;
}

}  // namespace norvane::tables
