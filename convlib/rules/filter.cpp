// The rule filter's tables, rows and shared operations.
#include "rules/filter.h"

#include "options/gui_option_file.h"
#include "util/colour_palette.h"

#include <QChar>

#include <stdexcept>

namespace {

// Passes the length explicitly, because a string view need not end in a zero character.
QString Text(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// Name comparison for the whole filter; CdxlNameIndex::Hash folds case for the same reason, and
// the two have to stay in step.
bool SameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

// Mixes the case-folded UTF-16 units by xor and multiply, so "Wall" and "WALL" get one hash.
// Different names may share a hash too, which is why find is given a function that returns the
// name at a position.
size_t CdxlNameIndex::Hash(QStringView name)
{
    size_t h = 1469598103934665603ull;
    for (const QChar c : name) {
        h ^= c.toCaseFolded().unicode();
        h *= 1099511628211ull;
    }
    return h;
}

// Stores only the hash and the position, not the name. The position has to stay valid, so a list
// and its index must be cleared together and rows must not be moved or removed singly.
void CdxlNameIndex::insert(const QString& name, int position)
{
    m_map.emplace(Hash(name), position);
}

// The tables are filled here because MakeTerm, LookupObjectKind and the lineweight functions index
// them without testing whether they are loaded.
CdxlFilter::CdxlFilter()
{
    InitCommands();
    InitObjectKinds();
    InitLineweights();
}

// The id of a command is its position in the table, which lets MakeTerm use a command directly as
// an index. The order of the table must therefore match the command constants.
void CdxlFilter::InitCommands()
{
    m_arrCommands.clear();
    const auto table = CdxlCommandTable();
    for (size_t i = 0; i < table.size(); ++i)
        m_arrCommands.append({int(i), table[i].valueKind, Text(table[i].german), Text(table[i].english)});
}

// As with the commands, id and position are the same; a kind stored in a term is later used as an
// index by ReportTermText.
void CdxlFilter::InitObjectKinds()
{
    m_arrKinds.clear();
    const auto table = CdxlKindTable();
    for (size_t i = 0; i < table.size(); ++i) {
        _OBJECTKIND kind{int(i), Text(table[i].german), Text(table[i].english), {}};
        for (const auto alias : table[i].aliases)
            kind.m_arrAliases.append(Text(alias));
        m_arrKinds.append(kind);
    }
}

// Keeps each text and its number at the same index. GetLineweightIndex relies on 24 entries in
// ascending order.
void CdxlFilter::InitLineweights()
{
    m_arrLineweights.clear();
    const auto texts = CdxlLineweightTexts();
    for (size_t i = 0; i < texts.size(); ++i) {
        m_arrLineweights.append(Text(texts[i]));
        m_arrLineweightValues[i] = m_arrLineweights.last().toDouble();
    }
}

// Fills in what the command table knows and the operator; the value fields are left for the caller
// to set. The command must be a valid table position.
_CDXLRULE CdxlFilter::MakeTerm(int command, int op) const
{
    _CDXLRULE term;
    const _CDXLCOMMAND& entry = m_arrCommands.at(command);
    term.m_iCommand = entry.m_iId;
    term.m_iValueKind = entry.m_iValueKind;
    term.m_strGerman = entry.m_strGerman;
    term.m_strEnglish = entry.m_strEnglish;
    term.m_iOperator = op;
    return term;
}

// Rounds up to the next table value: if 0.25 and 0.30 were neighbours, 0.27 would give the index
// of 0.30. Values above the largest give 23. The special values -1, -2 and -3 are returned as
// their own index, so they never reach the search.
int CdxlFilter::GetLineweightIndex(double x) const
{
    if (x == -1.0 || x == -2.0 || x == -3.0)
        return int(x);
    if (x == 0.0)
        return 0;
    for (int i = 0; i < 24; ++i)
        if (m_arrLineweightValues[i] >= x)
            return i;
    return 23;
}

// Counterpart of GetLineweightIndex: -3 to -1 come back as the same number, 0 to 23 as the table
// value, and anything else throws before the array is read.
double CdxlFilter::GetLineweight(int index) const
{
    if (index < -3 || index > 23)
        throw std::invalid_argument("lineweight index out of range");
    if (index < 0)
        return double(index);
    return m_arrLineweightValues[index];
}

// Accepts the English name, the German name or an alias, regardless of case; the first kind in
// table order wins. The term gets the English name whichever was given. For an unknown name the
// term is still filled, with KindNotSupported, and the result is false.
bool CdxlFilter::LookupObjectKind(const QString& name, _CDXLRULE& term) const
{
    for (int id = 0; id < KindNotSupported; ++id) {
        const _OBJECTKIND& kind = m_arrKinds.at(id);
        bool hit = SameName(name, kind.m_strEnglish) || SameName(name, kind.m_strGerman);
        for (qsizetype a = 0; !hit && a < kind.m_arrAliases.size(); ++a)
            hit = SameName(name, kind.m_arrAliases.at(a));
        if (hit) {
            term.m_iKind = id;
            term.m_strValue = kind.m_strEnglish;
            return true;
        }
    }
    term.m_iKind = KindNotSupported;
    term.m_strValue = m_arrKinds.at(KindNotSupported).m_strEnglish;
    return false;
}

// Carries over the name and both term lists, and nothing else.
void CdxlFilter::CopyRule(const RULE_INFO& source, RULE_INFO& target)
{
    target.m_strName = source.m_strName;
    target.m_arrIf = source.m_arrIf;
    target.m_arrThen = source.m_arrThen;
}

// Picks the colour from 1 to 7 with the smallest squared RGB distance: differences of 55, 0 and 0
// count as 3025. Values outside 1 to 255, such as ByBlock (0) and ByLayer (256), are returned
// unchanged.
int CdxlFilter::GetNearestBasicColor(int color)
{
    if (color < 1 || color > 255)
        return color;
    const auto& palette = ColourPalette();
    const PaletteRgb c = palette[size_t(color)];
    int best = 1;
    // A negative distance means that no candidate has been measured yet.
    long bestDistance = -1;
    for (int basic = 1; basic <= 7; ++basic) {
        const PaletteRgb b = palette[size_t(basic)];
        const long dr = long(c.r) - b.r, dg = long(c.g) - b.g, db = long(c.b) - b.b;
        const long d = dr * dr + dg * dg + db * db;
        // The strict comparison gives a tie to the lower colour number.
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = basic;
        }
    }
    return best;
}

// Builds the rule "if the text style is oldStyle, then set newStyle" and puts it at the end of the
// list, behind the rules already there.
void CdxlFilter::AddTextStyleRule(const QString& oldStyle, const QString& newStyle)
{
    RULE_INFO rule;
    _CDXLRULE condition = MakeTerm(isTextStyle, OpEqual);
    condition.m_strValue = oldStyle;
    _CDXLRULE action = MakeTerm(setTextStyle, OpEqual);
    action.m_strValue = newStyle;
    rule.m_arrIf.append(condition);
    rule.m_arrThen.append(action);
    m_arrRules.append(rule);
}

// Keeps a second copy in m_arrCarriedRules; last() is the rule that AddTextStyleRule has just
// appended.
void CdxlFilter::AddCarriedTextStyleRule(const QString& oldStyle, const QString& newStyle)
{
    AddTextStyleRule(oldStyle, newStyle);
    m_arrCarriedRules.append(m_arrRules.last());
}

bool CdxlFilter::GetOptionSwitch(const GuiOptionLookup& file, const QString& key)
{
    return file.IsOptionSet(key);
}

QString CdxlFilter::GetOptionText(const GuiOptionLookup& file, const QString& key)
{
    return file.GetOptionValue(key);
}

// Rows ---------------------------------------------------------------------------------------

int CdxlFilter::FindLayerRow(QStringView name)
{
    // Tries the row of the last hit before the index, which pays off when consecutive objects
    // share a layer. The size test also covers the empty list, where the remembered position is 0.
    if (m_iLastLayer < m_arrLayers.size() && SameName(m_arrLayers.at(m_iLastLayer).m_strName, name))
        return m_iLastLayer;
    const int i = m_layerIndex.find(name, [this](int p) { return QStringView(m_arrLayers.at(p).m_strName); });
    // A miss keeps the remembered position, so one unknown name does not spoil the shortcut for
    // the next lookup.
    if (i >= 0)
        m_iLastLayer = i;
    return i;
}

// Works like FindLayerRow, with the block name as the key.
int CdxlFilter::FindInsertRow(QStringView name)
{
    if (m_iLastInsert < m_arrInserts.size() && SameName(m_arrInserts.at(m_iLastInsert).m_strBlockName, name))
        return m_iLastInsert;
    const int i =
        m_insertIndex.find(name, [this](int p) { return QStringView(m_arrInserts.at(p).m_strBlockName); });
    if (i >= 0)
        m_iLastInsert = i;
    return i;
}

const LAYER_INFO& CdxlFilter::FindLayerInfo(const QString& name)
{
    static const LAYER_INFO dummy{QStringLiteral("DUMMY"), QStringLiteral("CONTINUOUS"), 7, 0};
    const int i = FindLayerRow(name);
    return i >= 0 ? m_arrLayers.at(i) : dummy;
}

// Same rule for inserts; the substitute row lies on layer "0".
const INSERT_INFO& CdxlFilter::FindInsertInfo(const QString& name)
{
    static const INSERT_INFO dummy{QStringLiteral("DUMMY"), QStringLiteral("0"), QStringLiteral("CONTINUOUS"), 7, 0};
    const int i = FindInsertRow(name);
    return i >= 0 ? m_arrInserts.at(i) : dummy;
}

namespace {

// Appends the row unless the row at the last-hit position or any row has its name.
template <class Row, class NameOf>
void AddRow(QList<Row>& rows, CdxlNameIndex& index, int& lastHit, const Row& row, NameOf nameOf)
{
    const QString& name = nameOf(row);
    // The first row with a name wins: a later one that differs only in case or in its other values
    // is dropped.
    if (lastHit < rows.size() && SameName(nameOf(rows.at(lastHit)), name))
        return;
    if (index.find(name, [&](int p) { return QStringView(nameOf(rows.at(p))); }) >= 0)
        return;
    rows.append(row);
    // The position is taken after the append, so the first row gets 0, and the new row becomes the
    // last hit.
    lastHit = int(rows.size() - 1);
    index.insert(name, lastHit);
}

}  // namespace

// The lambda has to state its reference return type. Without it each call would return a temporary
// QString, and the QStringView that AddRow makes from it would point to freed text.
void CdxlFilter::AddLayerInfo(const LAYER_INFO& row)
{
    AddRow(m_arrLayers, m_layerIndex, m_iLastLayer, row, [](const LAYER_INFO& r) -> const QString& { return r.m_strName; });
}

void CdxlFilter::AddLinetypeInfo(const LTYPE_INFO& row)
{
    AddRow(m_arrLinetypes, m_linetypeIndex, m_iLastLinetype, row,
           [](const LTYPE_INFO& r) -> const QString& { return r.m_strName; });
}

void CdxlFilter::AddTextStyleInfo(const TEXTSTYLE_INFO& row)
{
    AddRow(m_arrTextStyles, m_textStyleIndex, m_iLastTextStyle, row,
           [](const TEXTSTYLE_INFO& r) -> const QString& { return r.m_strName; });
}

void CdxlFilter::AddInsertInfo(const INSERT_INFO& row)
{
    AddRow(m_arrInserts, m_insertIndex, m_iLastInsert, row,
           [](const INSERT_INFO& r) -> const QString& { return r.m_strBlockName; });
}

// Block names have no clear function of their own; an empty list passed to SetBlockNames empties
// both the list and its index.
void CdxlFilter::ClearRows()
{
    ClearLayerRows();
    ClearLinetypeRows();
    ClearTextStyleRows();
    ClearInsertRows();
    SetBlockNames({});
}

// Rows, index and last hit are reset together, because the index holds positions in the row list.
// The tables are cleared separately so that one can be reloaded without the others.
void CdxlFilter::ClearLayerRows()
{
    m_arrLayers.clear();
    m_layerIndex.clear();
    m_iLastLayer = 0;
}

void CdxlFilter::ClearLinetypeRows()
{
    m_arrLinetypes.clear();
    m_linetypeIndex.clear();
    m_iLastLinetype = 0;
}

void CdxlFilter::ClearTextStyleRows()
{
    m_arrTextStyles.clear();
    m_textStyleIndex.clear();
    m_iLastTextStyle = 0;
}

void CdxlFilter::ClearInsertRows()
{
    m_arrInserts.clear();
    m_insertIndex.clear();
    m_iLastInsert = 0;
}

// Replaces the whole list and rebuilds the index, since the old positions no longer apply. To add
// a name, a caller passes the old names along with it.
void CdxlFilter::SetBlockNames(QStringList names)
{
    m_arrBlockNames = std::move(names);
    m_blockIndex.clear();
    for (qsizetype i = 0; i < m_arrBlockNames.size(); ++i)
        m_blockIndex.insert(m_arrBlockNames.at(i), int(i));
}

bool CdxlFilter::HasBlockName(QStringView name) const
{
    return m_blockIndex.find(name, [this](int p) { return QStringView(m_arrBlockNames.at(p)); }) >= 0;
}

// A row number of 0 or less means that no row belongs to the message. With 12 and "a;b" the second
// line reads "Row 12: a;b". The row text is inserted last, so a percent sign in it is not taken
// for a placeholder.
QString CdxlFilter::RowMessage(const QString& message, int rowNumber, const QString& row)
{
    if (rowNumber <= 0)
        return message;
    return message + QStringLiteral("\nRow %1: %2").arg(rowNumber).arg(row);
}
