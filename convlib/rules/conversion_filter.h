#pragma once
// CdxlConversionFilter: the rule filter with its evaluation state. For each rule and each
// object the rule can concern, the object preparation loads the object into the object state
// (with the loaders below), the Apply* functions test the rule's if-terms and, when they hold,
// carry out its then-terms on the object state: an action never touches the drawing, it
// changes a value of the state and raises the matching change flag, which the entity, layer
// and text-style actions then write into the drawing.
//
// Order of use per rule: NotePolyWidthTerm and NoteLockTerms; then per object the loaders
// (owner block name stored first, SetLayer before SetLinetype, SetColor and SetLineweight);
// then ApplyRuleToEntity, ApplyRuleToLayer, ApplyRuleToTextStyle or ApplyNewLayerRule. The rule
// result, the on-layer requests, the captures and the change flags describe the last
// evaluation until the next one.
//
// Evaluation allocates nothing per comparison: names are compared in place, patterns matched
// on shared copies of the texts.
#include "rules/filter.h"

class CdxlConversionFilter : public CdxlFilter {
public:
    CdxlConversionFilter();

    // Loaders: store the value and work out the display value through the layer row and the
    // insert row of the owner block.
    void SetColor(int color);
    void SetLayer(const QString& name);
    void SetLinetype(const QString& name);
    void SetLineweight(int index);

    // Rule checks.
    bool IsLayerTableRule(const RULE_INFO& rule) const;
    bool IsTextStyleTableRule(const RULE_INFO& rule) const;
    bool IsNewLayerRule(const RULE_INFO& rule) const;  // isLayerName "[neu]"
    bool NoteLockTerms(const RULE_INFO& rule);          // sets the lock switch
    bool NotePolyWidthTerm(const RULE_INFO& rule);      // sets the width switch

    // Evaluations; each returns the rule result.
    bool ApplyRuleToEntity(const RULE_INFO& rule);
    bool ApplyRuleToLayer(const RULE_INFO& rule);
    bool ApplyRuleToTextStyle(const RULE_INFO& rule);
    bool ApplyNewLayerRule(const RULE_INFO& rule);
    bool TestEntityTerm(const _CDXLRULE& term);
    bool TestLayerTerm(const _CDXLRULE& term);
    bool TestTextStyleTerm(const _CDXLRULE& term);
    void ApplyAction(const _CDXLRULE& term);

    // Comparisons: the term's value, the operator, then the object's value.
    static bool CompareNumber(double term, int op, double object, double divisor);
    static bool CompareWidthRange(double term, int op, double smallest, double largest);
    static bool CompareInteger(int term, int op, int object);
    static bool CompareKind(int term, int op, int object);
    bool CompareText(const QString& term, int op, const QString& object, int command);

    // Resolvers of the actions' special targets.
    int ResolveColor(int color);
    QString ResolveLinetype(const QString& name);
    int ResolveLineweight(int index);
    QString ResolveLayerName(const QString& name);
    bool IsKnownBlock(const QString& name) const;  // a block of the drawing or a drawing path
    // Block names that replacement rules asked for and the drawing lacks (each once).
    QStringList m_arrUnknownBlocks;
    static bool IsDrawingPath(const QString& name);
    static QString RemoveBlanks(const QString& text);

    // On-layer requests: the property moves from the object to its layer.
    bool m_bColorOnLayer = false;
    int m_iColorForLayer = 0;
    bool m_bLinetypeOnLayer = false;
    QString m_strLinetypeForLayer;
    bool m_bLineweightOnLayer = false;
    int m_iLineweightForLayer = 0;
    bool m_bWidthSwitch = false;  // the rule tests isPolyWidth: widths are gathered
    bool m_bLockSwitch = false;   // the rule tests isLocked
    bool m_bTextHeightFactor = false;
    bool m_bRuleResult = true;
    double m_dTextHeightFactor = 1.0;

private:
    bool TextMatches(const QString& term, const QString& object, int command);
    void StartEvaluation(bool resetRequests);
    bool InModelOrPaperSpace() const;
    QString Substituted(const QString& text) const;
    double ActionValue(double current, int op, double n) const;
};
