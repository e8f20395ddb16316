// Rule evaluation: conditions per object kind on a small drawing, actions, resolvers and the
// rule-level steps (locks, first false term, captures).
#include <gtest/gtest.h>

#include "rules/conversion_filter.h"

#include "kit/database.h"
#include "kit/entities.h"
#include "kit/symboltables.h"

#include <memory>
#include <string>

namespace {

// A drawing with two layers, the blocks DOOR and *D12, and in model space a line, a text, a
// polyline with widths, a solid hatch and an insert of DOOR.
const char* kDrawing = R"(0
SECTION
2
TABLES
0
TABLE
2
LAYER
0
LAYER
2
0
70
0
62
7
6
CONTINUOUS
0
LAYER
2
WALL-2
70
0
62
1
6
DASHED
370
35
0
LAYER
2
DOORS
70
4
62
3
6
CONTINUOUS
0
ENDTAB
0
ENDSEC
0
SECTION
2
BLOCKS
0
BLOCK
8
0
2
DOOR
70
0
10
0
20
0
30
0
0
LINE
8
0
62
0
6
BYBLOCK
10
0
20
0
30
0
11
1
21
0
31
0
0
ENDBLK
0
BLOCK
8
0
2
*D12
70
1
10
0
20
0
30
0
0
LINE
8
0
10
0
20
0
30
0
11
1
21
0
31
0
0
ENDBLK
0
ENDSEC
0
SECTION
2
ENTITIES
0
LINE
8
WALL-2
62
256
6
BYLAYER
370
-1
39
2.5
10
0
20
0
30
0
11
1
21
0
31
0
0
TEXT
8
0
62
5
40
1.25
41
0.8
7
Mein Stil
1
Hello
10
0
20
0
30
0
0
LWPOLYLINE
8
0
90
2
10
0
20
0
40
0.5
41
0.5
10
1
20
0
40
0.5
41
0.5
0
HATCH
100
AcDbEntity
8
0
100
AcDbHatch
2
SOLID
70
1
91
0
75
0
76
1
98
0
0
INSERT
8
DOORS
62
3
6
DASHDOT
2
DOOR
10
0
20
0
30
0
0
ENDSEC
0
EOF
)";

// Standard lineweights in hundredths of a millimetre, in ascending order. The position in this
// table is what the filter stores as a lineweight, so 35 (0.35 mm) becomes 9. Inserting or moving
// an entry shifts those positions, and the loop in WeightIndex has the length 24 written out.
const int kWeights[] = {0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

// Turns a DXF lineweight code into the filter's index form. Default (-3) shares index 0 with the
// 0.00 weight, so the two can't be told apart afterwards. By block (-2) is kept as it is. By layer
// (-1) matches no table entry and falls through to the final -1, as does a code that isn't in the
// table.
int WeightIndex(int code)
{
    if (code == -3)
        return 0;
    if (code == -2)
        return -2;
    for (int i = 0; i < 24; ++i)
        if (kWeights[i] == code)
            return i;
    return -1;
}

// Maps a drawing entity to the filter's kind number; the first matching class wins. The pointer
// must not be null, because it is used without a test. A hatch needs a second look at its fill,
// since solid and pattern hatches have separate kinds.
int KindOf(const kit::Entity* e)
{
    if (e->isKindOf<kit::Text>())
        return KindText;
    if (e->isKindOf<kit::Polyline>())
        return KindPolyline;
    if (e->isKindOf<kit::Line>())
        return KindLine;
    if (auto* h = kit::cast<kit::Hatch>(e))
        return h->isSolidFill() ? KindSolidHatch : KindHatch;
    if (e->isKindOf<kit::BlockReference>())
        return KindInsert;
    return KindNotSupported;
}

// Loads the drawing's rows and one entity into the filter, as the object preparation does.
struct Fixture {
    std::unique_ptr<kit::Database> db = kit::Database::readDxf(kDrawing, std::strlen(kDrawing));
    CdxlConversionFilter f;

    Fixture()
    {
        // Layer rows must be in the filter before an entity is loaded, because by-layer values are
        // looked up in them. WALL-2 goes in with colour 1, DASHED and weight index 9; DOORS goes
        // in as locked through its flag value 4.
        for (auto* r : db->layerTable()->records()) {
            auto* layer = kit::cast<kit::LayerTableRecord>(r);
            f.AddLayerInfo({layer->name(), layer->linetypeName(), layer->color().colorIndex(),
                            WeightIndex(layer->lineWeight()), layer->isOff(), layer->isFrozen(), layer->isLocked(),
                            layer->isPlottable(), true});
        }
        // These rows supply the by-block values for entities inside a block. They are gathered
        // from model space alone, so an insert nested in another block would add none. Here the
        // single row gives DOOR the layer DOORS, linetype DASHDOT and colour 3.
        for (auto* e : db->modelSpace()->entities())
            if (auto* ref = kit::cast<kit::BlockReference>(e))
                f.AddInsertInfo({ref->blockName(), ref->layer(), ref->linetype(), ref->colorIndex(),
                                 WeightIndex(ref->lineWeight())});
        // The names a block replacement is checked against: the action tests below expect "door"
        // to be accepted and "window" to be ignored.
        f.SetBlockNames({"DOOR", "*D12"});
    }

    // An empty name means model space. The index counts entities in the order kDrawing lists them:
    // 0 line, 1 text, 2 polyline, 3 hatch, 4 insert. Adding an entity anywhere but at the end of
    // that section shifts the numbers used by the tests.
    kit::Entity* Entity(const QString& block, int index)
    {
        auto* record = block.isEmpty() ? db->modelSpace() : db->blockRecord(block);
        return record->entities().at(size_t(index));
    }

    // Puts the filter into the state for one entity. Reset comes first because one filter serves
    // many cases and values of the previous object would otherwise leak in; the layer, insert and
    // block rows from the constructor have to outlive it, as later loads still resolve through
    // them.
    void Load(const QString& block, int index)
    {
        kit::Entity* e = Entity(block, index);
        f.Reset();
        // The owner has to be known before the setters below run, since by-block values are
        // resolved through its insert row. Colour 0 owned by DOOR displays as 3, while the same
        // colour owned by *MODEL_SPACE finds no row and displays as 7.
        f.m_strOwnerBlock = block.isEmpty() ? QStringLiteral("*MODEL_SPACE") : block;
        f.m_iKind = KindOf(e);
        // The layer is set ahead of the linetype, colour and lineweight because their by-layer
        // forms take their display values from it: on WALL-2, colour 256 shows as 1 and BYLAYER as
        // DASHED.
        f.SetLayer(e->layer());
        f.SetLinetype(e->linetype());
        f.SetColor(e->colorIndex());
        f.SetLineweight(WeightIndex(e->lineWeight()));
        // The thickness of a line serves as its object height. The flag is set for lines alone,
        // and the condition table expects isObjectHight to fail on the text even with OpAny.
        if (auto* line = kit::cast<kit::Line>(e)) {
            f.m_dHeight = line->thickness();
            f.m_bHasHeight = true;
        }
        // No font name is stored here, and the fixture registers no text style rows. The font
        // conditions on the text therefore test what the filter reports for a style it has no font
        // for, which is expected to match TXT.SHX.
        if (auto* text = kit::cast<kit::Text>(e)) {
            f.m_Text.m_dHeight = text->height();
            f.m_Text.m_dWidthFactor = text->widthFactor();
            f.StoreStyleName(text->styleName());
            f.StoreTextString(text->textString());
        }
        if (auto* pline = kit::cast<kit::Polyline>(e)) {
            f.m_bHasPolyline = true;
            // Both ends of each segment count towards the range. With all widths at 0.5 the
            // minimum and maximum are equal, so a width test for 0.5 holds and one for greater
            // than 0.5 does not.
            for (const auto& v : pline->vertices())
                for (double w : {v.startWidth, v.endWidth}) {
                    f.ExtendWidthMax(w);
                    f.ExtendWidthMin(w);
                }
        }
        if (auto* ref = kit::cast<kit::BlockReference>(e))
            f.StoreInsertedBlockName(ref->blockName());
    }
};

// Builds a rule term without going through the option-file parser. All value fields are filled,
// whichever the command reads, so an argument in the wrong position raises no error and leaves the
// intended field at its default. The order is text, integer, number, switch, kind.
_CDXLRULE Term(const CdxlFilter& f, int command, int op, const QString& text = {}, int i = 0, double n = 0,
               bool s = false, int kind = 0)
{
    _CDXLRULE t = f.MakeTerm(command, op);
    t.m_strValue = text;
    t.m_iValue = i;
    t.m_dValue = n;
    t.m_bValue = s;
    t.m_iKind = kind;
    return t;
}

}  // namespace

TEST(CdxlEvaluation, LoadersWorkOutDisplayValuesThroughLayerAndInsertRows)
{
    Fixture fx;
    ASSERT_TRUE(fx.db);
    fx.Load("", 0);  // the line on WALL-2, colour and linetype by layer
    EXPECT_EQ(fx.f.m_iDisplayColor, 1);
    EXPECT_EQ(fx.f.GetDisplayLinetype(), "DASHED");
    // The stored value is a table index, not millimetres: 0.35 mm is code 35 at position 9. Rule
    // terms do give millimetres, as the isDisplayWeight case with 0.35 in the next test shows.
    EXPECT_EQ(fx.f.m_dDisplayLineweight, 9.0);  // 0.35
    // DASHDOT is the telling value here. Layer DOORS is CONTINUOUS, so the linetype can come only
    // from the insert itself, whereas colour 3 is the same on the insert and its layer.
    fx.Load("DOOR", 0);  // layer 0, colour and linetype by block inside DOOR
    EXPECT_EQ(fx.f.GetDisplayLayer(), "DOORS");
    EXPECT_EQ(fx.f.m_iDisplayColor, 3);
    EXPECT_EQ(fx.f.GetDisplayLinetype(), "DASHDOT");
    EXPECT_TRUE(fx.f.m_bLayerInUse);
    fx.f.m_strOwnerBlock = "*MODEL_SPACE";
    fx.f.SetColor(0);  // no insert row has the name *MODEL_SPACE
    EXPECT_EQ(fx.f.m_iDisplayColor, 7);
}

TEST(CdxlEvaluation, ConditionsPerObjectKind)
{
    Fixture fx;
    CdxlConversionFilter& f = fx.f;
    // The first seven are entities read from kDrawing. LayerRecord and StyleRecord are not loaded
    // from it but set up by hand, and they are tested by their own functions.
    enum Object { Line, TextObj, Pline, SolidHatch, Insert, InDoor, InDim, LayerRecord, StyleRecord };
    struct Case {
        Object object;
        _CDXLRULE term;
        bool expected;
    };
    const Case cases[] = {
        {Line, Term(f, isA, OpEqual, {}, 0, 0, false, KindAll), true},
        {Line, Term(f, isA, OpEqual, {}, 0, 0, false, KindLine), true},
        {Line, Term(f, isLayerName, OpEqual, "wall*"), true},
        {Line, Term(f, isLayerName, OpEqual, "W*"), true},
        {Line, Term(f, isLayerName, OpEqual, "WALL-2X*"), false},
        {Line, Term(f, isLayerName, OpNotEqual, "wall-2"), false},
        {Line, Term(f, isLineType, OpEqual, "VonLayer"), true},
        {Line, Term(f, isDisplayLineType, OpEqual, "dashed"), true},
        {Line, Term(f, isColor, OpEqual, {}, 256), true},
        {Line, Term(f, isDisplayColor, OpEqual, {}, 1), true},
        {Line, Term(f, isWeight, OpEqual, {}, 0, -1.0), true},
        {Line, Term(f, isDisplayWeight, OpGreaterEqual, {}, 0, 0.35), true},
        {Line, Term(f, isObjectHight, OpGreater, {}, 0, 2.0), true},
        {Line, Term(f, isTextHight, OpAny), false},  // the kind check comes first
        {Line, Term(f, isBlockMember, OpEqual, "*"), false},
        {Line, Term(f, isBlockMember, OpNotEqual, "*"), true},
        {Line, Term(f, isTextString, OpAny), false},
        {Line, Term(f, isLayerTable, OpEqual, {}, 0, 0, true), false},
        {Line, Term(f, setColor, OpEqual), false},
        {TextObj, Term(f, isTextHight, OpEqual, {}, 0, 1.25), true},
        {TextObj, Term(f, isTextWidth, OpLess, {}, 0, 1.0), true},
        {TextObj, Term(f, isTextStyle, OpEqual, "mein stil"), true},
        {TextObj, Term(f, isTextFont, OpEqual, "TXT.SHX"), true},
        {TextObj, Term(f, isTextFont, OpEqual, "t*"), true},
        {TextObj, Term(f, isObjectHight, OpAny), false},
        {Pline, Term(f, isPolyWidth, OpEqual, {}, 0, 0.5), true},
        {Pline, Term(f, isPolyWidth, OpGreater, {}, 0, 0.5), false},
        {SolidHatch, Term(f, isA, OpEqual, {}, 0, 0, false, KindHatch), true},
        {SolidHatch, Term(f, isA, OpNotEqual, {}, 0, 0, false, KindHatch), true},
        {SolidHatch, Term(f, isA, OpGreater, {}, 0, 0, false, KindHatch), false},
        {Insert, Term(f, isBlockMember, OpEqual, "door"), true},
        {Insert, Term(f, isLayerLocked, OpEqual, {}, 0, 0, true), true},
        {InDoor, Term(f, isBlockMember, OpEqual, "/*D*"), false},
        {InDoor, Term(f, isDisplayLayer, OpEqual, "DOORS"), true},
        {InDim, Term(f, isBlockMember, OpEqual, "/*D*"), true},
        {InDim, Term(f, isBlockMember, OpEqual, "#D12"), true},
        {LayerRecord, Term(f, isLayerTable, OpEqual, {}, 0, 0, true), true},
        {LayerRecord, Term(f, isA, OpEqual, {}, 0, 0, false, KindLine), true},  // passes
        {LayerRecord, Term(f, isLayerName, OpEqual, "WALL-2"), true},
        {LayerRecord, Term(f, isPurged, OpEqual, {}, 0, 0, false), false},
        {LayerRecord, Term(f, isTextStyleTable, OpEqual, {}, 0, 0, true), false},
        {StyleRecord, Term(f, isTextStyleTable, OpEqual, {}, 0, 0, true), true},
        {StyleRecord, Term(f, isTextHight, OpAny), false},
        {StyleRecord, Term(f, isTextFont, OpEqual, "romans"), true},
        {StyleRecord, Term(f, isLineType, OpAny), false},
        {StyleRecord, Term(f, isColor, OpEqual, {}, 99), true},  // passes
    };
    for (const Case& c : cases) {
        bool result = false;
        switch (c.object) {
        case Line: fx.Load("", 0); break;
        case TextObj: fx.Load("", 1); break;
        case Pline: fx.Load("", 2); break;
        case SolidHatch: fx.Load("", 3); break;
        case Insert: fx.Load("", 4); break;
        case InDoor: fx.Load("DOOR", 0); break;
        case InDim: fx.Load("*D12", 0); break;
        // Nothing but kind and name is set, so this case covers conditions that need no colour,
        // linetype or weight from the record.
        case LayerRecord:
            f.Reset();
            f.m_iKind = KindLayer;
            f.SetLayer("WALL-2");
            break;
        // The font is stored with its extension while the rule asks for "romans", so the match
        // must hold without ".shx".
        case StyleRecord:
            f.Reset();
            f.m_iKind = KindTextStyle;
            f.StoreStyleName("Norm");
            f.StoreFontName("romans.shx");
            break;
        }
        // The same term can give different results for different objects, so the object decides
        // which test function runs. Sending a record through TestEntityTerm would check the wrong
        // rules.
        if (c.object == LayerRecord)
            result = f.TestLayerTerm(c.term);
        else if (c.object == StyleRecord)
            result = f.TestTextStyleTerm(c.term);
        else
            result = f.TestEntityTerm(c.term);
        EXPECT_EQ(result, c.expected) << "object " << c.object << " " << c.term.m_strEnglish.toStdString() << " op "
                                      << c.term.m_iOperator << " '" << c.term.m_strValue.toStdString() << "'";
    }
}

TEST(CdxlEvaluation, RulesStopAtTheFirstFalseTermAndSkipLockedObjects)
{
    Fixture fx;
    CdxlConversionFilter& f = fx.f;
    RULE_INFO empty;
    empty.m_arrThen.append(Term(f, setColor, OpEqual, {}, 3));
    fx.Load("", 0);
    EXPECT_FALSE(f.ApplyRuleToEntity(empty));  // no if-terms: never applies
    EXPECT_FALSE(f.m_bColorChanged);

    RULE_INFO rule;
    // The star in the condition captures what it matched, and the star in the layer action puts it
    // back: "wall*" against WALL-2 captures "-2", so "W*" yields W-2.
    rule.m_arrIf = {Term(f, isLayerName, OpEqual, "wall*")};
    rule.m_arrThen = {Term(f, setLayerName, OpEqual, "W*"), Term(f, setColor, OpEqual, {}, 3)};
    f.NoteLockTerms(rule);
    EXPECT_TRUE(f.ApplyRuleToEntity(rule));
    EXPECT_EQ(f.GetLayerName(), "W-2");
    EXPECT_TRUE(f.m_bLayerChanged);
    EXPECT_EQ(f.m_iColor, 3);

    // Loaded again because the rule above has already renamed the layer to W-2 and changed the
    // colour. The lock is set after loading, as Load starts with a reset.
    fx.Load("", 0);
    f.m_bLocked = true;
    EXPECT_FALSE(f.ApplyRuleToEntity(rule));  // locked, and the rule does not test isLocked
    rule.m_arrIf.append(Term(f, isLocked, OpEqual, {}, 0, 0, true));
    // Repeated because the if-list has just grown. It returns true now that a term tests isLocked,
    // and with that the locked object is no longer skipped.
    EXPECT_TRUE(f.NoteLockTerms(rule));
    EXPECT_TRUE(f.ApplyRuleToEntity(rule));

    // A layer rule tests every term; a new-layer rule tests none.
    f.Reset();
    f.m_iKind = KindLayer;
    f.SetLayer("DOORS");
    RULE_INFO layerRule;
    // DOORS doesn't match "[neu]", so the rule fails as an ordinary layer rule. That same name
    // marks it as a new-layer rule, whose actions run without looking at the conditions, which is
    // why colour 4 arrives in the end.
    layerRule.m_arrIf = {Term(f, isLayerTable, OpEqual, {}, 0, 0, true), Term(f, isLayerName, OpEqual, "[neu]")};
    layerRule.m_arrThen = {Term(f, setColor, OpEqual, {}, 4)};
    EXPECT_FALSE(f.ApplyRuleToLayer(layerRule));
    EXPECT_TRUE(f.IsLayerTableRule(layerRule));
    EXPECT_TRUE(f.IsNewLayerRule(layerRule));
    EXPECT_TRUE(f.ApplyNewLayerRule(layerRule));
    EXPECT_EQ(f.m_iColor, 4);
}

TEST(CdxlEvaluation, ActionsAndTheirEdgeValues)
{
    Fixture fx;
    CdxlConversionFilter& f = fx.f;
    using Check = std::function<bool(const CdxlConversionFilter&)>;
    struct Case {
        const char* what;
        // Selects between two starting points: the by-layer line on WALL-2, or the by-block line
        // on layer 0 inside DOOR. "Like insert" values resolve only in the second, where an insert
        // row exists.
        QString block;  // where the loaded line is: "" model space
        _CDXLRULE action;
        Check check;
    };
    // Results start from the freshly loaded line. The linetype scale is 1, so multiplying by 2
    // gives 2, adding 2 gives 3, and a product of -3 is refused. A text height of 0 is ignored,
    // yet a negative object height becomes 0 and counts as a change. Colours 257, 258 and 259 mean
    // like layer, like insert and on layer; lineweights -3, -5 and -4 do the same. Without an
    // insert, 258 and -5 stay as they are. In "[color][Farbe]" one form is replaced and the other
    // remains as text.
    const Case cases[] = {
        {"ltscale multiply", "", Term(f, setLtFactor, OpMultiply, {}, 0, 2), [](auto& s) { return s.m_dLtScale == 2.0; }},
        {"ltscale add", "", Term(f, setLtFactor, OpAdd, {}, 0, 2), [](auto& s) { return s.m_dLtScale == 3.0; }},
        {"ltscale negative", "", Term(f, setLtFactor, OpMultiply, {}, 0, -3), [](auto& s) { return s.m_dLtScale == 1.0; }},
        {"text height 0", "", Term(f, setTextHight, OpEqual, {}, 0, 0),
         [](auto& s) { return !s.m_Text.m_bHeightChanged && s.m_Text.m_dHeight == 1.0; }},
        {"object height negative", "", Term(f, setObjectHight, OpEqual, {}, 0, -5),
         [](auto& s) { return s.m_dHeight == 0.0 && s.m_bHeightChanged; }},
        {"colour like insert in model space", "", Term(f, setColor, OpEqual, {}, 258),
         [](auto& s) { return s.m_iColor == 258; }},
        {"colour like insert in a block", "DOOR", Term(f, setColor, OpEqual, {}, 258),
         [](auto& s) { return s.m_iColor == 3; }},
        {"colour like layer", "", Term(f, setColor, OpEqual, {}, 257), [](auto& s) { return s.m_iColor == 1; }},
        {"colour on layer of a by-layer entity", "", Term(f, setColor, OpEqual, {}, 259),
         [](auto& s) { return s.m_iColor == 7 && s.m_bColorOnLayer && s.m_iColorForLayer == 7; }},
        {"lineweight like layer", "", Term(f, setWeight, OpEqual, {}, -3), [](auto& s) { return s.m_iLineweight == 9; }},
        {"lineweight on layer", "", Term(f, setWeight, OpEqual, {}, -4),
         [](auto& s) { return s.m_bLineweightOnLayer && s.m_iLineweightForLayer == 0; }},
        {"lineweight like insert in model space", "", Term(f, setWeight, OpEqual, {}, -5),
         [](auto& s) { return s.m_iLineweight == -5; }},
        {"linetype like layer", "", Term(f, setLineType, OpEqual, "WIELAYER"),
         [](auto& s) { return s.m_strLinetype == "DASHED"; }},
        {"linetype on layer", "", Term(f, setLineType, OpEqual, "onlayer"),
         [](auto& s) { return s.m_bLinetypeOnLayer && s.m_strLinetype == "CONTINUOUS"; }},
        {"layer from colour and linetype", "", Term(f, setLayerName, OpEqual, "[Farbe]-[LIN]"),
         [](auto& s) { return s.m_strLayer == "1-DASHED"; }},
        {"only the first colour form", "", Term(f, setLayerName, OpEqual, "[color][Farbe]"),
         [](auto& s) { return s.m_strLayer == "[color]1"; }},
        {"layer wieinsert in model space", "", Term(f, setLayerName, OpEqual, "wieinsert"),
         [](auto& s) { return s.m_strLayer == "wieinsert"; }},
        {"layer wieinsert in a block", "DOOR", Term(f, setLayerName, OpEqual, "wieinsert"),
         [](auto& s) { return s.m_strLayer == "DOORS"; }},
        {"layer starting with a star", "", Term(f, setLayerName, OpEqual, "*X"),
         [](auto& s) { return s.m_strLayer == "WALL-2" && !s.m_bLayerChanged; }},
        {"empty layer name", "", Term(f, setLayerName, OpEqual, ""),
         [](auto& s) { return s.m_strLayer == "WALL-2" && !s.m_bLayerChanged; }},
        {"style without blanks", "", Term(f, setTextStyle, OpEqual, "Mein Stil"),
         [](auto& s) { return s.m_Text.m_strStyle == "MeinStil"; }},
        {"block path", "", Term(f, setBlockInsert, OpEqual, "C:\\Blocks\\door.dwg"),
         [](auto& s) { return s.m_bBlockReplaced && s.m_strInsertedBlock == "C:\\Blocks\\door.dwg"; }},
        {"block of the drawing", "", Term(f, setBlockInsert, OpEqual, "door"),
         [](auto& s) { return s.m_bBlockReplaced; }},
        {"unknown block", "", Term(f, setBlockInsert, OpEqual, "window"), [](auto& s) { return !s.m_bBlockReplaced; }},
        {"purge", "", Term(f, setPurge, OpEqual, {}, 0, 0, true), [](auto& s) { return s.m_bPurge; }},
        {"lock", "", Term(f, setLock, OpEqual, {}, 0, 0, true), [](auto& s) { return s.m_bLocked && s.m_bLockChanged; }},
        {"z", "", Term(f, setZcoordinate, OpEqual, {}, 0, 4), [](auto& s) { return s.m_dZMax == 4 && s.m_dZMin == 4; }},
    };
    for (const Case& c : cases) {
        // Each action needs a fresh load, since it writes to the shared filter and the checks
        // compare absolute values.
        fx.Load(c.block, 0);
        f.ApplyAction(c.action);
        EXPECT_TRUE(c.check(f)) << c.what;
    }

    // The text-height factor scales compared and set heights.
    fx.Load("", 1);
    f.m_bTextHeightFactor = true;
    f.m_dTextHeightFactor = 0.5;
    // The factor applies to the rule's number, not the drawing's: 2.5 times 0.5 is 1.25, the
    // height of the loaded text.
    EXPECT_TRUE(f.TestEntityTerm(Term(f, isTextHight, OpEqual, {}, 0, 2.5)));
    // Setting works the same way, so a typed 5 is stored as 2.5.
    f.ApplyAction(Term(f, setTextHight, OpEqual, {}, 0, 5));
    EXPECT_EQ(f.m_Text.m_dHeight, 2.5);
}
