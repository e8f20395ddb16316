// The builders of the tool pages: each switch of pages 31, 35, 36, 37, 41, 52 and 56 (and the
// standard text heights) appends a fixed set of rules.
#include "rules/filter.h"

#include "platform/numbers.h"
#include "util/text_helpers.h"

#include <initializer_list>

namespace {

// A small notation for the fixed rules: T(command, op) with one value set.
struct TermSpec {
    int command;
    int op = OpEqual;
    QString text;
    int integer = 0;
    double number = 0.0;
    bool flag = false;
    // Entity kind ids are 0 or above here, so -1 means that this term sets no kind by id and make
    // leaves the term's own m_iKind alone.
    int kind = -1;             // entity kind set by id
    // When this is set it takes precedence over kind: make looks the name up and does not reach
    // the id.
    const char16_t* kindName = nullptr;  // entity kind set through the kind lookup
};

// Each of these helpers fills one value field and leaves the others at their defaults. The
// command's value kind decides which field is read later, so the helper has to suit the command:
// Text for names and patterns, Color for colour numbers, Number for measures, Flag for switches.
TermSpec Text(int command, const QString& text, int op = OpEqual)
{
    return {command, op, text};
}
TermSpec Color(int command, int value, int op = OpEqual)
{
    TermSpec t{command, op};
    t.integer = value;
    return t;
}
TermSpec Number(int command, double value, int op = OpEqual)
{
    TermSpec t{command, op};
    t.number = value;
    return t;
}
TermSpec Flag(int command, bool value)
{
    TermSpec t{command};
    t.flag = value;
    return t;
}
TermSpec Kind(int kind)
{
    TermSpec t{isA};
    t.kind = kind;
    return t;
}
TermSpec KindNamed(const char16_t* name)
{
    TermSpec t{isA};
    t.kindName = name;
    return t;
}

const QString kAll = QStringLiteral("*");

}  // namespace

namespace {

// Turns the two term lists into one rule and appends it to the filter's list. Rules keep the order
// of the calls, which matters wherever an earlier rule can change or lock an object that a later
// one tests.
void AddRule(CdxlFilter& f, std::initializer_list<TermSpec> ifs, std::initializer_list<TermSpec> thens)
{
    // MakeTerm supplies the term for the command and operator; the values are then copied over it
    // as a whole, including the unused ones, which are 0, empty or false.
    auto make = [&f](const TermSpec& s) {
        _CDXLRULE t = f.MakeTerm(s.command, s.op);
        t.m_strValue = s.text;
        t.m_iValue = s.integer;
        t.m_dValue = s.number;
        t.m_bValue = s.flag;
        if (s.kindName)
            f.LookupObjectKind(QString::fromUtf16(s.kindName), t);
        else if (s.kind >= 0)
            t.m_iKind = s.kind;
        return t;
    };
    RULE_INFO rule;
    for (const TermSpec& s : ifs)
        rule.m_arrIf.append(make(s));
    for (const TermSpec& s : thens)
        rule.m_arrThen.append(make(s));
    f.m_arrRules.append(rule);
}

}  // namespace

// All variants share the one action "put on layer t" and differ only in what they select. A
// variant that covers several kinds appends one rule for each kind, so variant 2 gives a rule for
// TEXT and another for Multitext. An unknown variant appends nothing.
void CdxlFilter::AddLayerSortRules(const QString& t, int variant)
{
    const TermSpec to = Text(setLayerName, t);
    switch (variant) {
    case 1: AddRule(*this, {Text(isLayerName, kAll)}, {to}); break;
    case 2:
        AddRule(*this, {KindNamed(u"TEXT")}, {to});
        AddRule(*this, {KindNamed(u"Multitext")}, {to});
        break;
    case 3:
        // Dimensions are reached in two ways: by their entity kind, and through the "*D" prefix
        // that CAD drawings give to the anonymous blocks holding dimension graphics.
        AddRule(*this, {KindNamed(u"Bemaßung")}, {to});
        AddRule(*this, {Text(isBlockMember, QStringLiteral("/*D*"))}, {to});
        break;
    case 4:
        AddRule(*this, {KindNamed(u"Schraffur")}, {to});
        AddRule(*this, {Text(isBlockMember, QStringLiteral("/*X*"))}, {to});
        AddRule(*this, {Text(isBlockMember, QStringLiteral("/*X*")), KindNamed(u"Einfügereferenz")}, {to});
        break;
    case 5: AddRule(*this, {KindNamed(u"Punkt")}, {to}); break;
    case 6: AddRule(*this, {KindNamed(u"Symbol")}, {to}); break;
    case 7:
        AddRule(*this, {KindNamed(u"Polylinie")}, {to});
        AddRule(*this, {KindNamed(u"2dPolylinie")}, {to});
        break;
    case 8: AddRule(*this, {KindNamed(u"Solid")}, {to}); break;
    default: break;
    }
}

// Variant numbers follow the switch table of the option reader, where 2 does not occur; it would
// fall through to default and append nothing.
void CdxlFilter::AddColorRules(const QString& t, int variant)
{
    const int n = platform::textToInt(t);
    switch (variant) {
    case 1:
        AddRule(*this, {Text(isLayerName, kAll)}, {Color(setColor, n)});
        // A layer record needs a real colour of its own, whereas an entity can also take 0 (by
        // block) or 256 (by layer). So n = 3 gives two rules, one of them for the layer table, and
        // n = 256 only the first.
        if (n >= 1 && n <= 255)
            AddRule(*this, {Flag(isLayerTable, true), Text(isLayerName, kAll)}, {Color(setColor, n)});
        break;
    case 3: AddRule(*this, {Text(isLayerName, kAll), Color(isColor, 256)}, {Color(setColor, 257)}); break;
    case 4:
        // The comparison is strict: colour 7 is kept and colour 8 is changed to n. The second rule
        // repeats the test for layer records.
        AddRule(*this, {Color(isColor, 7, OpGreater)}, {Color(setColor, n)});
        AddRule(*this, {Flag(isLayerTable, true), Text(isLayerName, kAll), Color(isColor, 7, OpGreater)},
                {Color(setColor, n)});
        break;
    default: break;
    }
}

// Variants 1 and 2 come from the same switch; the option reader picks 2 when its companion switch
// is off. Variant 1 sets the linetype everywhere, variant 2 only where it is not already
// CONTINUOUS. Each gives one general rule and one with the layer-table condition.
void CdxlFilter::AddLinetypeRules(const QString& t, int variant)
{
    const QString continuous = QStringLiteral("CONTINUOUS");
    switch (variant) {
    case 1:
        AddRule(*this, {Text(isLayerName, kAll)}, {Text(setLineType, t)});
        AddRule(*this, {Flag(isLayerTable, true), Text(isLayerName, kAll)}, {Text(setLineType, t)});
        break;
    case 2:
        AddRule(*this, {Text(isLineType, continuous, OpNotEqual)}, {Text(setLineType, t)});
        AddRule(*this,
                {Flag(isLayerTable, true), Text(isLayerName, kAll), Text(isLineType, continuous, OpNotEqual)},
                {Text(setLineType, t)});
        break;
    case 3:
        // Variant 3 ignores t. The German and the English spelling of "by layer" each need their
        // own rule, and both lead to the same target text.
        AddRule(*this, {Text(isLineType, QStringLiteral("VONLAYER"))}, {Text(setLineType, QStringLiteral("WIELAYER"))});
        AddRule(*this, {Text(isLineType, QStringLiteral("BYLAYER"))}, {Text(setLineType, QStringLiteral("WIELAYER"))});
        break;
    default: break;
    }
}

namespace {

// Page 37: add v, multiply by v, or multiply by 0, to every width or height it applies to.
void AddPage37Rules(CdxlFilter& f, int condition, int action, const QString& t, int variant)
{
    // A negative entry is raised to 0: "-2,5" is read as -2.5 and becomes 0.0. Variant 1 then adds
    // nothing, and variant 2 multiplies by 0, just as variant 3 does.
    double v = TextToDouble(t);  // a decimal comma counts as the point
    if (v < 0)
        v = 0.0;
    switch (variant) {
    // Adding also applies to a value of exactly 0, so 0 plus 0.5 becomes 0.5. The multiplying
    // variants ask for more than 0, since a product would leave 0 unchanged.
    case 1: AddRule(f, {Number(condition, 0.0, OpGreaterEqual)}, {Number(action, v, OpAdd)}); break;
    case 2: AddRule(f, {Number(condition, 0.0, OpGreater)}, {Number(action, v, OpMultiply)}); break;
    case 3: AddRule(f, {Number(condition, 0.0, OpGreater)}, {Number(action, 0.0, OpMultiply)}); break;
    default: break;
    }
}

}  // namespace

void CdxlFilter::AddPolyWidthRules(const QString& t, int variant)
{
    AddPage37Rules(*this, isPolyWidth, setPolyWidth, t, variant);
}

void CdxlFilter::AddObjectHeightRules(const QString& t, int variant)
{
    AddPage37Rules(*this, isObjectHight, setObjectHight, t, variant);
}

// Variant 3 must run from the largest height down. A text of height 6.0 fails 10.0 and 7.0, meets
// 5.0, is set to 5.0 and locked; in rising order it would already stop at 1.8. Texts lower than
// 1.8 meet none of the six rules and keep their height.
void CdxlFilter::AddTextPageRules(const QString& t, int variant)
{
    switch (variant) {
    case 1: AddRule(*this, {Text(isTextStyle, kAll)}, {Text(setTextStyle, t)}); break;
    case 2: AddRule(*this, {Text(isTextStyle, kAll)}, {Text(setTextStyle, QStringLiteral("STANDARD"))}); break;
    case 3:
        // The standard heights: a text takes the first height it reaches and is locked, so the
        // later rules of the series pass it by.
        for (const double h : {10.0, 7.0, 5.0, 3.5, 2.5, 1.8})
            AddRule(*this, {Number(isTextHight, h, OpGreaterEqual)}, {Number(setTextHight, h), Flag(setLock, true)});
        break;
    default: break;
    }
}

// The chosen state term goes into two rules: one tests the state of the layer an object lies on,
// the other adds the layer-table condition so that the layer record itself is purged. The text
// argument is unused, as these switches have no value key.
void CdxlFilter::AddLayerStatePurgeRules(const QString&, int variant)
{
    TermSpec state;
    switch (variant) {
    case 1: state = Flag(isLayerOff, true); break;
    case 2: state = Flag(isLayerFrozen, true); break;
    case 3: state = Flag(isLayerPlottable, false); break;
    // Leaves before AddRule, because state would still carry command 0.
    default: return;
    }
    AddRule(*this, {state}, {Flag(setPurge, true)});
    AddRule(*this, {Flag(isLayerTable, true), Text(isLayerName, kAll), state}, {Flag(setPurge, true)});
}

void CdxlFilter::AddObjectPurgeRules(const QString&, int variant)
{
    const TermSpec purge = Flag(setPurge, true);
    // Indexed by variant - 1, so variant 4 picks KindFace. The order must stay in step with the
    // variants 1 to 6 of the option reader's switch table.
    static const int kinds[] = {KindPoint, KindSolid, KindTrace, KindFace, KindShape, KindViewport};
    if (variant >= 1 && variant <= 6) {
        // Variants 1 to 6 need a single rule; 7 and 8 append a second one for block inserts,
        // because hatches and dimensions can also be present as anonymous blocks.
        AddRule(*this, {Kind(kinds[variant - 1])}, {purge});
    } else if (variant == 7) {
        AddRule(*this, {Kind(KindHatch)}, {purge});
        AddRule(*this, {Kind(KindInsert), Text(isBlockMember, QStringLiteral("/*X*"))}, {purge});
    } else if (variant == 8) {
        AddRule(*this, {Kind(KindDimension)}, {purge});
        AddRule(*this, {Kind(KindInsert), Text(isBlockMember, QStringLiteral("/*D*"))}, {purge});
    }
}
