// Rule application on small drawings built with the kit: the rows and the object preparation,
// the layer and text-style actions, and the entity actions.
#include <gtest/gtest.h>

#include "rules/rule_application.h"

#include "kit/ops/blocks.h"
#include "kit/ops/xref.h"
#include "kit/symboltables.h"
#include "platform/textfile.h"
#include "ops_fixture.h"
#include "test_env.h"

#include <memory>

namespace {

// One condition or action of a rule in short form. The braces in the tests follow the order of the
// fields, so {setPurge, OpEqual, {}, 0, 0, true} skips text, i and n to reach the switch s.
// Inserting a field in the middle would silently shift those values.
struct TermSpec {
    int command;
    int op = OpEqual;
    QString text = {};
    int i = 0;
    double n = 0.0;
    bool s = false;
};

// Builds a rule from its conditions and its actions. MakeTerm supplies the term for the command,
// then all four value fields are filled whether the command uses them or not, so a test only names
// the one that counts.
RULE_INFO Rule(const CdxlFilter& f, std::initializer_list<TermSpec> ifs, std::initializer_list<TermSpec> thens)
{
    RULE_INFO rule;
    // Both lists run through one loop. The pair holds a pointer to the list, because appending to
    // a copy would leave the rule empty.
    for (auto [list, specs] : {std::pair{&rule.m_arrIf, ifs}, std::pair{&rule.m_arrThen, thens}})
        for (const TermSpec& spec : specs) {
            _CDXLRULE t = f.MakeTerm(spec.command, spec.op);
            t.m_strValue = spec.text;
            t.m_iValue = spec.i;
            t.m_dValue = spec.n;
            t.m_bValue = spec.s;
            // The entity kind of an isA condition is kept in a field of its own, so i has to go
            // there as well.
            if (spec.command == isA)
                t.m_iKind = spec.i;
            list->append(t);
        }
    return rule;
}

// A drawing with the filter and the rule application working on it. The order of the members
// matters: app is built from f and *db, so both have to be declared before it.
struct Drawing {
    std::unique_ptr<kit::Database> db = opsfix::emptyDrawing();
    CdxlConversionFilter f;
    CdxlRuleApplication app{f, *db};

    kit::BlockTableRecord* ms() const { return db->modelSpace(); }
    // Gives null when the table has no such name, which the tests use to check that a layer was
    // renamed or purged.
    kit::LayerTableRecord* layer(const QString& name) const
    {
        return db->layerTable()->getAt(name).as<kit::LayerTableRecord>();
    }
    kit::TextStyleTableRecord* style(const QString& name) const
    {
        return db->textStyleTable()->getAt(name).as<kit::TextStyleTableRecord>();
    }
    // Prepares the record and applies the rule to it as a layer-table rule pass does.
    bool ApplyToLayer(const RULE_INFO& rule, kit::LayerTableRecord* record)
    {
        // Reset clears what the last object left in the filter, PrepareLayerRecord fills in this
        // one, and only then can the conditions be tested. A result of false means that no action
        // ran and the record is unchanged.
        f.Reset();
        app.PrepareLayerRecord(record);
        if (!f.ApplyRuleToLayer(rule))
            return false;
        app.ApplyLayerActions(record);
        return true;
    }
    // The same three steps as for a layer, with the text-style calls: clear, prepare, then match
    // and act.
    bool ApplyToStyle(const RULE_INFO& rule, kit::TextStyleTableRecord* record)
    {
        f.Reset();
        app.PrepareTextStyleRecord(record);
        if (!f.ApplyRuleToTextStyle(rule))
            return false;
        app.ApplyTextStyleActions(record);
        return true;
    }
    // Prepares the entity and applies the rule to it as an entity rule pass does.
    bool ApplyToEntity(const RULE_INFO& rule, kit::Entity* e, const QString& owner = QStringLiteral("*Model_Space"))
    {
        // Both notes have to come before PrepareEntity, because polyline widths are gathered only
        // while the width switch is on.
        f.NotePolyWidthTerm(rule);
        f.NoteLockTerms(rule);
        // Layers and references are collected anew for each call, so a rule sees what earlier
        // rules of the same test created, renamed or replaced.
        app.RefreshLayerList();
        app.CollectBlockReferences();
        app.PrepareEntity(e, owner);
        // A kind that the preparation does not accept, such as a multileader, never reaches the
        // conditions.
        if (!f.m_bAccepted || !f.ApplyRuleToEntity(rule))
            return false;
        app.ApplyEntityActions(e);
        return true;
    }
};

}  // namespace

TEST(CdxlRulePreparation, KindCodesOfEntities)
{
    Drawing d;
    kit::Database* db = d.db.get();
    kit::BlockTableRecord* door = kit::createBlockRecord(db, QStringLiteral("DOOR"));
    opsfix::addLine(door, {0, 0, 0}, {1, 0, 0});
    // The overlay makes "Site" a block that stands for another drawing, so a reference to it gets
    // a different kind from a reference to DOOR.
    kit::attachOverlay(db, QStringLiteral("Site"), QStringLiteral("/plans/site.dwg"));

    auto* ref = opsfix::addInsert(d.ms(), QStringLiteral("DOOR"), {});
    auto* attribute = kit::newEntity<kit::Attribute>(db);
    attribute->setTextString(QStringLiteral("A-12"));
    ref->appendAttribute(attribute);
    auto* hatch = kit::newEntity<kit::Hatch>(db);
    hatch->setPattern(QStringLiteral("SOLID"));
    d.ms()->appendEntity(hatch);
    auto* pattern = kit::newEntity<kit::Hatch>(db);
    pattern->setPattern(QStringLiteral("ANSI31"));
    d.ms()->appendEntity(pattern);

    struct Case {
        kit::Entity* entity;
        int kind;
        bool accepted;
    };
    // The kind depends on more than the class: the pattern SOLID separates the two hatches, and
    // the referenced block separates KindXref from KindInsert. A wipeout counts as an image and a
    // table as an insert. The checks after the loop pick entities by position (0 the line, 5 the
    // Site reference, 9 the multileader), so new rows belong at the end.
    const Case cases[] = {
        {opsfix::addLine(d.ms(), {0, 0, 0}, {1, 1, 0}), KindLine, true},
        {attribute, KindText, true},
        {[&] {
             auto* a = kit::newEntity<kit::AttributeDefinition>(db);
             d.ms()->appendEntity(a);
             return a;
         }(),
         KindAttributeDefinition, true},
        {hatch, KindSolidHatch, true},
        {pattern, KindHatch, true},
        {opsfix::addInsert(d.ms(), QStringLiteral("Site"), {}), KindXref, true},
        {ref, KindInsert, true},
        {[&] {
             auto* w = kit::newEntity<kit::Wipeout>(db);
             d.ms()->appendEntity(w);
             return w;
         }(),
         KindImage, true},
        {[&] {
             auto* t = kit::newEntity<kit::Table>(db);
             d.ms()->appendEntity(t);
             return t;
         }(),
         KindInsert, true},
        {[&] {
             auto* m = kit::newEntity<kit::MLeader>(db);
             d.ms()->appendEntity(m);
             return m;
         }(),
         KindNotSupported, false},
    };
    for (const Case& c : cases) {
        d.app.PrepareEntity(c.entity, QStringLiteral("*Model_Space"));
        EXPECT_EQ(d.f.m_iKind, c.kind) << c.entity->dxfName();
        EXPECT_EQ(d.f.m_bAccepted, c.accepted) << c.entity->dxfName();
    }
    // The owner block is whatever name the caller passes in; here it changes from the model space
    // to DOOR for the same attribute.
    d.app.PrepareEntity(attribute, QStringLiteral("DOOR"));
    EXPECT_EQ(d.f.m_Text.m_strText, QStringLiteral("A-12"));
    EXPECT_EQ(d.f.GetOwnerBlockName(), QStringLiteral("DOOR"));
    // For an external reference the inserted name is the path of its drawing, not the block name
    // "Site".
    d.app.PrepareEntity(cases[5].entity, QStringLiteral("*Model_Space"));
    EXPECT_EQ(d.f.GetInsertedBlockName(), QStringLiteral("/plans/site.dwg"));

    // An invisible entity of a lockable kind is locked; a multileader never is.
    cases[0].entity->setVisible(false);
    d.app.PrepareEntity(cases[0].entity, QStringLiteral("*Model_Space"));
    EXPECT_TRUE(d.f.m_bLocked);
    cases[9].entity->setVisible(false);
    d.app.PrepareEntity(cases[9].entity, QStringLiteral("*Model_Space"));
    EXPECT_FALSE(d.f.m_bLocked);
}

TEST(CdxlRulePreparation, PolylineWidthsAreGatheredOnlyWhileTheWidthSwitchIsOn)
{
    Drawing d;
    // The vertices have the start and end widths 0.2 and 0.4, then 0.8 and 0.3, so the largest is
    // a start width and lies on the second vertex.
    auto* pline = opsfix::addPolyline(d.ms(), {{{0, 0}, 0.2, 0.4, 0}, {{1, 0}, 0.8, 0.3, 0}}, false);
    struct Case {
        double constant;
        bool widthSwitch;
        double smallest, largest;
    };
    // With the switch off both limits keep their starting values, the smallest at +kExtreme and
    // the largest at -kExtreme, so no width lies between them.
    const double x = CdxlObjectState::kExtreme;
    // The constant width takes part in the search next to the vertex widths. A constant 0.0 pulls
    // the smallest down to 0.0, while 0.5 lies between 0.2 and 0.8 and changes nothing.
    const Case cases[] = {
        {0.0, true, 0.0, 0.8},
        {0.0, false, x, -x},
        {20000.0, true, 0.0, 0.8},  // a constant width of 10000 or more counts as 0
        {0.5, true, 0.2, 0.8},
    };
    for (const Case& c : cases) {
        pline->setDouble(43, c.constant, "AcDbPolyline");
        // The switch is set by hand here; in a rule pass NotePolyWidthTerm handles it.
        d.f.m_bWidthSwitch = c.widthSwitch;
        d.app.PrepareEntity(pline, QStringLiteral("*Model_Space"));
        EXPECT_TRUE(d.f.m_bHasPolyline);
        EXPECT_EQ(d.f.m_dWidthMin, c.smallest) << c.constant;
        EXPECT_EQ(d.f.m_dWidthMax, c.largest) << c.constant;
    }
}

TEST(CdxlRuleRows, RowsDescribeTheDrawing)
{
    Drawing d;
    kit::Database* db = d.db.get();
    // Clears the linetype name of the layer. Both the row and the prepared record have to report
    // CONTINUOUS for it.
    d.layer(QStringLiteral("Spare"))->setString(6, QString(), "AcDbLayerTableRecord");
    d.layer(QStringLiteral("Walls"))->setColor(kit::Color::fromIndex(3));
    kit::BlockTableRecord* door = kit::createBlockRecord(db, QStringLiteral("DOOR"));
    kit::BlockTableRecord* frame = kit::createBlockRecord(db, QStringLiteral("FRAME"));
    // References to DOOR in a block, in the paper space and in the model space: the model
    // space's gives the row.
    opsfix::addInsert(frame, QStringLiteral("DOOR"), {})->setLayer(QStringLiteral("Spare"));
    opsfix::addInsert(db->paperSpace(), QStringLiteral("DOOR"), {})->setLayer(QStringLiteral("0"));
    opsfix::addInsert(d.ms(), QStringLiteral("DOOR"), {})->setLayer(QStringLiteral("Walls"));
    opsfix::addLine(door, {0, 0, 0}, {1, 0, 0});
    opsfix::addLine(d.ms(), {0, 0, 0}, {1, 0, 0})->setLayer(QStringLiteral("Walls"));

    EXPECT_EQ(d.app.RefreshLayerList(), 3);
    d.app.RefreshLinetypeList();
    EXPECT_EQ(d.app.RefreshTextStyleList(), 2);
    // The result counts blocks, not references: DOOR is referenced three times and gives one row.
    EXPECT_EQ(d.app.CollectBlockReferences(), 1);

    // Row names are looked up without regard to case, as "SPARE" here and "door" below show. The
    // row is used only before the list is refreshed again further down.
    const LAYER_INFO& spare = d.f.FindLayerInfo(QStringLiteral("SPARE"));
    EXPECT_EQ(spare.m_strLinetype, QStringLiteral("CONTINUOUS"));
    EXPECT_TRUE(spare.m_bInUse);  // the reference in FRAME
    EXPECT_TRUE(d.f.FindLayerInfo(QStringLiteral("Walls")).m_bInUse);
    // A layer added later is unknown to the filter until RefreshLayerList runs again. Nothing lies
    // on it, so it is the counterexample to the two layers in use.
    opsfix::addLayer(db, QStringLiteral("Empty"));
    d.app.RefreshLayerList();
    EXPECT_FALSE(d.f.FindLayerInfo(QStringLiteral("Empty")).m_bInUse);
    EXPECT_EQ(d.f.FindLayerInfo(QStringLiteral("Walls")).m_iColor, 3);
    EXPECT_EQ(d.f.FindInsertInfo(QStringLiteral("door")).m_strLayer, QStringLiteral("Walls"));
    // Layout blocks such as the model space are listed next to the ordinary ones.
    EXPECT_TRUE(d.f.HasBlockName(QStringLiteral("FRAME")));
    EXPECT_TRUE(d.f.HasBlockName(QStringLiteral("*Model_Space")));
    EXPECT_EQ(d.f.TextStyleRows().at(0).m_strFont, QStringLiteral("txt"));

    d.f.Reset();
    d.app.PrepareLayerRecord(d.layer(QStringLiteral("Spare")));
    EXPECT_EQ(d.f.GetLinetypeName(), QStringLiteral("CONTINUOUS"));
}

TEST(CdxlLayerActions, CreateRenameRecolourAndPurge)
{
    Drawing d;
    kit::Database* db = d.db.get();
    // "Deleted-Old" and "Deleted1-Old" occupy the first two names that a purge of "Old" would try,
    // which forces it on to "Deleted2-Old".
    for (const char* name : {"X", "Y", "Old", "Deleted-Old", "Deleted1-Old", "Busy"})
        opsfix::addLayer(db, QString::fromLatin1(name));
    auto* onX = opsfix::addLine(d.ms(), {0, 0, 0}, {1, 0, 0});
    onX->setLayer(QStringLiteral("X"));
    opsfix::addLine(d.ms(), {0, 0, 0}, {1, 0, 0})->setLayer(QStringLiteral("Busy"));
    CdxlConversionFilter& f = d.f;

    // A new-layer rule: wildcards in the name become "_".
    RULE_INFO create = Rule(f, {{isLayerName, OpEqual, "[neu]"}},
                            {{setLayerName, OpEqual, "A*B?"}, {setColor, OpEqual, {}, 3}, {setLineType, OpEqual, "MyDash"}});
    // The rule first leaves its values in the filter, and CreateNewRuleLayer then builds the layer
    // from them, so the two calls belong together in this order.
    f.ApplyNewLayerRule(create);
    d.app.CreateNewRuleLayer();
    ASSERT_TRUE(d.layer(QStringLiteral("A_B_")));
    EXPECT_EQ(d.layer(QStringLiteral("A_B_"))->color().colorIndex(), 3);
    // The linetype name is turned to lower case, and a linetype the drawing lacks is created along
    // with the layer.
    EXPECT_EQ(d.layer(QStringLiteral("A_B_"))->linetypeName(), QStringLiteral("mydash"));
    EXPECT_TRUE(db->linetypeTable()->has(QStringLiteral("mydash")));

    // X renamed to Y, which exists: the name stays, the colour changes.
    EXPECT_TRUE(d.ApplyToLayer(Rule(f, {{isLayerTable}, {isLayerName, OpEqual, "X"}},
                                    {{setLayerName, OpEqual, "Y"}, {setColor, OpEqual, {}, 5}}),
                               d.layer(QStringLiteral("X"))));
    // The rule counts as applied although its rename was impossible; one action that cannot run
    // does not stop the others.
    EXPECT_EQ(d.layer(QStringLiteral("X"))->color().colorIndex(), 5);

    // X renamed to Z: the line on X follows once the pass ends.
    d.ApplyToLayer(Rule(f, {{isLayerTable}, {isLayerName, OpEqual, "X"}}, {{setLayerName, OpEqual, "Z"}}),
                   d.layer(QStringLiteral("X")));
    // The table record has its new name at once, but entities refer to layers by name. Until
    // ApplyNameChanges has run, the line would still point to a layer that no longer exists.
    EXPECT_TRUE(d.layer(QStringLiteral("Z")));
    EXPECT_FALSE(d.layer(QStringLiteral("X")));
    d.app.ApplyNameChanges();
    EXPECT_EQ(onX->layer(), QStringLiteral("Z"));

    // Purge: the next free "Deleted" name, then erased; a layer in use is kept as it is.
    const RULE_INFO purge = Rule(f, {{isLayerTable}, {isLayerName, OpEqual, "*"}}, {{setPurge, OpEqual, {}, 0, 0, true}});
    // The pointer is fetched before the purge because the layer can no longer be found under "Old"
    // afterwards. The erased record stays readable, so its new name can be checked.
    kit::LayerTableRecord* old = d.layer(QStringLiteral("Old"));
    d.ApplyToLayer(purge, old);
    EXPECT_TRUE(old->isErased());
    EXPECT_EQ(old->name(), QStringLiteral("Deleted2-Old"));
    kit::LayerTableRecord* busy = d.layer(QStringLiteral("Busy"));
    d.ApplyToLayer(purge, busy);
    EXPECT_FALSE(busy->isErased());
    EXPECT_EQ(busy->name(), QStringLiteral("Busy"));
    // "*" matches this layer too, and none of the lines drawn here lies on it, yet it has to
    // survive.
    d.ApplyToLayer(purge, d.layer(QStringLiteral("0")));
    EXPECT_TRUE(d.layer(QStringLiteral("0")));
}

TEST(CdxlLayerActions, ValuesALayerCannotTakeAreSkipped)
{
    struct Case {
        TermSpec action;
        int color;
        QString linetype;
        int lineweight;
    };
    // Spare starts with colour 7, linetype Continuous and lineweight -3, so a row repeating these
    // shows a skipped action. Colours 0, 256 and 300 are refused and 200 is taken. The German
    // "VONLAYER" is treated like "ByLayer". The weight in a rule is not the stored lineweight: 9
    // ends up as 35.
    const Case cases[] = {
        {{setColor, OpEqual, {}, 0}, 7, "Continuous", -3},
        {{setColor, OpEqual, {}, 256}, 7, "Continuous", -3},
        {{setColor, OpEqual, {}, 300}, 7, "Continuous", -3},
        {{setColor, OpEqual, {}, 200}, 200, "Continuous", -3},
        {{setLineType, OpEqual, "ByLayer"}, 7, "Continuous", -3},
        {{setLineType, OpEqual, "VONLAYER"}, 7, "Continuous", -3},
        {{setLineType, OpEqual, "dashed"}, 7, "DASHED", -3},
        {{setWeight, OpEqual, {}, -1}, 7, "Continuous", -3},
        {{setWeight, OpEqual, {}, -2}, 7, "Continuous", -3},
        {{setWeight, OpEqual, {}, 9}, 7, "Continuous", 35},
    };
    for (const Case& c : cases) {
        // Each case gets its own drawing, so a value taken in one row cannot pass for the default
        // in the next.
        Drawing d;
        kit::LayerTableRecord* spare = d.layer(QStringLiteral("Spare"));
        d.ApplyToLayer(Rule(d.f, {{isLayerTable}, {isLayerName, OpEqual, "Spare"}}, {c.action}), spare);
        EXPECT_EQ(spare->color().colorIndex(), c.color) << c.action.command << " " << c.action.i;
        EXPECT_EQ(spare->linetypeName(), c.linetype) << c.action.command << " " << c.action.text.toStdString();
        EXPECT_EQ(spare->lineWeight(), c.lineweight) << c.action.command << " " << c.action.i;
        // "dashed" has to find the existing DASHED, and a refused name must not leave a new
        // linetype behind, so the count stays the same.
        EXPECT_EQ(d.db->linetypeTable()->count(), 4);
    }
}

TEST(CdxlTextStyleActions, RenameFontsAndPurge)
{
    Drawing d;
    kit::Database* db = d.db.get();
    CdxlConversionFilter& f = d.f;
    auto* text = opsfix::addText(d.ms(), {0, 0, 0}, 2.5, QStringLiteral("Plan"));
    // This text makes STANDARD a style in use, which decides both the rename and the purge at the
    // end.
    text->setStyleName(QStringLiteral("STANDARD"));

    // A TrueType font: the file in lower case and the typeface.
    const RULE_INFO trueType = Rule(f, {{isTextStyleTable}, {isTextStyle, OpEqual, "Unused"}},
                                    {{setTextFont, OpEqual, "Arial.TTF"}});
    d.ApplyToStyle(trueType, d.style(QStringLiteral("Unused")));
    // The file name is stored in lower case and the typeface in upper case. The typeface goes into
    // extended data under the application name ACAD, which therefore has to be registered in the
    // drawing.
    EXPECT_EQ(d.style(QStringLiteral("Unused"))->fileName(), QStringLiteral("arial.ttf"));
    EXPECT_EQ(d.style(QStringLiteral("Unused"))->typeface(), QStringLiteral("ARIAL"));
    EXPECT_TRUE(db->regAppTable()->has(QStringLiteral("ACAD")));

    // TrueType to a shape font: a copy "RV-Unused" with the shape font and one rule, once.
    const qsizetype rules = f.m_arrRules.size();
    const RULE_INFO shape = Rule(f, {{isTextStyleTable}, {isTextStyle, OpEqual, "Unused"}},
                                 {{setTextFont, OpEqual, "romans.shx"}});
    d.ApplyToStyle(shape, d.style(QStringLiteral("Unused")));
    // The second run has to find the copy made by the first; otherwise it would add another style
    // and another rule. The count below allows exactly one new rule for both runs.
    d.ApplyToStyle(shape, d.style(QStringLiteral("Unused")));
    ASSERT_TRUE(d.style(QStringLiteral("RV-Unused")));
    EXPECT_EQ(d.style(QStringLiteral("RV-Unused"))->fileName(), QStringLiteral("romans.shx"));
    EXPECT_TRUE(d.style(QStringLiteral("RV-Unused"))->typeface().isEmpty());
    // The original keeps its TrueType font; only the copy carries the shape font.
    EXPECT_EQ(d.style(QStringLiteral("Unused"))->fileName(), QStringLiteral("arial.ttf"));
    ASSERT_EQ(f.m_arrRules.size(), rules + 1);

    // Shape font to shape font; a rename that the texts follow.
    d.ApplyToStyle(Rule(f, {{isTextStyleTable}, {isTextStyle, OpEqual, "STANDARD"}},
                        {{setTextFont, OpEqual, "ISOCP.shx"}, {setTextStyle, OpEqual, "Norm"}}),
                   d.style(QStringLiteral("STANDARD")));
    // Texts refer to their style by name, so as with layers they follow a rename only after this
    // call.
    d.app.ApplyNameChanges();
    ASSERT_TRUE(d.style(QStringLiteral("Norm")));
    EXPECT_EQ(d.style(QStringLiteral("Norm"))->fileName(), QStringLiteral("isocp.shx"));
    EXPECT_EQ(text->styleName(), QStringLiteral("Norm"));

    // Purge: a style that texts use stays; an unused one goes.
    const RULE_INFO purge = Rule(f, {{isTextStyleTable}}, {{setPurge, OpEqual, {}, 0, 0, true}});
    // The rename has moved the text from STANDARD to Norm. The usage has to be counted again
    // before the purge, because the purge decides by it which style may go.
    d.app.UsageChanged();
    d.app.RefreshUsage();
    d.ApplyToStyle(purge, d.style(QStringLiteral("Norm")));
    d.ApplyToStyle(purge, d.style(QStringLiteral("RV-Unused")));
    EXPECT_TRUE(d.style(QStringLiteral("Norm")));
    EXPECT_FALSE(d.style(QStringLiteral("RV-Unused")));
}

TEST(CdxlTextStyleActions, DefaultFontRowChangesOnlyFontsNoOtherRowNames)
{
    // The GUI's font table: txt.shx becomes romans.shx, every other font arial.ttf.
    Drawing d;
    // Group code 3 holds the font file of a text style. The two styles get different fonts, so
    // that one matches the named row and the other only the row for the rest.
    d.style(QStringLiteral("STANDARD"))->setString(3, QStringLiteral("txt.shx"));
    d.style(QStringLiteral("Unused"))->setString(3, QStringLiteral("simplex.shx"));
    const QString path = testenv::testDir() + QStringLiteral("/fonts.opt");
    // "&" stands in the place of the old font for all fonts without a row of their own.
    ASSERT_TRUE(platform::writeTextLines(path, {"header", "[IDC_LBK73_LISTA]", "txt.shx romans.shx*1", "& arial.ttf*1", "@"}));
    ASSERT_TRUE(d.f.ReadOptionFile(path));
    for (const RULE_INFO& rule : d.f.m_arrRules) {
        // The option file can yield rules for other tables as well; the first condition tells
        // which table a rule is meant for.
        if (rule.m_arrIf.front().m_iCommand != isTextStyleTable)
            continue;
        for (const char* name : {"STANDARD", "Unused"})
            d.ApplyToStyle(rule, d.style(QString::fromLatin1(name)));
    }
    // STANDARD already has romans.shx when the default row is applied to it. That row must not go
    // on to turn the result of the first one into arial.ttf.
    EXPECT_EQ(d.style(QStringLiteral("STANDARD"))->fileName(), QStringLiteral("romans.shx"));
    EXPECT_EQ(d.style(QStringLiteral("Unused"))->fileName(), QStringLiteral("arial.ttf"));
}

TEST(CdxlEntityActions, ColoursLineweightsAndLayers)
{
    struct Case {
        int value;
        int color;
    };
    // Unlike a layer, an entity takes 0 and 256 as they are. 300 and -1 are no usable colours and
    // become 7.
    for (const Case& c : {Case{300, 7}, Case{-1, 7}, Case{0, 0}, Case{256, 256}, Case{4, 4}}) {
        Drawing d;
        auto* line = opsfix::addLine(d.ms(), {0, 0, 0}, {1, 0, 0});
        // Starts at 2, so that a 7 afterwards was set by the rule and not simply left in place.
        line->setColorIndex(2);
        EXPECT_TRUE(d.ApplyToEntity(Rule(d.f, {{isA, OpEqual, {}, KindAll}}, {{setColor, OpEqual, {}, c.value}}), line));
        EXPECT_EQ(line->colorIndex(), c.color) << c.value;
    }

    Drawing d;
    auto* line = opsfix::addLine(d.ms(), {0, 0, 0}, {1, 0, 0});
    // Starts at 50, so that the change to the layer's weight by -1 is visible. For a layer the
    // same -1 is skipped.
    line->setLineWeight(50);
    RULE_INFO rule = Rule(d.f, {{isLayerName, OpEqual, "0"}},
                          {{setWeight, OpEqual, {}, -1}, {setLayerName, OpEqual, "New*"}, {setLineType, OpEqual, "Center"},
                           {setLtFactor, OpEqual, {}, 0, 2.0}});
    EXPECT_TRUE(d.ApplyToEntity(rule, line));
    EXPECT_EQ(line->lineWeight(), kit::ByLayerWeight);
    // The "*" in the new name becomes "_", as in a new-layer rule, and the layer is created when
    // the drawing lacks it.
    EXPECT_EQ(line->layer(), QStringLiteral("New_"));
    EXPECT_TRUE(d.layer(QStringLiteral("New_")));
    EXPECT_EQ(line->linetype(), QStringLiteral("center"));
    EXPECT_EQ(line->linetypeScale(), 2.0);

    // Colour onto the layer: the layer takes the entity's colour.
    auto* red = opsfix::addLine(d.ms(), {0, 0, 0}, {1, 0, 0});
    red->setLayer(QStringLiteral("Walls"));
    red->setColorIndex(1);
    // 259 is no colour for the entity but the order to hand its own colour on: Walls takes index 1
    // from the line.
    EXPECT_TRUE(d.ApplyToEntity(Rule(d.f, {{isLayerName, OpEqual, "Walls"}}, {{setColor, OpEqual, {}, 259}}), red));
    EXPECT_EQ(d.layer(QStringLiteral("Walls"))->color().colorIndex(), 1);
}

TEST(CdxlEntityActions, PurgeLockThicknessTextsAndWidths)
{
    Drawing d;
    kit::Database* db = d.db.get();
    CdxlConversionFilter& f = d.f;

    // Colour first, then the erase; the erased line is not brought back.
    auto* line = opsfix::addLine(d.ms(), {0, 0, 0}, {1, 0, 0});
    d.ApplyToEntity(Rule(f, {{isA, OpEqual, {}, KindLine}}, {{setColor, OpEqual, {}, 3}, {setPurge, OpEqual, {}, 0, 0, true},
                                                            {setObjectHight, OpEqual, {}, 0, 4.0}}),
                    line);
    // All three actions have to leave their mark, even though the purge stands before the
    // thickness in the list. An erased entity stays in memory, so its values can still be read.
    EXPECT_TRUE(line->isErased());
    EXPECT_EQ(line->colorIndex(), 3);
    EXPECT_EQ(line->thickness(), 4.0);

    // A lock makes a hatch invisible.
    auto* hatch = kit::newEntity<kit::Hatch>(db);
    hatch->setPattern(QStringLiteral("SOLID"));
    d.ms()->appendEntity(hatch);
    // The preparation gives this hatch the kind KindSolidHatch, yet a condition on KindHatch has
    // to match it as well. setLock needs no value.
    d.ApplyToEntity(Rule(f, {{isA, OpEqual, {}, KindHatch}}, {{setLock}}), hatch);
    EXPECT_FALSE(hatch->isVisible());

    // Text height on a multiline text is left; on a text it is set.
    auto* mtext = kit::newEntity<kit::MText>(db);
    // Group code 40 holds the text height of a multiline text.
    mtext->setDouble(40, 2.0, "AcDbMText");
    d.ms()->appendEntity(mtext);
    auto* text = opsfix::addText(d.ms(), {0, 0, 0}, 2.0, QStringLiteral("Room"));
    const RULE_INFO height = Rule(f, {{isLayerName, OpEqual, "0"}}, {{setTextHight, OpEqual, {}, 0, 5.0},
                                                                     {setTextString, OpEqual, "Hall"}});
    d.ApplyToEntity(height, mtext);
    d.ApplyToEntity(height, text);
    EXPECT_EQ(mtext->textHeight(), 2.0);
    EXPECT_EQ(text->height(), 5.0);
    EXPECT_EQ(text->textString(), QStringLiteral("Hall"));

    // Widths: a light polyline takes the constant width; a 2D polyline only from a rule that
    // tests isPolyWidth.
    auto* light = opsfix::addPolyline(d.ms(), {{{0, 0}}, {{1, 0}}}, false);
    auto* old = kit::newEntity<kit::Polyline2d>(db);
    // Two vertices are enough to see later that the width reaches the last vertex as well as the
    // polyline's own default.
    for (double x : {0.0, 1.0}) {
        auto* v = db->create<kit::Vertex2d>();
        v->setPosition({x, 0, 0});
        old->appendVertex(v);
    }
    d.ms()->appendEntity(old);
    const RULE_INFO width = Rule(f, {{isLayerName, OpEqual, "0"}}, {{setPolyWidth, OpEqual, {}, 0, 0.5}});
    d.ApplyToEntity(width, light);
    d.ApplyToEntity(width, old);
    EXPECT_EQ(light->constantWidth(), 0.5);
    // The rule without an isPolyWidth condition left this polyline at 0, while the light one took
    // 0.5.
    EXPECT_EQ(old->defaultStartWidth(), 0.0);
    // The condition is true for the current width of 0 and thus filters nothing out. It is there
    // because its presence turns on the width handling for this kind of polyline.
    d.ApplyToEntity(Rule(f, {{isPolyWidth, OpGreaterEqual, {}, 0, 0.0}}, {{setPolyWidth, OpEqual, {}, 0, 0.5}}), old);
    EXPECT_EQ(old->defaultStartWidth(), 0.5);
    EXPECT_EQ(kit::cast<kit::Vertex2d>(old->subEntities().at(1))->endWidth(), 0.5);
}

TEST(CdxlEntityActions, BlockReplacement)
{
    Drawing d;
    kit::Database* db = d.db.get();
    kit::createBlockRecord(db, QStringLiteral("DOOR"));
    kit::createBlockRecord(db, QStringLiteral("WINDOW"));
    kit::BlockTableRecord* site = kit::attachOverlay(db, QStringLiteral("Site"), QStringLiteral("/plans/site.dwg"));
    // Place, scale, rotation, layer and colour all differ from the usual values, so each of them
    // shows whether it was carried over to the new reference.
    auto* door = opsfix::addInsert(d.ms(), QStringLiteral("DOOR"), {5, 6, 0}, {2, 2, 2}, 0.5);
    door->setLayer(QStringLiteral("Walls"));
    door->setColorIndex(4);
    CdxlConversionFilter& f = d.f;

    // A block name that does not exist: no change.
    d.ApplyToEntity(Rule(f, {{isBlockMember, OpEqual, "DOOR"}}, {{setBlockInsert, OpEqual, "GATE"}}), door);
    EXPECT_FALSE(door->isErased());

    // An existing block: a new reference with the old one's place and properties.
    d.ApplyToEntity(Rule(f, {{isBlockMember, OpEqual, "DOOR"}}, {{setBlockInsert, OpEqual, "window"}}), door);
    EXPECT_TRUE(door->isErased());
    // The new reference is appended to the model space and is therefore the last entity. "window"
    // in the rule finds the block WINDOW, so case does not matter here either.
    auto* window = kit::cast<kit::BlockReference>(d.ms()->entities().back());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->blockName(), QStringLiteral("WINDOW"));
    EXPECT_TRUE(opsfix::near(window->position(), {5, 6, 0}));
    EXPECT_TRUE(opsfix::near(window->scaleFactors(), {2, 2, 2}));
    EXPECT_NEAR(window->rotation(), 0.5, 1e-12);
    EXPECT_EQ(window->layer(), QStringLiteral("Walls"));
    EXPECT_EQ(window->colorIndex(), 4);

    // A drawing path: an overlay named by the path's base name, shared by later references; a
    // name taken by another block gets a number.
    const RULE_INFO byPath =
        Rule(f, {{isBlockMember, OpEqual, "WINDOW"}}, {{setBlockInsert, OpEqual, "C:\\Blocks\\Gate 90.dwg"}});
    // A second reference to the same block, to show that the overlay is made once and then shared.
    auto* second = opsfix::addInsert(d.ms(), QStringLiteral("WINDOW"), {});
    d.ApplyToEntity(byPath, window);
    d.ApplyToEntity(byPath, second);
    // "Gate 90.dwg" gives the block name "Gate", not "Gate 90", while the path itself is stored
    // unchanged with its backslashes.
    const auto* xref = db->blockRecord(QStringLiteral("Gate"));
    ASSERT_TRUE(xref);
    EXPECT_TRUE(xref->isFromExternalReference());
    EXPECT_EQ(kit::xrefPath(xref), QStringLiteral("C:\\Blocks\\Gate 90.dwg"));
    // A numbered name here would mean that the second reference had made an overlay of its own.
    EXPECT_FALSE(db->blockRecord(QStringLiteral("Gate-2")));
    EXPECT_EQ(kit::cast<kit::BlockReference>(d.ms()->entities().back())->blockName(), QStringLiteral("Gate"));
    auto* third = opsfix::addInsert(d.ms(), QStringLiteral("WINDOW"), {});
    d.ApplyToEntity(Rule(f, {{isBlockMember, OpEqual, "WINDOW"}}, {{setBlockInsert, OpEqual, "/blocks/door.dwg"}}),
                    third);
    // "door" collides with the ordinary block DOOR despite the different case, so the overlay gets
    // the number 2.
    EXPECT_TRUE(db->blockRecord(QStringLiteral("door-2")));

    // A reference to an external reference: the reference's drawing gets the new path.
    auto* siteRef = opsfix::addInsert(d.ms(), QStringLiteral("Site"), {});
    // The path belongs to the block and not to the single reference, so the reference stays in
    // place and every other reference to Site follows the new path too.
    d.ApplyToEntity(Rule(f, {{isA, OpEqual, {}, KindXref}}, {{setBlockInsert, OpEqual, "/plans/site-2.dwg"}}), siteRef);
    EXPECT_FALSE(siteRef->isErased());
    EXPECT_EQ(kit::xrefPath(site), QStringLiteral("/plans/site-2.dwg"));

    EXPECT_EQ(CdxlRuleApplication::BlockNameOfPath(QStringLiteral("/x/door.dwg")), QStringLiteral("door"));
    // When nothing usable is left of the file name the result is empty, so a caller has to be
    // ready for a path without a block name.
    EXPECT_EQ(CdxlRuleApplication::BlockNameOfPath(QStringLiteral("/x/(1).dwg")), QString());
}
