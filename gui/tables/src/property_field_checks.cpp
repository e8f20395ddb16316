// The checks the property row editor runs when the user leaves a field: colours become the words of
// the rows, element kinds are accepted or refused, numbers are refused when malformed.
#include "tables/property_field_checks.h"

#include <span>

#include "helpers/gui_helpers.h"
#include "tables/element_kinds.h"
#include "tables/property_row.h"

namespace {

const QString kUnknownColor = QStringLiteral("Unbekannte Farbe.");

constexpr std::u16string_view kOldColorWords[] = {
    u"rot",  u"red",  u"gelb",    u"yellow", u"grün",  u"gruen",   u"green",   u"cyan",     u"blau",
    u"blue", u"magenta", u"weiß", u"weiss",  u"white", u"bylayer", u"byblock", u"vonlayer", u"vonblock",
};
constexpr std::u16string_view kNewColorWords[] = {
    u"likelayer", u"likeinsert", u"onlayer", u"wielayer", u"wieinsert", u"auflayer",
};
constexpr std::u16string_view kOldColorNames[] = {u"rot", u"gelb", u"grün", u"cyan", u"blau", u"magenta", u"weiß"};
constexpr std::u16string_view kNewColorNames[] = {u"rot", u"gelb", u"gruen", u"cyan", u"blau", u"magenta", u"weiss"};

bool Contains(std::span<const std::u16string_view> words, const QString& text)
{
    const std::u16string_view t(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
    for (std::u16string_view w : words)
        if (w == t)
            return true;
    return false;
}

QString Text(std::u16string_view s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

// A leading comparison mark of an old value, cut off the text.
QString TakeMark(QString& text)
{
    if (!text.isEmpty() && (text[0] == u'<' || text[0] == u'>' || text[0] == u'~')) {
        const QString mark = text.left(1);
        text.remove(0, 1);
        return mark;
    }
    return {};
}

// The colour number of a text that is no colour word; false when it does not begin with a
// number (such a text is no colour, and must not silently become "by block").
bool ColorNumber(const QString& text, int& number)
{
    const QString t = text.trimmed();
    qsizetype n = (!t.isEmpty() && (t[0] == u'-' || t[0] == u'+')) ? 1 : 0;
    if (n >= t.size() || !t[n].isDigit())
        return false;
    number = CStringConverter().StringToInt(text);
    return true;
}

struct NumberRule {
    NumberField field;
    bool old;
    bool notNegative;
    const char16_t* message;
};

constexpr NumberRule kNumberRules[] = {
    {NumberField::OldTextHeight, true, true, u"Falscher Wert für Alt: &txh:"},
    {NumberField::OldLineweight, true, false, u"Falscher Wert für Alt: &wid:"},
    {NumberField::OldObjectHeight, true, false, u"Falscher Wert für Alt: &obh:"},
    {NumberField::OldPolyWidth, true, true, u"Falscher Wert für Alt: &plb:"},
    {NumberField::OldLtFactor, true, false, u"Falscher Wert für Alt: &ltf:"},
    {NumberField::NewTextHeight, false, true, u"Falscher Wert für Neu: &txh:"},
    {NumberField::NewObjectHeight, false, false, u"Falscher Wert für Neu: &obh:"},
    {NumberField::NewPolyWidth, false, true, u"Falscher Wert für Neu: &plb:"},
    {NumberField::NewLtFactor, false, false, u"Falscher Wert für Neu: &ltf:"},
};

// Digits and "+,-." only, at most one ".".
bool WellFormedNumber(const QString& text)
{
    int points = 0;
    for (QChar c : text) {
        if (c == u'.')
            ++points;
        else if (!(c.unicode() >= '0' && c.unicode() <= '9') && c != u'+' && c != u',' && c != u'-')
            return false;
    }
    return points <= 1;
}

}  // namespace

FieldCheck CheckOldColor(const QString& text)
{
    if (text.isEmpty())
        return {text, {}};
    QString rest = text;
    const QString mark = TakeMark(rest);
    if (Contains(kOldColorWords, rest.toLower()))
        return {text, {}};
    // 0 is no colour a filter can ask for: kept, the row would match every colour.
    int number = 0;
    if (!ColorNumber(rest, number) || number == 0)
        return {text, kUnknownColor};
    if (number >= 1 && number <= 7)
        return {mark + Text(kOldColorNames[number - 1]), {}};
    if (number == 256)
        return {mark + QStringLiteral("VONLAYER"), {}};
    if ((number >= 8 && number <= 255) || number == 257 || number == 258)
        return {mark + QString::number(number), {}};
    return {text, kUnknownColor};
}

FieldCheck CheckNewColor(const QString& text)
{
    if (text.isEmpty())
        return {text, {}};
    const QString lower = text.toLower();
    if (Contains(kOldColorWords, lower) || Contains(kNewColorWords, lower))
        return {lower, {}};
    int number = 0;
    if (!ColorNumber(lower, number))
        return {lower, kUnknownColor};
    if (number == 0)
        return {QStringLiteral("VONBLOCK"), {}};
    if (number >= 1 && number <= 7)
        return {Text(kNewColorNames[number - 1]), {}};
    if (number >= 8 && number <= 255)
        return {QString::number(number), {}};
    if (number == 256)
        return {QStringLiteral("VONLAYER"), {}};
    return {lower, kUnknownColor};
}

FieldCheck CheckOldElementKind(const QString& text, QString& oldBlock)
{
    // The entries of the anonymous blocks that draw dimensions and hatches filter on those
    // blocks. Their keyword forms in capitals mean the same; kept as a kind, the conversion
    // library would know no such kind.
    QString kind = text;
    auto is = [&](const char16_t* entry) { return kind.compare(QStringView(entry), Qt::CaseInsensitive) == 0; };
    if (is(u"*D(Bemaßungsblock)") || is(u"*D(Dimblock)")) {
        kind.clear();
        oldBlock = QStringLiteral("/*D*");
    } else if (is(u"*X(Schraffurblock)") || is(u"*X(Hatchblock)")) {
        kind.clear();
        oldBlock = QStringLiteral("/*X*");
    }
    if (kind.isEmpty())
        return {kind, {}};
    const bool similar = kind.startsWith(u'~');
    const QString rest = similar ? kind.mid(1) : kind;
    if (!IsAcceptedElementKind(rest))
        return {rest, QStringLiteral("Unbekanntes Objekt.")};
    return {kind, {}};
}

FieldCheck CheckNumber(NumberField field, const QString& text)
{
    if (text.isEmpty())
        return {text, {}};
    const NumberRule* rule = nullptr;
    for (const NumberRule& r : kNumberRules)
        if (r.field == field)
            rule = &r;
    // A decimal comma is stored as a point: the conversion library reads "2,5" as 2.
    QString value = WithDecimalPoint(text);
    if (field == NumberField::OldLineweight)
        value = CleanLineweight(value);
    const QString mark = rule->old ? TakeMark(value) : QString();
    const bool negative = rule->notNegative && CStringConverter().StringToFloat(value) < 0;
    if (!WellFormedNumber(value) || negative)
        return {QString(), QString::fromUtf16(rule->message)};
    QString result = mark + value;
    if (field == NumberField::OldLineweight)
        result = AddLineweightWordByPrefix(result);
    return {result, {}};
}

FieldCheck CheckNewLineweight(const QString& entry)
{
    if (!WellFormedNumber(CleanLineweight(entry)))
        return {QString(), QStringLiteral("Falscher Wert für Neu: &wid:")};
    return {WithDecimalPoint(entry), {}};
}
