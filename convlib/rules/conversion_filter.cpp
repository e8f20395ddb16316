// Rule evaluation: loaders, rule checks, condition tests, comparisons, actions and resolvers.
#include "rules/conversion_filter.h"

#include "platform/numbers.h"

#include <cmath>

namespace {

// Tolerance for comparing lengths and factors: 2.5 and 2.500000001 differ by 1e-9 and count as
// equal.
constexpr double kEqual = 1e-8;

bool SameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsModelOrPaperSpace(QStringView block)
{
    return SameName(block, u"*MODEL_SPACE") || SameName(block, u"*PAPER_SPACE");
}

bool HasWildcard(QStringView text)
{
    return text.contains(u'*') || text.contains(u'?');
}

// Reads a text in lower case with every "vonlayer" read as "bylayer", one unit at a time.
class LayerWordReader {
public:
    explicit LayerWordReader(QStringView text) : m_text(text) {}
    bool Next(char16_t& c)
    {
        // m_pending is the index of the next unit of this word to hand out, and 0 means that no
        // replacement is running. After the seventh unit it goes back to 0 and reading resumes
        // behind the replaced word.
        static constexpr char16_t by[] = u"bylayer";
        if (m_pending > 0) {
            c = by[m_pending++];
            if (m_pending == 7)
                m_pending = 0;
            return true;
        }
        if (m_pos >= m_text.size())
            return false;
        // The word is replaced wherever it stands, not just as a whole name: "X-VONLAYER" is read
        // as "x-bylayer". The size test keeps the eight-unit window inside the text.
        if (m_text.size() - m_pos >= 8 && SameName(m_text.mid(m_pos, 8), u"vonlayer")) {
            m_pos += 8;
            m_pending = 1;
            c = by[0];
            return true;
        }
        c = m_text.at(m_pos++).toLower().unicode();
        return true;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
    int m_pending = 0;
};

// Both texts lower-cased, "vonlayer" read as "bylayer", then compared ignoring case.
bool EqualAsLayerWords(QStringView a, QStringView b)
{
    // Two readers run in step, so the German and the English word compare equal although they
    // differ in length, and no changed copy of either text is needed.
    LayerWordReader ra(a), rb(b);
    char16_t ca = 0, cb = 0;
    for (;;) {
        const bool ha = ra.Next(ca), hb = rb.Next(cb);
        // One text ended before the other, so one is merely the beginning of the other and they
        // are not equal.
        if (ha != hb)
            return false;
        if (!ha)
            return true;
        // Case folding catches pairs that lower-casing leaves apart, such as the two small forms
        // of the Greek sigma.
        if (ca != cb && QChar(ca).toCaseFolded() != QChar(cb).toCaseFolded())
            return false;
    }
}

// Removes a final ".shx" (any case) and the blanks before it from [begin, begin+length).
void CutShx(const QString& text, qsizetype begin, qsizetype& length)
{
    // Only the length of the window shrinks; the text itself stays untouched. "simplex .SHX" has
    // 12 units, drops to 8 without the ending and to 7 without the blank, which leaves "simplex".
    const QStringView v = QStringView(text).mid(begin, length);
    if (!v.endsWith(u".shx", Qt::CaseInsensitive))
        return;
    length -= 4;
    while (length > 0 && text.at(begin + length - 1) == u' ')
        --length;
}

}  // namespace

CdxlConversionFilter::CdxlConversionFilter()
{
    ClearCaptures();
}

// Loaders -------------------------------------------------------------------------------------

void CdxlConversionFilter::SetColor(int color)
{
    // Keeps the color as given and works out the one that is seen: 0 takes it from the insert of
    // the owner block, 256 from the layer. An insert that itself says 256 is followed on to the
    // layer. Owner block and layer must therefore be loaded before the color.
    m_iColor = color;
    if (color == 0) {
        m_iDisplayColor = FindInsertInfo(m_strOwnerBlock).m_iColor;
        if (m_iDisplayColor == 256)
            m_iDisplayColor = FindLayerInfo(m_strLayer).m_iColor;
    } else if (color == 256) {
        m_iDisplayColor = FindLayerInfo(m_strLayer).m_iColor;
    } else {
        m_iDisplayColor = color;
    }
}

// Has to run before the color, linetype and lineweight loaders, since they look up the layer
// stored here. It also copies the layer's state flags for the isLayer... conditions.
void CdxlConversionFilter::SetLayer(const QString& name)
{
    StoreLayerName(name);
    // An object on layer "0" inside a block is shown on the layer of the block's insert. In model
    // or paper space there is no insert to ask, so the name stands for itself.
    if (m_strLayer == u"0" && !IsModelOrPaperSpace(m_strOwnerBlock))
        m_strDisplayLayer = FindInsertInfo(m_strOwnerBlock).m_strLayer;
    else
        m_strDisplayLayer = name;
    const int row = FindLayerRow(m_strLayer);
    if (row >= 0) {
        const LAYER_INFO& layer = LayerRows().at(row);
        m_bLayerOff = layer.m_bOff;
        m_bLayerFrozen = layer.m_bFrozen;
        m_bLayerLocked = layer.m_bLocked;
        m_bLayerPlottable = layer.m_bPlottable;
        m_bLayerInUse = layer.m_bInUse;
    }
}

// Stores the name as given and resolves the by-layer and by-block words, in German or English,
// into the linetype that is seen. Rules can then test either one, through isLineType or
// isDisplayLineType.
void CdxlConversionFilter::SetLinetype(const QString& name)
{
    StoreLinetypeName(name);
    if (SameName(m_strLinetype, u"VONLAYER") || SameName(m_strLinetype, u"BYLAYER")) {
        const int row = FindLayerRow(m_strLayer);
        if (row >= 0)
            m_strDisplayLinetype = LayerRows().at(row).m_strLinetype;
    } else if (SameName(m_strLinetype, u"VONBLOCK") || SameName(m_strLinetype, u"BYBLOCK")) {
        m_strDisplayLinetype = FindInsertInfo(m_strOwnerBlock).m_strLinetype;
    } else {
        m_strDisplayLinetype = m_strLinetype;
    }
}

void CdxlConversionFilter::SetLineweight(int index)
{
    // Index -1 means by layer and -2 by block. The display value is still a table index although
    // its field is a double; the isDisplayWeight test turns it into millimetres.
    m_iLineweight = index;
    if (index == -1) {
        const int row = FindLayerRow(m_strLayer);
        if (row >= 0)
            m_dDisplayLineweight = LayerRows().at(row).m_iLineweight;
    } else if (index == -2) {
        m_dDisplayLineweight = FindInsertInfo(m_strOwnerBlock).m_iLineweight;
    } else {
        m_dDisplayLineweight = index;
    }
}

// Rule checks ---------------------------------------------------------------------------------

bool CdxlConversionFilter::IsLayerTableRule(const RULE_INFO& rule) const
{
    // One such term anywhere among the conditions marks the rule as one for layer records; its
    // operator plays no part here. The text-style check below works the same way.
    for (const _CDXLRULE& term : rule.m_arrIf)
        if (term.m_iCommand == isLayerTable)
            return true;
    return false;
}

bool CdxlConversionFilter::IsTextStyleTableRule(const RULE_INFO& rule) const
{
    for (const _CDXLRULE& term : rule.m_arrIf)
        if (term.m_iCommand == isTextStyleTable)
            return true;
    return false;
}

bool CdxlConversionFilter::IsNewLayerRule(const RULE_INFO& rule) const
{
    // The layer name "[neu]" is a marker, compared in lower case, and not a name to search for.
    // Such a rule belongs to ApplyNewLayerRule, which runs its actions without testing the
    // conditions.
    for (const _CDXLRULE& term : rule.m_arrIf)
        if (term.m_iCommand == isLayerName && term.m_strValue.toLower() == u"[neu]")
            return true;
    return false;
}

// Must run for a rule before ApplyRuleToEntity, which reads m_bLockSwitch to decide whether locked
// objects may be touched. Just an isLocked condition raises that switch. The result is wider: it
// is also true for a rule that sets the lock.
bool CdxlConversionFilter::NoteLockTerms(const RULE_INFO& rule)
{
    m_bLockSwitch = false;
    if (rule.m_arrIf.isEmpty())
        return false;
    bool result = false;
    for (const _CDXLRULE& term : rule.m_arrThen)
        if (term.m_iCommand == setLock)
            result = true;
    for (const _CDXLRULE& term : rule.m_arrIf)
        if (term.m_iCommand == isLocked) {
            m_bLockSwitch = true;
            result = true;
        }
    return result;
}

bool CdxlConversionFilter::NotePolyWidthTerm(const RULE_INFO& rule)
{
    m_bWidthSwitch = false;
    for (const _CDXLRULE& term : rule.m_arrIf)
        if (term.m_iCommand == isPolyWidth)
            m_bWidthSwitch = true;
    return m_bWidthSwitch;
}

// Evaluation ----------------------------------------------------------------------------------

void CdxlConversionFilter::StartEvaluation(bool resetRequests)
{
    m_bRuleResult = true;
    // Text taken over from the previous rule's wildcards must not leak into the actions of this
    // one.
    ClearCaptures();
    // The requests to move a color, linetype or lineweight onto the layer last until the next
    // evaluation that clears them, so the caller has to pick them up before that. Text-style rules
    // pass false and leave pending requests alone.
    if (resetRequests)
        m_bColorOnLayer = m_bLinetypeOnLayer = m_bLineweightOnLayer = false;
}

bool CdxlConversionFilter::ApplyRuleToEntity(const RULE_INFO& rule)
{
    // The conditions are joined by "and", and testing stops at the first one that fails. The
    // actions start after the whole test, so a rule that does not apply changes no property of the
    // object. A rule without conditions does not apply.
    StartEvaluation(true);
    if (rule.m_arrIf.isEmpty())
        return m_bRuleResult = false;
    for (const _CDXLRULE& term : rule.m_arrIf)
        if (!TestEntityTerm(term)) {
            m_bRuleResult = false;
            break;
        }
    // A rule that does not test isLocked never applies to a locked object.
    if (m_bRuleResult && !m_bLockSwitch && m_bLocked)
        m_bRuleResult = false;
    // Actions run in the order of the rule and work on the state their predecessors left: two
    // scaleTextHigh actions of 2 turn a height of 2.5 into 10.
    if (m_bRuleResult)
        for (const _CDXLRULE& term : rule.m_arrThen)
            ApplyAction(term);
    return m_bRuleResult;
}

bool CdxlConversionFilter::ApplyRuleToLayer(const RULE_INFO& rule)
{
    StartEvaluation(true);
    if (rule.m_arrIf.isEmpty())
        return m_bRuleResult = false;
    // Unlike the entity check this loop goes on after a failed term, but one failure is enough to
    // keep the actions from running.
    for (const _CDXLRULE& term : rule.m_arrIf)
        if (!TestLayerTerm(term))
            m_bRuleResult = false;
    if (m_bRuleResult)
        for (const _CDXLRULE& term : rule.m_arrThen)
            ApplyAction(term);
    return m_bRuleResult;
}

bool CdxlConversionFilter::ApplyRuleToTextStyle(const RULE_INFO& rule)
{
    StartEvaluation(false);
    if (rule.m_arrIf.isEmpty())
        return m_bRuleResult = false;
    for (const _CDXLRULE& term : rule.m_arrIf)
        if (!TestTextStyleTerm(term))
            m_bRuleResult = false;
    if (m_bRuleResult)
        for (const _CDXLRULE& term : rule.m_arrThen)
            ApplyAction(term);
    return m_bRuleResult;
}

// Conditions are required to be present but are not evaluated, because the "[neu]" marker names no
// existing layer to compare with. With at least one condition the result is true.
bool CdxlConversionFilter::ApplyNewLayerRule(const RULE_INFO& rule)
{
    StartEvaluation(true);
    if (rule.m_arrIf.isEmpty())
        return m_bRuleResult = false;
    for (const _CDXLRULE& term : rule.m_arrThen)
        ApplyAction(term);
    return m_bRuleResult;
}

// Condition tests -----------------------------------------------------------------------------

namespace {

bool IsTextKind(int kind)  // text, multi text, attribute definition, attribute
{
    // Relies on the order of the kind enumeration: a kind inserted between these two limits would
    // count as text. The range checks in IsStyledKind and for isObjectHight have the same
    // dependency.
    return kind >= KindText && kind <= KindAttribute;
}

bool IsStyledKind(int kind)  // text-style record and the kinds that carry a text style
{
    return kind == KindTextStyle || (kind >= KindText && kind <= KindArcAlignedText);
}

// The millimetres of a lineweight index; indexes outside the table (targets such as -4 and -5
// that an action left in the state) compare as their own value.
double LineweightValue(const CdxlFilter& filter, int index)
{
    return index >= -3 && index <= 23 ? filter.GetLineweight(index) : double(index);
}

}  // namespace

// Passes the rule's value first and the object's value last to the comparisons. Terms bound to
// certain kinds fail for other kinds whatever their operator says, even OpAny.
bool CdxlConversionFilter::TestEntityTerm(const _CDXLRULE& t)
{
    const int op = t.m_iOperator;
    switch (t.m_iCommand) {
    case isLayerTable: return CompareKind(KindLayer, op, m_iKind);
    case isA: return CompareKind(t.m_iKind, op, m_iKind);
    case isLayerName: return CompareText(t.m_strValue, op, m_strLayer, isLayerName);
    case isDisplayLayer: return CompareText(t.m_strValue, op, m_strDisplayLayer, isDisplayLayer);
    case isColor: return CompareInteger(t.m_iValue, op, m_iColor);
    case isDisplayColor: return CompareInteger(t.m_iValue, op, m_iDisplayColor);
    case isLineType: return CompareText(t.m_strValue, op, m_strLinetype, isLineType);
    case isDisplayLineType: return CompareText(t.m_strValue, op, m_strDisplayLinetype, isDisplayLineType);
    case isWeight: return CompareNumber(t.m_dValue, op, LineweightValue(*this, m_iLineweight), 1.0);
    case isDisplayWeight:
        return CompareNumber(t.m_dValue, op, LineweightValue(*this, int(m_dDisplayLineweight)), 1.0);
    case isLtFactor: return CompareNumber(t.m_dValue, op, m_dLtScale, 1.0);
    case isObjectHight:
        return m_iKind >= KindLine && m_iKind <= KindTrace && CompareNumber(t.m_dValue, op, m_dHeight, 1.0);
    case isTextHight:
        // The stored height is divided by the factor before comparing, so rules can speak in their
        // own scale: a height of 250 with factor 100 is tested as 2.5.
        return IsTextKind(m_iKind) &&
               CompareNumber(t.m_dValue, op, m_Text.m_dHeight, m_bTextHeightFactor ? m_dTextHeightFactor : 1.0);
    case isTextWidth: return IsTextKind(m_iKind) && CompareNumber(t.m_dValue, op, m_Text.m_dWidthFactor, 1.0);
    case isTextStyle: return IsStyledKind(m_iKind) && CompareText(t.m_strValue, op, m_Text.m_strStyle, isTextStyle);
    case isTextFont: return IsStyledKind(m_iKind) && CompareText(t.m_strValue, op, m_Text.m_strFont, isTextFont);
    case isPolyWidth:
        return (m_iKind == KindPolyline || m_iKind == Kind2dPolyline) &&
               CompareWidthRange(t.m_dValue, op, m_dWidthMin, m_dWidthMax);
    // The switch terms ignore the operator. "Not off" is expressed by a term value of false, which
    // equals the state of a layer that is on.
    case isLayerOff: return m_bLayerOff == t.m_bValue;
    case isLayerFrozen: return m_bLayerFrozen == t.m_bValue;
    case isLayerLocked: return m_bLayerLocked == t.m_bValue;
    case isLayerPlottable: return m_bLayerPlottable == t.m_bValue;
    case isLayerInUse: return m_bLayerInUse == t.m_bValue;
    case isLocked: return m_bLocked == t.m_bValue;
    case isPurged: return m_bPurge == t.m_bValue;
    // For an insert or external reference the name tested is the block it inserts; for other kinds
    // it is the block that contains the object.
    case isBlockMember:
        return CompareText(t.m_strValue, op,
                           m_iKind == KindInsert || m_iKind == KindXref ? m_strInsertedBlock : m_strOwnerBlock,
                           isBlockMember);
    default: return false;  // isTextStyleTable, isTextString, isZcoordinate, every action
    }
}

// Tests a layer record. Conditions that speak of object properties count as met, so a rule that
// mixes them with layer conditions is decided by the layer conditions alone.
bool CdxlConversionFilter::TestLayerTerm(const _CDXLRULE& t)
{
    const int op = t.m_iOperator;
    switch (t.m_iCommand) {
    case isLayerTable: return CompareKind(KindLayer, op, m_iKind);
    case isLayerName: return CompareText(t.m_strValue, op, m_strLayer, isLayerName);
    case isColor: return CompareInteger(t.m_iValue, op, m_iColor);
    case isLineType: return CompareText(t.m_strValue, op, m_strLinetype, isLineType);
    case isWeight: return CompareNumber(t.m_dValue, op, LineweightValue(*this, m_iLineweight), 1.0);
    case isLayerOff: return m_bLayerOff == t.m_bValue;
    case isLayerFrozen: return m_bLayerFrozen == t.m_bValue;
    case isLayerLocked: return m_bLayerLocked == t.m_bValue;
    case isLayerPlottable: return m_bLayerPlottable == t.m_bValue;
    case isLayerInUse: return m_bLayerInUse == t.m_bValue;
    case isA:
    case isDisplayLayer:
    case isDisplayColor:
    case isDisplayLineType:
    case isDisplayWeight:
    case isLtFactor:
    case isObjectHight:
    case isTextHight:
    case isTextWidth:
    case isTextStyle:
    case isTextFont:
    case isZcoordinate:
    case isPolyWidth:
    case isLocked:
    case isBlockMember: return true;
    default: return false;  // isTextStyleTable, isTextString, isPurged, every action
    }
}

bool CdxlConversionFilter::TestTextStyleTerm(const _CDXLRULE& t)
{
    // Forwarded terms keep the kind checks of the entity test; IsStyledKind admits the style
    // record for the style and font terms. The terms listed after them say nothing about a style
    // and count as met.
    switch (t.m_iCommand) {
    case isTextStyleTable: return CompareKind(KindTextStyle, t.m_iOperator, m_iKind);
    case isTextHight:
    case isTextWidth:
    case isTextStyle:
    case isTextFont:
    case isPurged: return TestEntityTerm(t);
    case isA:
    case isLayerName:
    case isDisplayLayer:
    case isColor:
    case isDisplayColor:
    case isDisplayLineType:
    case isWeight:
    case isDisplayWeight:
    case isLtFactor:
    case isObjectHight:
    case isZcoordinate:
    case isPolyWidth:
    case isLayerOff:
    case isLayerFrozen:
    case isLayerLocked:
    case isLayerPlottable:
    case isLayerInUse:
    case isLocked:
    case isBlockMember: return true;
    default: return false;  // isLayerTable, isLineType, isTextString, every action
    }
}

// Comparisons ---------------------------------------------------------------------------------

bool CdxlConversionFilter::CompareNumber(double a, int op, double object, double divisor)
{
    const double b = object / divisor;
    const bool equal = std::fabs(b - a) < kEqual;
    switch (op) {
    case OpAny: return true;
    case OpEqual: return equal;
    case OpLess: return b < a;
    case OpLessEqual: return equal || b < a;
    case OpGreater: return b > a;
    case OpGreaterEqual: return equal || b > a;
    case OpNotEqual: return std::fabs(b - a) > kEqual;
    default: return false;
    }
}

// Compares a term with the smallest width s and the largest width l of a polyline. "Less" asks the
// smallest and "greater" the largest, so widths from 0.2 to 0.5 are both less and greater than
// 0.3. Equality needs both ends to agree.
bool CdxlConversionFilter::CompareWidthRange(double a, int op, double s, double l)
{
    switch (op) {
    case OpAny: return true;
    case OpEqual: return std::fabs(s - a) < kEqual && std::fabs(l - a) < kEqual;
    case OpLess: return s < a;
    case OpLessEqual: return std::fabs(s - a) < kEqual || s < a;
    case OpGreater: return l > a;
    case OpGreaterEqual: return std::fabs(l - a) < kEqual || l > a;
    case OpNotEqual: return std::fabs(s - a) > kEqual || std::fabs(l - a) > kEqual;
    default: return false;
    }
}

bool CdxlConversionFilter::CompareInteger(int a, int op, int b)
{
    switch (op) {
    case OpAny: return true;
    case OpEqual: return b == a;
    case OpLess: return b < a;
    case OpLessEqual: return b <= a;
    case OpGreater: return b > a;
    case OpGreaterEqual: return b >= a;
    case OpNotEqual: return b != a;
    default: return false;
    }
}

bool CdxlConversionFilter::CompareKind(int a, int op, int b)
{
    switch (op) {
    case OpAny: return true;
    // Equality is wider than identity: KindAll accepts whatever kind the object has, and a hatch
    // term also accepts a solid hatch.
    case OpEqual: return b == a || a == KindAll || (a == KindHatch && b == KindSolidHatch);
    case OpNotEqual: return b != a;
    default: return false;
    }
}

bool CdxlConversionFilter::CompareText(const QString& term, int op, const QString& object, int command)
{
    switch (op) {
    case OpAny: return true;
    case OpEqual: return TextMatches(term, object, command);
    // This is the plain negation, so an object with an empty name, which matches no term,
    // satisfies "not equal".
    case OpNotEqual: return !TextMatches(term, object, command);
    default: return false;
    }
}

bool CdxlConversionFilter::TextMatches(const QString& t, const QString& o, int command)
{
    // An empty name matches nothing, not even the pattern "*".
    if (o.isEmpty())
        return false;
    // Both texts are handled as windows of start and length, so prefixes and endings can be cut
    // off without copying.
    qsizetype tb = 0, tl = t.size(), ob = 0, ol = o.size();
    bool lowerPattern = false;
    if (command == isTextFont) {
        // The font test compares names without their ".shx" and the term in lower case.
        CutShx(t, tb, tl);
        CutShx(o, ob, ol);
        lowerPattern = true;
    } else if (command == isBlockMember) {
        if (IsModelOrPaperSpace(o))
            return false;
        // "/*D*" selects anonymous blocks "*D...": the term's "/*" stands for the name's "*".
        if (QStringView(t).mid(tb, tl).startsWith(u"/*")) {
            if (ol < 1 || o.at(ob) != u'*')
                return false;
            tb += 2, tl -= 2, ob += 1, ol -= 1;
        }
        // A leading "#" likewise stands for the star of an anonymous block: "#U*" against "*U3"
        // leaves "U*" and "U3".
        if (tl > 0 && t.at(tb) == u'#') {
            if (ol < 1 || o.at(ob) != u'*')
                return false;
            tb += 1, tl -= 1, ob += 1, ol -= 1;
        }
    }
    const QStringView tv = QStringView(t).mid(tb, tl);
    if (!HasWildcard(tv))
        return EqualAsLayerWords(tv, QStringView(o).mid(ob, ol));
    // The subject has to be set before the pattern runs against it. MatchPattern reports a match
    // with 0.
    SetSubject(o, ob, ol);
    return MatchPattern(t, false, tb, tl, lowerPattern) == 0;
}

// Actions -------------------------------------------------------------------------------------

double CdxlConversionFilter::ActionValue(double current, int op, double n) const
{
    // Operators other than add and multiply mean "replace by n". A value of 0.5 with n = 2 gives
    // 2.5, 1.0 or 2.
    if (op == OpAdd)
        return current + n;
    if (op == OpMultiply)
        return current * n;
    return n;
}

QString CdxlConversionFilter::Substituted(const QString& text) const
{
    // Without captures, or without a wildcard to put them in, the text is taken literally.
    if (CaptureCount() > 0 && HasWildcard(text))
        return SubstituteCaptures(text);
    return text;
}

// Writes the new value into the state and raises a "changed" flag for most properties. The checks
// of n keep zero or negative values from spoiling sizes; what they fall back to differs from
// action to action.
void CdxlConversionFilter::ApplyAction(const _CDXLRULE& t)
{
    double n = t.m_dValue;
    const int op = t.m_iOperator;
    switch (t.m_iCommand) {
    case scaleTextHigh:
        if (n == 0.0)
            return;
        m_Text.m_bHeightChanged = true;
        // A negative factor counts as 1, so the height stays the same although the change flag is
        // set. Zero has already left the action without a trace.
        m_Text.m_dHeight *= n < 0 ? 1.0 : n;
        return;
    case scaleTextWidth:
        if (n == 0.0)
            return;
        m_Text.m_bWidthFactorChanged = true;
        m_Text.m_dWidthFactor *= n < 0 ? 1.0 : n;
        m_Text.m_bHasWidthFactor = true;
        return;
    case setLayerName: {
        // Captures are filled in first, so that the resolver sees the finished name with just its
        // bracket words still open.
        const QString name = ResolveLayerName(Substituted(t.m_strValue));
        // A name starting with "*" is no layer name; an empty name would leave the object on
        // no layer at all.
        if (name.isEmpty() || name.startsWith(u'*'))
            return;
        m_bLayerChanged = true;
        StoreLayerName(name);
        return;
    }
    case setColor:
        m_bColorChanged = true;
        // Writes the object's own color and leaves m_iDisplayColor as loaded, so later display
        // conditions and the color word in layer names still use the loaded value.
        m_iColor = ResolveColor(t.m_iValue);
        return;
    case setLineType:
        m_bLinetypeChanged = true;
        StoreLinetypeName(ResolveLinetype(t.m_strValue));
        return;
    case setWeight:
        m_bLineweightChanged = true;
        m_iLineweight = ResolveLineweight(t.m_iValue);
        return;
    case setLtFactor:
        m_bLtScaleChanged = true;
        m_dLtScale = ActionValue(m_dLtScale, op, n < 0 ? 1.0 : n);
        m_bHasLtScale = true;
        return;
    case setObjectHight:
        m_bHeightChanged = true;
        m_dHeight = ActionValue(m_dHeight, op, n < 0 ? 0.0 : n);
        m_bHasHeight = true;
        return;
    case setTextHight: {
        if (n == 0.0)
            return;
        m_Text.m_bHeightChanged = true;
        double value = ActionValue(m_Text.m_dHeight, op, n < 0 ? 1.0 : n);
        if (m_bTextHeightFactor)
            value *= m_dTextHeightFactor;
        m_Text.m_dHeight = value;
        return;
    }
    case setTextWidth:
        if (n == 0.0)
            return;
        m_Text.m_bWidthFactorChanged = true;
        m_Text.m_dWidthFactor = ActionValue(m_Text.m_dWidthFactor, op, n < 0 ? 1.0 : n);
        m_Text.m_bHasWidthFactor = true;
        return;
    case setTextStyle:
        m_Text.m_bStyleChanged = true;
        StoreStyleName(RemoveBlanks(t.m_strValue));
        return;
    case setTextFont:
        m_Text.m_bFontChanged = true;
        // Blanks go after the substitution, so those that came in with a capture are removed too.
        StoreFontName(RemoveBlanks(Substituted(t.m_strValue)));
        return;
    case setTextString:
        m_Text.m_bStringChanged = true;
        StoreTextString(t.m_strValue);
        return;
    case setZcoordinate:
        m_bZChanged = true;
        // Minimum and maximum get the same value, which puts the object on one height. The
        // operator is not used.
        m_dZMax = m_dZMin = n;
        m_bHasZ = true;
        return;
    case setPolyWidth: {
        m_bPolyWidthChanged = true;
        if (n < 0)
            n = 0.0;
        // Adding and multiplying start from the largest width and hand over a single value: for
        // widths from 0.2 to 0.5, adding 0.1 gives 0.6 and multiplying by 2 gives 1.0.
        SetWidth(op == OpAdd ? m_dWidthMax + n : op == OpMultiply ? m_dWidthMax * n : n);
        return;
    }
    case setLock:
        m_bLockChanged = true;
        // The remaining actions of this rule still run, because the lock is checked before the
        // first action. Later rules on the same state then need an isLocked condition to apply.
        m_bLocked = true;
        return;
    case setUnlock:
        m_bLockChanged = true;
        m_bLocked = false;
        return;
    case setPurge:
        m_bPurge = t.m_bValue;
        return;
    case setBlockInsert: {
        const QString name = Substituted(t.m_strValue);
        // An unknown block leaves the insert as it is. Its name is noted once, however often rules
        // ask for it.
        if (IsKnownBlock(name)) {
            m_bBlockReplaced = true;
            StoreInsertedBlockName(name);
        } else if (!m_arrUnknownBlocks.contains(name)) {
            m_arrUnknownBlocks.append(name);
        }
        return;
    }
    default: return;  // conditions do nothing as actions
    }
}

// Resolvers -----------------------------------------------------------------------------------

bool CdxlConversionFilter::InModelOrPaperSpace() const
{
    return IsModelOrPaperSpace(m_strOwnerBlock);
}

// Turns the special targets into real colors: 257 takes the layer's, 258 the one of the owner
// block's insert, and 259 asks for the object's color to be put on the layer. In model or paper
// space 258 has no insert and comes back unchanged.
int CdxlConversionFilter::ResolveColor(int color)
{
    switch (color) {
    case 257: return FindLayerInfo(m_strLayer).m_iColor;
    case 258: return InModelOrPaperSpace() ? 258 : FindInsertInfo(m_strOwnerBlock).m_iColor;
    case 259:
        m_bColorOnLayer = true;
        // The layer needs a real color from 1 to 255. An object color of 3 is passed on as 3,
        // while 0 or 256 refer elsewhere and become 7.
        m_iColorForLayer = m_iColor >= 1 && m_iColor <= 255 ? m_iColor : 7;
        return m_iColorForLayer;
    default: return color;
    }
}

QString CdxlConversionFilter::ResolveLinetype(const QString& name)
{
    if (SameName(name, u"wielayer") || SameName(name, u"likelayer"))
        return FindLayerInfo(m_strLayer).m_strLinetype;
    if (SameName(name, u"wieinsert") || SameName(name, u"likeinsert"))
        return InModelOrPaperSpace() ? name : FindInsertInfo(m_strOwnerBlock).m_strLinetype;
    if (SameName(name, u"auflayer") || SameName(name, u"onlayer")) {
        m_bLinetypeOnLayer = true;
        // A linetype that already refers to the layer cannot define it, so CONTINUOUS is requested
        // instead.
        const bool byLayer = SameName(m_strLinetype, u"VONLAYER") || SameName(m_strLinetype, u"BYLAYER");
        m_strLinetypeForLayer = byLayer ? QStringLiteral("CONTINUOUS") : m_strLinetype;
        return m_strLinetypeForLayer;
    }
    return name;
}

int CdxlConversionFilter::ResolveLineweight(int index)
{
    switch (index) {
    case -3: return FindLayerInfo(m_strLayer).m_iLineweight;
    case -5: return InModelOrPaperSpace() ? -5 : FindInsertInfo(m_strOwnerBlock).m_iLineweight;
    case -4:
        m_bLineweightOnLayer = true;
        // Negative indexes such as -1 and -2 are references and not widths, so the layer is given
        // index 0 for them.
        m_iLineweightForLayer = m_iLineweight >= 0 ? m_iLineweight : 0;
        return m_iLineweightForLayer;
    default: return index;
    }
}

namespace {

// Replaces every occurrence of the first form that occurs in text by value.
template <size_t N>
void ReplaceFirstForm(QString& text, const char16_t* const (&forms)[N], const QString& value)
{
    // The order of the list decides: once a spelling is found, other spellings in the same text
    // stay as they are. The search is case-sensitive, which is why the lists spell out the
    // variants.
    for (const char16_t* form : forms) {
        const QString f = QString::fromUtf16(form);
        if (text.contains(f)) {
            text.replace(f, value);
            return;
        }
    }
}

bool HasBracket(const QString& text)
{
    return text.contains(u'[') || text.contains(u']');
}

}  // namespace

// Fills the bracket words of a target layer name in the order color, linetype, block, and stops as
// soon as no bracket is left. "[Farbe]_[Linientyp]" with display color 3 and no display linetype
// becomes "3_CONTINUOUS". A bracket word that is not in the lists stays in the name.
QString CdxlConversionFilter::ResolveLayerName(const QString& name)
{
    QString t = name;
    if ((SameName(t, u"wieinsert") || SameName(t, u"likeinsert")) && !InModelOrPaperSpace())
        return FindInsertInfo(m_strOwnerBlock).m_strLayer;
    if (!HasBracket(t))
        return t;
    static const char16_t* const colorForms[] = {u"[Farbe]", u"[FARBE]", u"[far]", u"[FAR]",
                                                 u"[farbe]", u"[Color]", u"[COLOR]", u"[color]"};
    // Uses the color that is seen, so an object colored by layer gives the layer's number and not
    // 256.
    ReplaceFirstForm(t, colorForms, QString::number(m_iDisplayColor));
    if (!HasBracket(t))
        return t;
    static const char16_t* const linetypeForms[] = {u"[Linientyp]", u"[linientyp]", u"[LIN]",
                                                    u"[lin]",       u"[LINIENTYP]", u"[Linetype]",
                                                    u"[LineType]",  u"[LINETYPE]",  u"[linetype]"};
    ReplaceFirstForm(t, linetypeForms,
                     m_strDisplayLinetype.isEmpty() ? QStringLiteral("CONTINUOUS") : m_strDisplayLinetype);
    if (!HasBracket(t))
        return t;
    static const char16_t* const blockForms[] = {u"[Blockname]", u"[BlockName]", u"[blo]",
                                                 u"[BLO]",       u"[blockname]", u"[BLOCKNAME]",
                                                 u"[Block name]", u"[Block Name]", u"[BLOCK NAME]"};
    // The same choice as in the isBlockMember test, so a rule names the block it has tested.
    // Without a block name "0" is inserted.
    QString block = m_iKind == KindInsert || m_iKind == KindXref ? m_strInsertedBlock : m_strOwnerBlock;
    if (block.isEmpty())
        block = QStringLiteral("0");
    ReplaceFirstForm(t, blockForms, block);
    // A name beyond 2048 units falls back to layer "0". Names that were finished at an earlier
    // step do not reach this limit.
    if (t.isEmpty() || t.size() > 2048)
        return QStringLiteral("0");
    return t;
}

bool CdxlConversionFilter::IsDrawingPath(const QString& name)
{
    // A drive or folder separator after the first character, or a path from the file-system root.
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // The first separator decides. "C:\parts" has its colon at index 1 and "/srv/parts" starts
        // at the root, so both are paths; a name that begins with a backslash or colon is not.
        if (c == u':' || c == u'\\' || c == u'/')
            return i > 0 || c == u'/';
    }
    return false;
}

bool CdxlConversionFilter::IsKnownBlock(const QString& name) const
{
    // A path is accepted by its form alone; whether the drawing exists is not checked here. Other
    // names must be among the known blocks.
    return IsDrawingPath(name) || HasBlockName(name);
}

QString CdxlConversionFilter::RemoveBlanks(const QString& text)
{
    QString s = text;
    // Removes inner blanks too, so "Arial Narrow" becomes "ArialNarrow". The trim afterwards takes
    // other white space, such as tabs, from the ends.
    s.remove(u' ');
    return s.trimmed();
}
