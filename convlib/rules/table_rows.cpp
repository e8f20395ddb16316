// The element-property table rows: "&kind:value" items of an old part (conditions) and a new
// part (actions), parsed into a TABLEROW_INFO and turned into rules.
#include "rules/filter.h"

#include "platform/messages.h"
#include "platform/numbers.h"
#include "util/text_helpers.h"

namespace {

// The first two fields of the row: split at tabs when it has one, else at blanks; runs of
// separators count as one and leading ones are skipped.
std::pair<QString, QString> SplitRow(const QString& row)
{
    // A tab anywhere in the row decides for tabs, so values may then hold blanks, as in a layer
    // "MAIN WALL"; in a row without tabs a blank ends the field. A missing second field comes back
    // as an empty string, which yields no new items.
    const QChar sep = row.contains(u'\t') ? QChar(u'\t') : QChar(u' ');
    const QStringList fields = row.split(sep, Qt::SkipEmptyParts);
    return {fields.value(0), fields.value(1)};
}

struct Item {
    QString kind;   // the first three characters, lower case
    QString value;  // after the fourth character, trimmed
};

QList<Item> ItemsOf(const QString& part)
{
    // "&Lay:WALL&col:~3" gives {"lay", "WALL"} and {"col", "~3"}. The fourth character is dropped
    // without being looked at, and since "&" starts a new item, no value can contain it.
    QList<Item> items;
    for (const QString& text : part.split(u'&', Qt::SkipEmptyParts))
        items.append({text.left(3).toLower(), text.mid(4).trimmed()});
    return items;
}

// Brings the German and English spellings of a placeholder to one form, so "[COL]-[lin]" becomes
// "[Farbe]-[Linientyp]". Matching is case-sensitive, so just the listed spellings are replaced.
void ReplacePlaceholders(QString& value)
{
    static const char16_t* const color[] = {u"[FAR]", u"[Far]", u"[far]", u"[COL]", u"[Col]", u"[col]"};
    static const char16_t* const linetype[] = {u"[LIN]", u"[Lin]", u"[lin]"};
    static const char16_t* const block[] = {u"[BLO]", u"[Blo]", u"[blo]"};
    for (const char16_t* p : color)
        value.replace(QString::fromUtf16(p), QStringLiteral("[Farbe]"));
    for (const char16_t* p : linetype)
        value.replace(QString::fromUtf16(p), QStringLiteral("[Linientyp]"));
    for (const char16_t* p : block)
        value.replace(QString::fromUtf16(p), QStringLiteral("[Blockname]"));
}

// Replaces colour words inside the upper-cased text and reads the result as a number: "Rot"
// becomes "1", while a plain "30" passes through unchanged.
int ColorValue(const QString& value)
{
    // Order counts here: VONLAYER has to stand before ONLAYER, which it contains. The other way
    // round it would turn into "V259" instead of "256".
    static const std::pair<const char16_t*, const char16_t*> words[] = {
        {u"ROT", u"1"},         {u"RED", u"1"},        {u"GELB", u"2"},      {u"YELLOW", u"2"},
        {u"GRÜN", u"3"},        {u"GRüN", u"3"},       {u"GRUEN", u"3"},     {u"GREEN", u"3"},
        {u"CYAN", u"4"},        {u"BLAU", u"5"},       {u"BLUE", u"5"},      {u"MAGENTA", u"6"},
        {u"WEIß", u"7"},        {u"WEISS", u"7"},      {u"WHITE", u"7"},     {u"BYLAYER", u"256"},
        {u"BYBLOCK", u"0"},     {u"VONLAYER", u"256"}, {u"VONBLOCK", u"0"},  {u"LIKELAYER", u"257"},
        {u"LIKEINSERT", u"258"}, {u"ONLAYER", u"259"}, {u"WIELAYER", u"257"}, {u"WIEINSERT", u"258"},
        {u"AUFLAYER", u"259"},
    };
    QString s = value.toUpper();
    for (const auto& [word, number] : words)
        s.replace(QString::fromUtf16(word), QString::fromUtf16(number));
    return platform::textToInt(s);
}

// Strips the operator prefix of an old value; returns the row operator.
int TakeRowOperator(QString& value, bool inclusive)
{
    struct Prefix {
        const char16_t* text;
        int op;
    };
    // Row codes are 0 equal, 1 not equal, 2 greater, 3 greater or equal, 4 less, 5 less or equal.
    // They are not CdxlOperator values, where 2 means less. The two-character prefixes stand
    // before ">" and "<", or ">=5" would match ">" and leave "=5". With inclusive set, ">5" is
    // read like ">=5".
    const Prefix prefixes[] = {{u"~", 1}, {u"=", 0}, {u">=", 3}, {u"<=", 5},
                               {u">", inclusive ? 3 : 2}, {u"<", inclusive ? 5 : 4}};
    for (const Prefix& p : prefixes) {
        const QString text = QString::fromUtf16(p.text);
        if (value.startsWith(text)) {
            value.remove(0, text.size());
            return p.op;
        }
    }
    // No prefix means equal, just as "=" does.
    return 0;
}

// Term operators of a row operator: for numbers and colours, and for texts and entity kinds.
int NumberOperator(int rowOp)
{
    // Indexed by row code, so ">=2.5" (code 3) ends as OpGreaterEqual. The order must follow the
    // codes that TakeRowOperator returns.
    static const int ops[] = {OpEqual, OpNotEqual, OpGreater, OpGreaterEqual, OpLess, OpLessEqual};
    return rowOp >= 0 && rowOp < 6 ? ops[rowOp] : OpEqual;
}

int TextOperator(int rowOp)
{
    // Texts and kinds are not ordered, so the greater and less codes all count as equal here.
    return rowOp == 1 ? OpNotEqual : OpEqual;
}

// Column 0 is the kind text as a row writes it; columns 1 and 2 are the names looked up for the
// two resulting rules, in English for the German entries too.
const char16_t* const kPairNames[][3] = {
    {u"Line and Polyline", u"Line", u"Polyline"},       {u"Linie und PolyLinie", u"Line", u"Polyline"},
    {u"Text und MultiText", u"Text", u"MultiText"},     {u"Text and MultiText", u"Text", u"MultiText"},
    {u"Führung und MultiFührung", u"Leader", u"MultiLeader"},
    {u"Leader and MultiLeader", u"Leader", u"MultiLeader"},
};

// Returns the matching entry of kPairNames, or null for a single kind. The comparison is exact,
// including case.
const char16_t* const* PairOf(const QString& kindName)
{
    for (const auto& pair : kPairNames)
        if (kindName == QString::fromUtf16(pair[0]))
            return pair;
    return nullptr;
}

}  // namespace

// Collects the items of both parts in one TABLEROW_INFO and hands it to AddTableRowRules. An
// unknown item kind is skipped without a message, and when a kind occurs twice in a part the later
// value replaces the earlier one.
bool CdxlFilter::ParseTableRow(const QString& row, int rowNumber)
{
    TABLEROW_INFO r;
    const auto [oldPart, newPart] = SplitRow(row);
    for (Item item : ItemsOf(oldPart)) {
        // Must come before the value is read: the prefix is cut from item.value itself, which v
        // refers to. "~WALL" leaves "WALL" for the layer name, and ">=2.5" leaves "2.5" for
        // TextToDouble.
        const int op = TakeRowOperator(item.value, m_bInclusive);
        const QString& k = item.kind;
        QString& v = item.value;
        if (k == u"lay") {
            ReplacePlaceholders(v);
            r.m_strOldLayer = v, r.m_iLayerOp = op;
        } else if (k == u"lin") {
            r.m_strOldLinetype = v, r.m_iLinetypeOp = op;
        } else if (k == u"far" || k == u"col") {
            r.m_iOldColor = ColorValue(v), r.m_iColorOp = op;
        } else if (k == u"wid") {
            r.m_dOldLineweight = TextToDouble(v), r.m_iLineweightOp = op;
        } else if (k == u"obh") {
            r.m_dOldHeight = TextToDouble(v), r.m_iHeightOp = op;
        } else if (k == u"txh") {
            r.m_dOldTextHeight = TextToDouble(v), r.m_iTextHeightOp = op;
        } else if (k == u"sti" || k == u"sty") {
            r.m_strOldStyle = v, r.m_iStyleOp = op;
        } else if (k == u"fon") {
            r.m_strOldFont = v, r.m_iFontOp = op;
        } else if (k == u"ltf") {
            r.m_dOldLtFactor = TextToDouble(v), r.m_iLtFactorOp = op;
        } else if (k == u"plb") {
            r.m_dOldPolyWidth = TextToDouble(v), r.m_iPolyWidthOp = op;
        } else if (k == u"blo") {
            r.m_strOldBlock = v, r.m_iBlockOp = op;
        } else if (k == u"obj") {
            r.m_strOldKind = v, r.m_iKindOp = op;
        }
    }
    // New values take no operator, so a leading "~" or ">" stays part of the value.
    for (Item item : ItemsOf(newPart)) {
        const QString& k = item.kind;
        QString& v = item.value;
        if (k == u"lay") {
            ReplacePlaceholders(v);
            r.m_strNewLayer = v;
        } else if (k == u"lin") {
            r.m_strNewLinetype = v;
        } else if (k == u"far" || k == u"col") {
            r.m_iNewColor = ColorValue(v);
        } else if (k == u"wid") {
            r.m_dNewLineweight = TextToDouble(v);
            // -4.00 is the table editor's "on layer" target; it is a value here, not "absent".
            r.m_bNewLineweight = true;
        } else if (k == u"obh") {
            r.m_dNewHeight = TextToDouble(v);
        } else if (k == u"txh") {
            r.m_dNewTextHeight = TextToDouble(v);
        } else if (k == u"sti" || k == u"sty") {
            r.m_strNewStyle = v;
        } else if (k == u"fon") {
            r.m_strNewFont = v;
        } else if (k == u"ltf") {
            r.m_dNewLtFactor = TextToDouble(v);
        } else if (k == u"plb") {
            r.m_dNewPolyWidth = TextToDouble(v);
        } else if (k == u"blo") {
            r.m_strNewBlock = v;
        } else if (k == u"obj") {
            // Flags: delete/lock/unlock, then where the row applies, then the display switch.
            r.m_iDelete = v.startsWith(u'-');
            // The first character is a single choice, so one value sets at most one of delete,
            // lock and unlock.
            r.m_iLock = v.startsWith(u'0');
            r.m_iUnlock = v.startsWith(u'3');
            // The second character is "1" for layer definitions, "3" for both and anything else
            // for entities. So "-31" deletes through both rules with display conditions, "-1"
            // through the layer rule alone, and a lone "-" addresses entities without display.
            if (v.size() >= 2) {
                r.m_bLayerDefinitions = v.at(1) == u'1' || v.at(1) == u'3';
                r.m_bEntities = v.at(1) != u'1';
                r.m_bDisplay = v.size() >= 3 && v.at(2) == u'1';
            } else {
                r.m_bLayerDefinitions = false;
                r.m_bEntities = true;
                r.m_bDisplay = false;
            }
        }
    }
    // Held just while the rules are built, because kindTerm quotes the row in its message.
    m_strParsedRow = row;
    AddTableRowRules(r, rowNumber);
    m_strParsedRow.clear();
    return true;
}

// Appends the rules of a parsed row to m_arrRules. A field that holds its absence marker adds no
// term: an empty string, -1 for colours and sizes, -4.0 for the old lineweight. One row can give
// several rules: a layer rule plus an entity rule, which itself becomes two for a kind pair or a
// dimension and three for a hatch.
bool CdxlFilter::AddTableRowRules(const TABLEROW_INFO& r, int rowNumber)
{
    const bool oldWeight = r.m_dOldLineweight != -4.0;
    const bool newWeight = r.m_bNewLineweight;
    QString newLinetype = r.m_strNewLinetype;
    if (newLinetype.compare(u"vonlayer", Qt::CaseInsensitive) == 0)
        newLinetype = QStringLiteral("ByLayer");

    // The four helpers from here on each write one value field (string, integer, double, switch),
    // so the command passed has to be one that carries that kind of value.
    auto text = [this](int command, int op, const QString& value) {
        _CDXLRULE t = MakeTerm(command, op);
        t.m_strValue = value;
        return t;
    };
    auto color = [this](int command, int op, int value) {
        _CDXLRULE t = MakeTerm(command, op);
        t.m_iValue = value;
        return t;
    };
    auto number = [this](int command, int op, double value) {
        _CDXLRULE t = MakeTerm(command, op);
        t.m_dValue = value;
        return t;
    };
    auto flag = [this](int command, bool value) {
        _CDXLRULE t = MakeTerm(command, OpEqual);
        t.m_bValue = value;
        return t;
    };
    auto weightCondition = [&](int command) {
        _CDXLRULE t = MakeTerm(command, NumberOperator(r.m_iLineweightOp));
        // The weight is read back from the index found, so both fields of the condition agree
        // whatever number the row gave.
        t.m_iValue = GetLineweightIndex(r.m_dOldLineweight);
        t.m_dValue = GetLineweight(t.m_iValue);
        return t;
    };
    auto weightAction = [&]() {
        _CDXLRULE t = MakeTerm(setWeight, OpEqual);
        // -4 (on layer) and -5 (like insert) are targets of their own.
        const double w = r.m_dNewLineweight;
        // -4.0 is stored as -4 and -5.0 as -5 without a lookup; other weights become an index.
        // m_dValue keeps the row's own number.
        t.m_iValue = w == -4.0 || w == -5.0 ? int(w) : GetLineweightIndex(w);
        t.m_dValue = w;
        return t;
    };
    // An unknown name shows a message, but the term is returned all the same, so the rule keeps an
    // isA condition instead of losing its restriction on the kind.
    auto kindTerm = [&](const QString& name) {
        _CDXLRULE t = MakeTerm(isA, TextOperator(r.m_iKindOp));
        if (!LookupObjectKind(name, t))
            platform::showMessage(RowMessage(QStringLiteral("Morvex RV error: entity kind not supported!"),
                                             rowNumber, m_strParsedRow));
        return t;
    };

    // 1. The layer-definition rule.
    if (r.m_bLayerDefinitions) {
        // This rule takes just layer name, linetype, colour, lineweight and delete from the row.
        // The isLayerTable condition is added in every case and ties the rule to layer records
        // even when the row has no old values.
        RULE_INFO rule;
        rule.m_arrIf.append(flag(isLayerTable, true));
        if (!r.m_strOldLayer.isEmpty())
            rule.m_arrIf.append(text(isLayerName, TextOperator(r.m_iLayerOp), r.m_strOldLayer));
        if (!r.m_strOldLinetype.isEmpty())
            rule.m_arrIf.append(text(isLineType, TextOperator(r.m_iLinetypeOp), r.m_strOldLinetype));
        if (r.m_iOldColor != -1)
            rule.m_arrIf.append(color(isColor, NumberOperator(r.m_iColorOp), r.m_iOldColor));
        if (oldWeight)
            rule.m_arrIf.append(weightCondition(isWeight));
        if (!r.m_strNewLayer.isEmpty())
            rule.m_arrThen.append(text(setLayerName, OpEqual, r.m_strNewLayer));
        if (!newLinetype.isEmpty())
            rule.m_arrThen.append(text(setLineType, OpEqual, newLinetype));
        if (r.m_iNewColor != -1)
            rule.m_arrThen.append(color(setColor, OpEqual, r.m_iNewColor));
        if (newWeight)
            rule.m_arrThen.append(weightAction());
        if (r.m_iDelete)
            rule.m_arrThen.append(flag(setPurge, true));
        m_arrRules.append(rule);
    }
    // With "1" as second flag the row is for layer definitions alone and ends here.
    if (!r.m_bEntities)
        return true;

    // 2. The entity rule.
    const QString oldLinetype = r.m_strOldLinetype.trimmed().toUpper();
    // An old value of by-layer switches display off for the whole row: with old colour 256 the
    // layer is compared through isLayerName, not isDisplayLayer. The choice is made once, so the
    // four conditions below never mix plain and display commands.
    const bool display = r.m_bDisplay && oldLinetype != u"VONLAYER" && oldLinetype != u"BYLAYER" &&
                         r.m_iOldColor != 256 && GetLineweightIndex(r.m_dOldLineweight) != -1;
    RULE_INFO rule;
    // References into rule, so whatever is appended through them is part of what steps 3 to 5
    // copy.
    auto& ifs = rule.m_arrIf;
    auto& thens = rule.m_arrThen;
    if (!r.m_strOldLayer.isEmpty())
        ifs.append(text(display ? isDisplayLayer : isLayerName, TextOperator(r.m_iLayerOp), r.m_strOldLayer));
    if (!r.m_strNewLayer.isEmpty())
        thens.append(text(setLayerName, OpEqual, r.m_strNewLayer));
    if (!r.m_strOldLinetype.isEmpty())
        ifs.append(text(display ? isDisplayLineType : isLineType, TextOperator(r.m_iLinetypeOp), r.m_strOldLinetype));
    if (!newLinetype.isEmpty())
        thens.append(text(setLineType, OpEqual, newLinetype));
    if (r.m_iOldColor != -1)
        ifs.append(color(display ? isDisplayColor : isColor, NumberOperator(r.m_iColorOp), r.m_iOldColor));
    if (r.m_iNewColor != -1)
        thens.append(color(setColor, OpEqual, r.m_iNewColor));
    if (oldWeight)
        ifs.append(weightCondition(display ? isDisplayWeight : isWeight));
    if (newWeight)
        thens.append(weightAction());
    // Each entry ties an old and a new value to their condition and action commands. -1.0 marks
    // absence, so it cannot serve as a real value. Actions get OpEqual, so a row can set a number
    // but not multiply or add.
    const struct {
        double oldValue, newValue;
        int op, condition, action;
    } numbers[] = {
        {r.m_dOldHeight, r.m_dNewHeight, r.m_iHeightOp, isObjectHight, setObjectHight},
        {r.m_dOldTextHeight, r.m_dNewTextHeight, r.m_iTextHeightOp, isTextHight, setTextHight},
    };
    for (const auto& n : numbers) {
        if (n.oldValue != -1.0)
            ifs.append(number(n.condition, NumberOperator(n.op), n.oldValue));
        if (n.newValue != -1.0)
            thens.append(number(n.action, OpEqual, n.newValue));
    }
    if (!r.m_strOldStyle.isEmpty())
        ifs.append(text(isTextStyle, TextOperator(r.m_iStyleOp), r.m_strOldStyle));
    if (!r.m_strNewStyle.isEmpty())
        thens.append(text(setTextStyle, OpEqual, r.m_strNewStyle));
    if (!r.m_strOldFont.isEmpty())
        ifs.append(text(isTextFont, TextOperator(r.m_iFontOp), r.m_strOldFont));
    if (!r.m_strNewFont.isEmpty())
        thens.append(text(setTextFont, OpEqual, r.m_strNewFont));
    const struct {
        double oldValue, newValue;
        int op, condition, action;
    } more[] = {
        {r.m_dOldLtFactor, r.m_dNewLtFactor, r.m_iLtFactorOp, isLtFactor, setLtFactor},
        {r.m_dOldPolyWidth, r.m_dNewPolyWidth, r.m_iPolyWidthOp, isPolyWidth, setPolyWidth},
    };
    for (const auto& n : more) {
        if (n.oldValue != -1.0)
            ifs.append(number(n.condition, NumberOperator(n.op), n.oldValue));
        if (n.newValue != -1.0)
            thens.append(number(n.action, OpEqual, n.newValue));
    }
    if (!r.m_strOldBlock.isEmpty())
        ifs.append(text(isBlockMember, TextOperator(r.m_iBlockOp), r.m_strOldBlock));
    // The kind condition of a pair is held back until step 3, since adding it here would put it
    // into both copies.
    const char16_t* const* pair = PairOf(r.m_strOldKind);
    if (!pair && !r.m_strOldKind.isEmpty())
        ifs.append(kindTerm(r.m_strOldKind));
    if (!r.m_strNewBlock.isEmpty())
        thens.append(text(setBlockInsert, OpEqual, r.m_strNewBlock));
    if (r.m_iDelete)
        thens.append(flag(setPurge, true));
    if (r.m_iLock)
        thens.append(flag(setLock, true));
    // Unlocking adds a condition as well as an action, which limits the rule to locked objects.
    // Its action term carries false, where delete and lock carry true.
    if (r.m_iUnlock) {
        ifs.append(flag(isLocked, true));
        thens.append(flag(setUnlock, false));
    }

    // 3. A pair of kinds gives two rules, one per kind.
    if (pair) {
        // The copy is taken before a kind condition is added, so the two rules differ in that
        // condition alone: "Text und MultiText" gives one rule for Text and one for MultiText. The
        // return skips steps 4 and 5, as no pair names a dimension or a hatch.
        RULE_INFO second;
        CopyRule(rule, second);
        rule.m_arrIf.append(kindTerm(QString::fromUtf16(pair[1])));
        second.m_arrIf.append(kindTerm(QString::fromUtf16(pair[2])));
        m_arrRules.append(rule);
        m_arrRules.append(second);
        return true;
    }
    m_arrRules.append(rule);

    // 4. and 5. Dimensions and hatches also as the anonymous blocks that draw them.
    auto kindAt = [&](int kind) -> qsizetype {
        // Compares the kind id rather than the row's text, so the language of the name does not
        // matter. -1 means that the rule has no condition on this kind.
        for (qsizetype i = 0; i < rule.m_arrIf.size(); ++i)
            if (rule.m_arrIf[i].m_iCommand == isA && rule.m_arrIf[i].m_iKind == kind)
                return i;
        return -1;
    };
    if (const qsizetype i = kindAt(KindDimension); i >= 0) {
        // The kind condition is replaced at its own index and passes on its operator, so "~" in
        // the row becomes not-equal for the block pattern too. The other conditions and the
        // actions stay as copied.
        RULE_INFO copy;
        CopyRule(rule, copy);
        copy.m_arrIf[i] = text(isBlockMember, rule.m_arrIf[i].m_iOperator, QStringLiteral("/*D*"));
        m_arrRules.append(copy);
    }
    if (const qsizetype i = kindAt(KindHatch); i >= 0) {
        const int op = rule.m_arrIf[i].m_iOperator;
        // A hatch row ends with three rules: the hatch itself, the members of matching blocks, and
        // inserts. The last keeps an isA condition, now for KindInsert, and gets the block pattern
        // as an additional condition.
        RULE_INFO blocks, inserts;
        CopyRule(rule, blocks);
        blocks.m_arrIf[i] = text(isBlockMember, op, QStringLiteral("/*X*"));
        m_arrRules.append(blocks);
        CopyRule(rule, inserts);
        inserts.m_arrIf[i].m_iKind = KindInsert;
        // The term was filled for a hatch, so it is looked up again by the insert kind's name
        // instead of just changing the id.
        LookupObjectKind(m_arrKinds.at(KindInsert).m_strEnglish, inserts.m_arrIf[i]);
        inserts.m_arrIf.append(text(isBlockMember, op, QStringLiteral("/*X*")));
        m_arrRules.append(inserts);
    }
    return true;
}
