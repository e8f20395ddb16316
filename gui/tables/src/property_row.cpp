// The rows of the element-property conversion table.
#include "tables/property_row.h"

#include <array>

namespace {

// Translates a conversion row between its text form, a chain of items such as "&lay:A&txh:2.5",
// and the separate fields of PropertyRowFields. DecomposePropertyRow sends both texts through
// ForEachItem, which finds each item's slot, and OldField or NewField then gives the field to
// fill. ComposePropertyRow goes the other way and leaves out empty fields, except that the new
// part always carries its "&obj:" flags. Numbers get a decimal point in both directions, while
// lineweight words are added for the fields and removed again for the text. The remaining
// functions translate colour names and split or test row texts.
struct CodeEntry {
    const char16_t* code;
    const char16_t* field;
    const char16_t* tag;
};

// The order here sets the order of the result in SplitItems. Each code is five characters long,
// which the offsets there depend on.
constexpr CodeEntry kEntityCodes[] = {
    {u"&lay:", u"1", u"--"}, {u"&lin:", u"2", u"--"}, {u"&far:", u"3", u"GR"}, {u"&col:", u"3", u"GB"},
    {u"&obh:", u"4", u"--"}, {u"&txh:", u"5", u"--"}, {u"&sti:", u"6", u"GR"}, {u"&sty:", u"6", u"GB"},
    {u"&plb:", u"7", u"GR"}, {u"&plw:", u"7", u"GB"}, {u"&ltf:", u"8", u"GR"}, {u"&ltf:", u"8", u"GB"},
    {u"&blo:", u"9", u"--"}, {u"&obj:", u"10", u"--"}, {u"&wid:", u"11", u"--"},
};

// Here code holds a colour word and field its number as text. LookupNumber ignores case and takes
// the first match.
constexpr CodeEntry kColorWords[] = {
    {u"rot", u"1", u"GR"},       {u"red", u"1", u"GB"},        {u"gelb", u"2", u"GR"},
    {u"yellow", u"2", u"GB"},    {u"grün", u"3", u"GR"},       {u"gruen", u"3", u"GR"},
    {u"green", u"3", u"GB"},     {u"cyan", u"4", u"GR"},       {u"cyan", u"4", u"GB"},
    {u"blau", u"5", u"GR"},      {u"blue", u"5", u"GB"},       {u"magenta", u"6", u"GR"},
    {u"magenta", u"6", u"GR"},   {u"weiß", u"7", u"GR"},       {u"weiss", u"7", u"GR"},
    {u"white", u"7", u"GB"},     {u"BYLAYER", u"256", u"GB"},  {u"BYBLOCK", u"0", u"GB"},
    {u"ByLayer", u"256", u"GB"}, {u"ByBlock", u"0", u"GB"},    {u"VONLAYER", u"256", u"GR"},
    {u"VONBLOCK", u"0", u"GR"},  {u"VonLayer", u"256", u"GR"}, {u"VonBlock", u"0", u"GR"},
};

struct ColorName {
    int number;
    const char16_t* name;
};

// Serves both directions. ColorNameToNumber compares with case, so a name has to be spelled
// exactly as it stands here.
constexpr ColorName kColorNames[] = {
    {0, u"VONBLOCK"}, {1, u"rot"},      {2, u"gelb"},     {3, u"grün"},       {4, u"cyan"},       {5, u"blau"},
    {6, u"magenta"},  {7, u"weiß"},     {256, u"VONLAYER"}, {258, u"WIELAYER"}, {259, u"WIEINSERT"}, {260, u"AUFLAYER"},
};

// The special lineweights and their words, in the order the words are added.
constexpr std::array<std::pair<const char16_t*, const char16_t*>, 5> kLineweightWords = {{
    {u"-1.00", u" (VONLAYER)"},
    {u"-2.00", u" (VONBLOCK)"},
    {u"-3.00", u" (WIELAYER)"},
    {u"-4.00", u" (AUFLAYER)"},
    {u"-5.00", u" (WIEINSERT)"},
}};

// Removed by CleanLineweight wherever they stand in the text. They lack the leading space of the
// added words, which the final trim takes off.
constexpr const char16_t* kLineweightBrackets[] = {
    u"(VONLAYER)", u"(VONBLOCK)", u"(WIELAYER)", u"(AUFLAYER)", u"(WIEINSERT)",
    u"(ByLayer)",  u"(ByBlock)",  u"(LikeLayer)", u"(OnLayer)", u"(LikeInsert)",
};

// The field of an item, by the side of the row it stands in.
enum class Slot { Layer, Linetype, Color, TextStyle, Block, Kind, TextHeight, Lineweight, ObjectHeight, PolyWidth, LtFactor };

struct SlotCode {
    const char16_t* code;
    Slot slot;
};

// The codes stand without "&", since SlotAt compares the four characters after it. Two codes may
// share a slot: "far:" and "col:" both fill Color.
constexpr SlotCode kDecodeCodes[] = {
    {u"lay:", Slot::Layer},      {u"lin:", Slot::Linetype},      {u"far:", Slot::Color},
    {u"col:", Slot::Color},      {u"sti:", Slot::TextStyle},     {u"sty:", Slot::TextStyle},
    {u"blo:", Slot::Block},      {u"obj:", Slot::Kind},          {u"txh:", Slot::TextHeight},
    {u"wid:", Slot::Lineweight}, {u"obh:", Slot::ObjectHeight},  {u"plb:", Slot::PolyWidth},
    {u"plw:", Slot::PolyWidth},  {u"ltf:", Slot::LtFactor},
};

// The slot of the item code at p (lower case, or the whole code in upper case); false when it
// is none of the codes.
bool SlotAt(const QString& text, qsizetype p, Slot& slot)
{
    const QStringView code = QStringView(text).mid(p + 1, 4);
    // mid shortens its result at the end of the text, so a cut-off code such as "&la" is refused
    // here.
    if (code.size() < 4)
        return false;
    for (const SlotCode& c : kDecodeCodes) {
        const QString lower = QString::fromUtf16(c.code);
        // Mixed case is not accepted: "&LAY:" is an item, "&Lay:" is not.
        if (code == lower || code == lower.toUpper()) {
            slot = c.slot;
            return true;
        }
    }
    return false;
}

// Calls item(p, slot, value) for each known item of the text, in text order.
template <class Item>
void ForEachItem(const QString& text, Item item)
{
    // A value ends at the next "&", so it cannot contain one. In "&lay:A&B&lin:X" the layer is
    // "A", and "&B" is skipped because no code follows it.
    for (qsizetype p = text.indexOf(u'&'); p >= 0;) {
        const qsizetype next = text.indexOf(u'&', p + 1);
        Slot slot;
        // p + 5 skips the "&" and the code. For "&lay:A&lin:B" p is 0 and next is 6, so one
        // character is taken; the last item has no next and takes the rest. A known code contains
        // no "&", so the length does not fall below 0 by accident.
        if (SlotAt(text, p, slot))
            item(p, slot, text.mid(p + 5, next < 0 ? -1 : next - p - 5));
        p = next;
    }
}

// Covers every Slot value, which DecomposeOldPart needs because it dereferences the result
// untested. A new slot must be added here as well.
QString* OldField(PropertyRowFields& f, Slot slot)
{
    switch (slot) {
    case Slot::Layer: return &f.oldLayer;
    case Slot::Linetype: return &f.oldLinetype;
    case Slot::Color: return &f.oldColor;
    case Slot::TextStyle: return &f.oldTextStyle;
    case Slot::Block: return &f.oldBlock;
    case Slot::Kind: return &f.oldKind;
    case Slot::TextHeight: return &f.oldTextHeight;
    case Slot::Lineweight: return &f.oldLineweight;
    case Slot::ObjectHeight: return &f.oldObjectHeight;
    case Slot::PolyWidth: return &f.oldPolyWidth;
    case Slot::LtFactor: return &f.oldLtFactor;
    }
    return nullptr;
}

QString* NewField(PropertyRowFields& f, Slot slot)
{
    switch (slot) {
    case Slot::Layer: return &f.newLayer;
    case Slot::Linetype: return &f.newLinetype;
    case Slot::Color: return &f.newColor;
    case Slot::TextStyle: return &f.newTextStyle;
    case Slot::Block: return &f.newBlock;
    case Slot::TextHeight: return &f.newTextHeight;
    case Slot::Lineweight: return &f.newLineweight;
    case Slot::ObjectHeight: return &f.newObjectHeight;
    case Slot::PolyWidth: return &f.newPolyWidth;
    case Slot::LtFactor: return &f.newLtFactor;
    // The new side keeps flags instead of a kind, so this slot yields null and DecomposeNewPart
    // has to handle it before calling NewField.
    case Slot::Kind: break;
    }
    return nullptr;
}

// The new "&obj:" item whose code starts at p.
void ReadObjectFlags(const QString& text, qsizetype p, PropertyRowFields& f)
{
    // Positions past the end give a null character, which matches none of the flags below.
    auto at = [&](qsizetype i) { return i < text.size() ? text[i] : QChar(); };
    f.unlockElement = false;
    const QChar first = at(p + 5);
    // A first character other than these three, such as the "1" that ObjectFlags writes, leaves
    // deleteElement and lockElement unchanged.
    if (first == u'-') {
        f.deleteElement = true, f.lockElement = false;
    } else if (first == u'0') {
        f.lockElement = true, f.deleteElement = false;
    } else if (first == u'3') {
        f.unlockElement = true, f.deleteElement = false, f.lockElement = false;
    }
    // A short value switches all three on: "&obj:-" at the end of the text sets deleteElement and
    // then layers, elements and display.
    if (p + 6 >= text.size() || at(p + 7) == u'&') {
        f.applyToLayers = f.applyToElements = f.display = true;
        return;
    }
    // Second character: the targets; the third is the display. "&obj:031" therefore locks, applies
    // to layers and elements, and displays.
    switch (at(p + 6).unicode()) {
    case u'0': f.applyToLayers = false, f.applyToElements = false; break;
    case u'1': f.applyToLayers = true, f.applyToElements = false; break;
    case u'2': f.applyToLayers = false, f.applyToElements = true; break;
    case u'3': f.applyToLayers = true, f.applyToElements = true; break;
    default: break;
    }
    if (at(p + 7) == u'0')
        f.display = false;
    else if (at(p + 7) == u'1')
        f.display = true;
}

void Append(QString& text, const char16_t* code, const QString& value)
{
    // An empty field writes no item at all, so a bare code never appears through this function.
    if (!value.isEmpty())
        text += QString::fromUtf16(code) + value;
}

// The items whose values are numbers: a decimal comma in them is written as a point, since
// the conversion library reads "2,5" as 2.
bool IsNumberSlot(Slot slot)
{
    return slot == Slot::TextHeight || slot == Slot::Lineweight || slot == Slot::ObjectHeight ||
           slot == Slot::PolyWidth || slot == Slot::LtFactor;
}

void AppendNumber(QString& text, const char16_t* code, const QString& value)
{
    Append(text, code, WithDecimalPoint(value));
}

}  // namespace

void ZelDXFEntityCode::FillTable()
{
    m_arrCode.clear(), m_arrField.clear(), m_arrTag.clear();
    for (const CodeEntry& e : kEntityCodes) {
        m_arrCode.append(QString::fromUtf16(e.code));
        m_arrField.append(QString::fromUtf16(e.field));
        m_arrTag.append(QString::fromUtf16(e.tag));
    }
}

// Fills items with code and value in turn, in table order and not text order: "&lin:B&lay:A" gives
// "&lay:", "A", "&lin:", "B". The search respects case, and only the first occurrence of a code is
// found.
void ZelDXFEntityCode::SplitItems(const QString& text, QStringList& items)
{
    items.clear();
    FillTable();
    for (const QString& code : std::as_const(m_arrCode)) {
        const qsizetype p = text.indexOf(code);
        if (p < 0)
            continue;
        const qsizetype end = text.indexOf(u'&', p + 5);
        items.append(code);
        items.append(text.mid(p + 5, end < 0 ? -1 : end - p - 5));
    }
}

void ZelDXFFarbnummer::FillTable()
{
    m_arrWord.clear(), m_arrNumber.clear(), m_arrTag.clear();
    for (const CodeEntry& e : kColorWords) {
        m_arrWord.append(QString::fromUtf16(e.code));
        m_arrNumber.append(QString::fromUtf16(e.field));
        m_arrTag.append(QString::fromUtf16(e.tag));
    }
}

QString ZelDXFFarbnummer::LookupNumber(const QString& text)
{
    FillTable();
    for (qsizetype i = 0; i < m_arrWord.size(); ++i)
        if (m_arrWord[i].compare(text, Qt::CaseInsensitive) == 0)
            return m_arrNumber[i];
    // Text that is no known word comes back unchanged, so "12" stays "12" while "ROT" becomes "1".
    return text;
}

QString ColorNumberToName(int color)
{
    for (const ColorName& c : kColorNames)
        if (c.number == color)
            return QString::fromUtf16(c.name);
    return QString::number(color);
}

int ColorNameToNumber(const QString& name)
{
    // An empty name counts as 7, whereas text without leading digits ends up as 0.
    if (name.isEmpty())
        return 7;
    for (const ColorName& c : kColorNames)
        if (name == QString::fromUtf16(c.name))
            return c.number;
    // Leading decimal digits of the first three characters (an optional sign first).
    const QString text = name.left(3).trimmed();
    qsizetype n = 0;
    if (n < text.size() && (text[n] == u'-' || text[n] == u'+'))
        ++n;
    // isDigit also accepts digits of other scripts, so the limit of 128 keeps to ASCII. Because of
    // the three-character cut, "1234" gives 123.
    while (n < text.size() && text[n].isDigit() && text[n].unicode() < 128)
        ++n;
    bool ok = false;
    const int value = text.left(n).toInt(&ok);
    return ok ? value : 0;
}

void DecomposeOldPart(const QString& oldText, PropertyRowFields& f)
{
    // A repeated item overwrites the earlier one, and a field without an item keeps its value.
    // Lineweight words are not added on this side.
    ForEachItem(oldText, [&](qsizetype, Slot slot, QString value) {
        if (IsNumberSlot(slot))
            value = WithDecimalPoint(value);
        *OldField(f, slot) = value;
    });
}

void DecomposeNewPart(const QString& newText, PropertyRowFields& f)
{
    ForEachItem(newText, [&](qsizetype p, Slot slot, QString value) {
        // Must come first, as NewField returns null for this slot.
        if (slot == Slot::Kind) {
            ReadObjectFlags(newText, p, f);
            return;
        }
        if (IsNumberSlot(slot))
            value = WithDecimalPoint(value);
        // Runs after the comma is replaced, because the word table is written with points: "-1,00"
        // becomes "-1.00" and then "-1.00 (VONLAYER)".
        if (slot == Slot::Lineweight)
            value = AddLineweightWords(value);
        *NewField(f, slot) = value;
    });
}

PropertyRowFields DecomposePropertyRow(const QString& oldText, const QString& newText)
{
    PropertyRowFields fields;
    DecomposeOldPart(oldText, fields);
    DecomposeNewPart(newText, fields);
    return fields;
}

// Writes the three characters that ReadObjectFlags reads. If several element flags are set, delete
// wins over lock and lock over unlock; with none set the first character is "1".
QString ObjectFlags(const PropertyRowFields& f)
{
    QString flags;
    flags += f.deleteElement ? u'-' : f.lockElement ? u'0' : f.unlockElement ? u'3' : u'1';
    flags += f.applyToLayers && f.applyToElements ? u'3' : f.applyToLayers ? u'1' : f.applyToElements ? u'2' : u'0';
    flags += f.display ? u'1' : u'0';
    return flags;
}

// Both orders write the same items, and decomposing either gives the same fields, since items are
// found by code. Colour, text style and width are written as "&far:", "&sti:" and "&plb:", even if
// they were read from the other codes.
QString ComposeOldPart(const PropertyRowFields& f, OldItemOrder order)
{
    QString text;
    const QString weight = f.oldLineweight.isEmpty() ? QString() : CleanLineweight(f.oldLineweight);
    auto weightItem = [&] {
        // Tests the field before cleaning, so a field holding nothing but a bracketed word still
        // writes "&wid:" with an empty value.
        if (!f.oldLineweight.isEmpty())
            text += QStringLiteral("&wid:") + weight;
    };
    if (order == OldItemOrder::Table) {
        Append(text, u"&lay:", f.oldLayer);
        Append(text, u"&lin:", f.oldLinetype);
        Append(text, u"&far:", f.oldColor);
        Append(text, u"&sti:", f.oldTextStyle);
        Append(text, u"&blo:", f.oldBlock);
        Append(text, u"&obj:", f.oldKind);
        AppendNumber(text, u"&txh:", f.oldTextHeight);
        weightItem();
        AppendNumber(text, u"&obh:", f.oldObjectHeight);
        AppendNumber(text, u"&plb:", f.oldPolyWidth);
        AppendNumber(text, u"&ltf:", f.oldLtFactor);
    } else {
        Append(text, u"&lay:", f.oldLayer);
        Append(text, u"&lin:", f.oldLinetype);
        Append(text, u"&far:", f.oldColor);
        AppendNumber(text, u"&obh:", f.oldObjectHeight);
        AppendNumber(text, u"&txh:", f.oldTextHeight);
        weightItem();
        Append(text, u"&sti:", f.oldTextStyle);
        AppendNumber(text, u"&plb:", f.oldPolyWidth);
        AppendNumber(text, u"&ltf:", f.oldLtFactor);
        Append(text, u"&blo:", f.oldBlock);
        Append(text, u"&obj:", f.oldKind);
    }
    return text;
}

QString ComposeNewPart(const PropertyRowFields& f, bool writeBlock)
{
    QString text;
    Append(text, u"&lay:", f.newLayer);
    Append(text, u"&lin:", f.newLinetype);
    Append(text, u"&far:", f.newColor);
    Append(text, u"&sti:", f.newTextStyle);
    if (writeBlock)
        Append(text, u"&blo:", f.newBlock);
    // Written without a test for empty, so the new part always has at least this item.
    text += QStringLiteral("&obj:") + ObjectFlags(f);
    AppendNumber(text, u"&txh:", f.newTextHeight);
    if (!f.newLineweight.isEmpty())
        text += QStringLiteral("&wid:") + CleanLineweight(f.newLineweight);
    AppendNumber(text, u"&obh:", f.newObjectHeight);
    AppendNumber(text, u"&plb:", f.newPolyWidth);
    AppendNumber(text, u"&ltf:", f.newLtFactor);
    return text;
}

PropertyRowTexts ComposePropertyRow(const PropertyRowFields& fields)
{
    return {ComposeOldPart(fields), ComposeNewPart(fields)};
}

QString WithDecimalPoint(const QString& number)
{
    QString s = number;
    s.replace(u',', u'.');
    return s;
}

QString NumberItemsWithDecimalPoint(const QString& part)
{
    QString text = part;
    ForEachItem(part, [&](qsizetype p, Slot slot, const QString& value) {
        // Only number items are touched, so "&lay:A,B&txh:2,5" becomes "&lay:A,B&txh:2.5". One
        // character replaces one, which keeps the positions found in part valid in text.
        if (IsNumberSlot(slot))
            for (qsizetype i = p + 5; i < p + 5 + value.size(); ++i)
                if (text[i] == u',')
                    text[i] = u'.';
    });
    return text;
}

// Undoes the added words: "-1,00 (VONLAYER)" becomes "-1.00".
QString CleanLineweight(const QString& text)
{
    QString s = text;
    s.replace(u',', u'.');
    for (const char16_t* word : kLineweightBrackets)
        s.remove(QString::fromUtf16(word));
    return s.trimmed();
}

// Expects a value without words, because a value that already has its word would get it a second
// time.
QString AddLineweightWords(const QString& text)
{
    QString s = text;
    for (const auto& [value, word] : kLineweightWords) {
        const QString v = QString::fromUtf16(value);
        s.replace(v, v + QString::fromUtf16(word));
    }
    return s;
}

// Two characters are enough, so "-1" gets " (VONLAYER)" as "-1.00" does. Text that starts with a
// comparison mark matches nothing and comes back unchanged.
QString AddLineweightWordByPrefix(const QString& text)
{
    for (const auto& [value, word] : kLineweightWords)
        if (text.startsWith(QStringView(value).left(2)))
            return text + QString::fromUtf16(word);
    return text;
}

bool IsNewLayerRow(const QString& oldText)
{
    const QString lower = oldText.toLower();
    // The whole text has to match apart from case; any further item makes the row an ordinary one.
    return lower == u"&lay:[neu]" || lower == u"&lay:[new]";
}

bool IsInsertKind(const QString& kind)
{
    // Compares the full name without regard to case. A leading "~" is not stripped, so "~INSERT"
    // is not matched.
    for (const char16_t* name : {u"INSERT", u"Einfügereferenz", u"Xref"})
        if (kind.compare(QString::fromUtf16(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
