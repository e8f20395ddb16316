// The rule step: object statistics, the rule loop with its progress and user break, the locks,
// the reference-text factor, and the text table at the end.
#include "rules/rule_step.h"

#include "job/job.h"
#include "rules/text_table.h"
#include "job/message_pump.h"
#include "job/step_progress.h"
#include "kit/database.h"
#include "kit/entities.h"
#include "kit/symboltables.h"
#include "platform/paths.h"
#include "rules/rule_application.h"
#include "rules/text_table_application.h"

#include <vector>

namespace {

// Returns null for an erased record or one that is not a block record, so callers skip it with a
// single test. The index is not checked: callers keep it below the size of the record list.
kit::BlockTableRecord* RecordAt(const kit::Database& db, size_t i)
{
    auto* record = kit::cast<kit::BlockTableRecord>(db.blockTable()->records()[i]);
    return record && !record->isErased() ? record : nullptr;
}

// Entities of lockable kinds that the drawing had invisible before the rules ran. The lock of
// the rules is an entity's invisibility, so they are made visible for the run (they would count
// as locked) and invisible again at its end: they are never erased.
using HiddenEntities = std::vector<kit::Entity*>;

// Counts the entities of all block records. Mode 0 only counts; mode 1 also makes invisible
// entities of lockable kinds visible (with their vertices, attributes and sequence end); mode 2
// does the same and notes the top-level entities it made visible in hidden.
int CountRuleEntities(kit::Database& db, int mode, HiddenEntities* hidden = nullptr)
{
    int count = 0;
    const size_t records = db.blockTable()->records().size();
    for (size_t r = 0; r < records; ++r) {
        const kit::BlockTableRecord* record = RecordAt(db, r);
        if (!record)
            continue;
        for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step()) {
            // Counted before the mode is looked at, so every mode returns the same number: two
            // records with 5 and 7 entities give 12 in mode 0 as in mode 2.
            ++count;
            if (mode == 0)
                continue;
            kit::Entity* e = it.entity();
            if (!CdxlRuleApplication::IsLockableEntity(e))
                continue;
            if (!e->isVisible()) {
                e->setVisible(true, true);
                // Only mode 2 keeps a note. Mode 1 runs when the locks are released, where an
                // invisible entity may be one that a rule locked and that must stay visible
                // afterwards.
                if (mode == 2 && hidden)
                    hidden->push_back(e);
            }
            // Tested outside the visibility branch, because a reference that is visible itself can
            // still carry invisible attributes or an invisible sequence end.
            if (e->isKindOf<kit::BlockReference>()) {
                if (kit::Entity* end = e->sequenceEnd(); end && !end->isVisible())
                    end->setVisible(true);
                for (kit::Entity* sub : e->subEntities())
                    if (!sub->isVisible())
                        sub->setVisible(true);
            }
        }
    }
    return count;
}

void HideAgain(const HiddenEntities& hidden)
{
    // An entity erased since it was noted is left alone. The pointer is still read for that test,
    // so the noted objects have to stay in memory until the run is over.
    for (kit::Entity* e : hidden)
        if (!e->isErased())
            e->setVisible(false, true);
}

// Applies the rule to an entity (its sequence end and attributes as well for a block reference).
void ApplyRuleToEntityAndParts(CdxlRuleApplication& app, const RULE_INFO& rule, kit::Entity* e,
                               const QString& owner)
{
    CdxlConversionFilter& f = app.filter();
    // The filter is shared state: the entity is loaded into it first, then the rule is tested
    // against it, and the actions follow only if the entity was accepted and the rule applied.
    // Each part below repeats this sequence, since preparing one replaces what the filter held for
    // the one before.
    app.PrepareEntity(e, owner);
    if (f.m_bAccepted && f.ApplyRuleToEntity(rule))
        app.ApplyEntityActions(e);
    auto* ref = kit::cast<kit::BlockReference>(e);
    if (!ref)
        return;
    // The parts are tested with the name of the referenced block as owner, not with the record
    // that holds the reference. For a reference to DOOR placed in *MODEL_SPACE, the reference is
    // prepared with *MODEL_SPACE and its attributes with DOOR.
    const QString block = ref->blockName();
    if (kit::Entity* end = ref->sequenceEnd()) {
        app.PrepareEntity(end, block);
        if (f.m_bAccepted && f.ApplyRuleToEntity(rule))
            app.ApplyEntityActions(end);
    }
    // The actions on the reference or its sequence end can leave the layer rows out of date, so
    // they are renewed here, before the attributes are tested against them.
    if (app.layerRowsStale())
        app.RefreshLayerList();
    for (kit::Attribute* a : ref->attributes()) {
        if (a->isErased())
            continue;
        app.PrepareEntity(a, block);
        if (f.m_bAccepted && f.ApplyRuleToEntity(rule))
            app.ApplyEntityActions(a);
    }
}

}  // namespace

// Fills a local set of counters in one pass over the block records and assigns it to the job at
// the end, so a second call replaces the earlier figures instead of adding to them. The entities
// of a block count once for its definition, however often it is inserted: a block of 4 entities
// with 10 references adds 4 plus the 10 references.
void CountDrawingObjects(ZelTheigaConversion& job, const kit::Database& db)
{
    JobObjectStatistics s;
    bool modelSpaceReached = false;
    for (const kit::SymbolTableRecord* r : db.blockTable()->records()) {
        const auto* record = kit::cast<kit::BlockTableRecord>(r);
        if (!record || record->isErased())
            continue;
        const QString name = record->name();
        // Names with a leading asterisk belong to the layout spaces and to anonymous blocks, so
        // they count as block records but not as named ones.
        if (!name.startsWith(u'*'))
            ++s.namedBlockRecords;
        if (name.compare(u"*MODEL_SPACE", Qt::CaseInsensitive) == 0)
            modelSpaceReached = true;
        ++s.blockRecords;
        for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step()) {
            const kit::Entity* e = it.entity();
            if (modelSpaceReached)
                ++s.modelSpaceEntities;
            ++s.allEntities;
            // The first matching kind wins, so an entity enters one of these counters at most.
            // Attribute definitions are asked for before texts, which keeps them out of the text
            // counter even if they also pass as texts.
            if (e->isKindOf<kit::AttributeDefinition>())
                ++s.attributeDefinitions;
            else if (e->isKindOf<kit::Text>())
                ++s.texts;
            else if (e->isKindOf<kit::MText>())
                ++s.mtexts;
            else if (e->isKindOf<kit::ArcAlignedText>())
                ++s.arcAlignedTexts;
            else if (e->isKindOf<kit::Dimension>())
                ++s.dimensions;
        }
    }
    s.attributeDefinitionsCopy = s.attributeDefinitions;
    s.layers = db.layerTable()->count();
    s.linetypes = db.linetypeTable()->count();
    s.textStyles = db.textStyleTable()->count();
    job.m_Statistics = s;
}

// Leaves the filter's factor untouched unless a usable one is found. The caller therefore sets it
// to 1.0 and switched off beforehand, and that state holds after each early return.
void ComputeReferenceTextFactor(ZelTheigaConversion& job, kit::Database& db)
{
    if (!job.m_bTGK31_9)
        return;
    CdxlConversionFilter& f = job.m_Filter;
    job.SetStepText(job.FixedText(u"Umwandlung der Texteigenschaften", u"Conversion of text properties"));
    const QString reference = job.m_strTGK31_10.trimmed();
    const double height = job.m_dCL1K31_10;
    if (reference.isEmpty()) {
        // Without a reference text the factor is the reciprocal of the height: 2.5 gives 0.4. The
        // second test turns away negative heights, whose reciprocal is below zero.
        if (height != 0.0 && 1.0 / height > 0.0) {
            f.m_dTextHeightFactor = 1.0 / height;
            f.m_bTextHeightFactor = true;
        }
        return;
    }
    const kit::BlockTableRecord* ms = db.modelSpace();
    if (!ms)
        return;
    // The length of the progress comes from the job's statistics, so CountDrawingObjects has to
    // run before this function.
    JobStepProgress progress(job, job.m_Statistics.modelSpaceEntities);
    for (kit::EntityIterator it = ms->newIterator(); !it.done(); it.step()) {
        progress.step();
        const auto* text = kit::cast<kit::Text>(it.entity());
        // The reference may be any part of the text, in matching case: "2.5" is also found in
        // "12.50". The test for a zero height protects the division below.
        if (!text || height == 0.0 || !text->textString().contains(reference))
            continue;
        // Cut off, not rounded, to three decimals: a text of height 2.5 against a reference height
        // of 3.0 gives 0.8333, then 833, then 0.833. A ratio below 0.001 becomes 0 and is refused
        // by the next test. The loop goes on after a hit, so the last matching text decides.
        const double factor = double(qint64(text->height() / height * 1000.0)) / 1000.0;
        if (factor > 0.0) {
            f.m_dTextHeightFactor = factor;
            f.m_bTextHeightFactor = true;
        }
    }
    job.view().setProgressPos(100);
}

// Reads the option file, prepares the lists, then runs the rules one after the other, each on the
// state its predecessors left. Exceptions from inside the try block do not reach the caller; the
// result is in the job's two flags, which are cleared first so that an earlier run cannot show
// through.
int ConvertPropertiesByRules(ZelTheigaConversion& job, kit::Database& db)
{
    job.m_bFailed = false;
    job.m_bUserBreak = false;
    job.SetStepText(QString());
    CdxlConversionFilter& f = job.m_Filter;
    f.m_bTextHeightFactor = false;
    f.m_arrUnknownBlocks.clear();
    f.m_dTextHeightFactor = 1.0;
    CdxlRuleApplication app(f, db);
    bool anyLock = false;
    // Declared outside the try block because the entities noted here also have to be hidden again
    // after an exception.
    HiddenEntities hidden;
    try {
        f.ReadOptionFile(job.m_strOptionFile);
        job.m_TextTable.ReadOptionFile(job.m_strOptionFile);
        // Written after the option file has been read, since the report comes from the same filter
        // that took in the rules.
        f.WriteLayerConversionReport(platform::withTrailingSeparator(job.m_strWorkFolder) +
                                     QStringLiteral("Layer-Conversion-report.txt"));
        app.RefreshLinetypeList();
        app.RefreshTextStyleList();
        app.CollectBlockReferences();
        // A failed collection does not stop the run: the rules are still applied, and the flag
        // leads to the failure text at the end.
        if (app.collectFailed())
            job.m_bFailed = true;
        ComputeReferenceTextFactor(job, db);

        long long counted = 0;
        for (const RULE_INFO& rule : std::as_const(f.m_arrRules)) {
            if (rule.m_arrIf.isEmpty())
                continue;
            // Every rule is asked before the first one runs, because entities invisible from the
            // start have to be made visible before any rule can set a lock. Afterwards the two
            // could not be told apart.
            if (f.NoteLockTerms(rule))
                anyLock = true;
            // Rules on the layer table visit layers, not entities, so they stay out of the product
            // below.
            if (!f.IsLayerTableRule(rule))
                ++counted;
        }
        const long long entities = CountRuleEntities(db, anyLock ? 2 : 0, &hidden);
        // Rules times entities: 3 counted rules over 200 entities give 600 steps. The product is
        // formed in long long because 500 rules over 5,000,000 entities already exceed the range
        // of int.
        JobStepProgress progress(job, counted * entities);

        for (qsizetype i = 0; i < f.m_arrRules.size(); ++i) {
            // A copy: a rule can append rules to the list while it runs.
            const RULE_INFO rule = f.m_arrRules.at(i);
            f.NotePolyWidthTerm(rule);
            f.NoteLockTerms(rule);
            if (rule.m_arrIf.isEmpty())
                continue;
            app.RefreshUsage();
            // Renewed for every rule, so that a rule is tested against the layers as the rules
            // before it left them.
            app.RefreshLayerList();
            job.SetStepText(job.FixedText(u"Umwandlung der Datenstruktur mit Hilfe der Regel %1 von %2",
                                          u"Conversion pf properties %1 of %2")
                                .arg(i + 1)
                                .arg(f.m_arrRules.size()));
            // The kinds of rule are tried in this order and the first match decides. A rule that
            // fits none of the three tests is applied to the entities.
            if (f.IsNewLayerRule(rule)) {
                f.Reset();
                f.ApplyNewLayerRule(rule);
                app.CreateNewRuleLayer();
                app.RefreshLayerList();
            } else if (f.IsLayerTableRule(rule)) {
                job.SetStepText(job.FixedText(u"Umwandlung der Layerdefinitionen", u"Conversion of layer table record"));
                const auto& records = db.layerTable()->records();
                const size_t count = records.size();
                for (size_t r = 0; r < count; ++r) {
                    // The list is fetched again in each round and only its starting length is
                    // kept. Records added meanwhile are not visited, and no reference into a list
                    // that has grown is used.
                    auto* layer = kit::cast<kit::LayerTableRecord>(db.layerTable()->records()[r]);
                    if (!layer || layer->isErased())
                        continue;
                    progress.step();
                    // Each record starts from a clean state: no change of an earlier record
                    // or rule is carried out on it.
                    f.Reset();
                    app.PrepareLayerRecord(layer);
                    if (f.ApplyRuleToLayer(rule))
                        app.ApplyLayerActions(layer);
                }
                // Name changes are carried out after the loop over the records, not within it. The
                // layer list needs no refresh here, as the next rule begins with one.
                app.ApplyNameChanges();
            } else if (f.IsTextStyleTableRule(rule)) {
                job.SetStepText(
                    job.FixedText(u"Umwandlung der Textstildefinitionen", u"Conversion of text stale table record"));
                const size_t count = db.textStyleTable()->records().size();
                for (size_t r = 0; r < count; ++r) {
                    auto* style = kit::cast<kit::TextStyleTableRecord>(db.textStyleTable()->records()[r]);
                    if (!style || style->isErased())
                        continue;
                    progress.step();
                    f.Reset();
                    app.PrepareTextStyleRecord(style);
                    if (f.ApplyRuleToTextStyle(rule))
                        app.ApplyTextStyleActions(style);
                }
                app.ApplyNameChanges();
                // Unlike the layer list, the text style list is not renewed at the start of each
                // rule, so it has to be brought up to date here after styles were changed or
                // renamed.
                app.RefreshTextStyleList();
            } else {
                app.RefreshLayerList();
                job.SetStepText(
                    job.FixedText(u"Umwandlung der zeichnerischen Elemente", u"Conversion of entity properties"));
                const size_t records = db.blockTable()->records().size();
                for (size_t r = 0; r < records; ++r) {
                    kit::BlockTableRecord* record = RecordAt(db, r);
                    if (!record)
                        continue;
                    const QString owner = record->name();
                    // Entities a rule appends (replacement references) are not tested by it.
                    const size_t count = record->entities().size();
                    for (size_t e = 0; e < count; ++e) {
                        kit::Entity* entity = record->entities()[e];
                        if (entity->isErased())
                            continue;
                        progress.step();
                        ApplyRuleToEntityAndParts(app, rule, entity, owner);
                    }
                }
            }
        }
        job.SetStepText(
            job.FixedText(u"Umwandlung der Eigenschaften angeschloßen", u"Conversion of properties are ready"));
        // Rules that name a block or text style the drawing lacks change nothing there; the
        // user learns which (the run goes on).
        QStringList missing = app.missingNames();
        for (const QString& block : std::as_const(f.m_arrUnknownBlocks))
            missing.append(QStringLiteral("block \"%1\"").arg(block));
        if (!missing.isEmpty() && !job.m_bSilent)
            job.ShowJobMessage(job.FixedText(u"Die Regeln nennen, was die Zeichnung nicht hat; diese Änderungen entfallen: ",
                                             u"The rules name what the drawing lacks; these changes are left out: ")
                               + missing.join(QStringLiteral(", ")));
        // Without lock terms the count ran in mode 0 and changed no visibility, so there is
        // nothing to release.
        if (anyLock) {
            // The order matters: this call makes all lockable entities visible, including those
            // invisible before the run, and HideAgain then restores just those. The other way
            // round they would end up visible.
            CountRuleEntities(db, 1);
            HideAgain(hidden);
        }
    } catch (const UserBreakProperties&) {
        // The user-break flag stays set; the failure flag stays clear.
    } catch (...) {
        // A kit error or any other failure ends the loop; the changes made stay.
        job.m_bFailed = true;
    }
    // Also reached without an exception when the collection of block references failed. HideAgain
    // may then run a second time, which sets the same state again.
    if (job.m_bFailed || job.m_bUserBreak) {
        // The entities that were invisible before the run are hidden again; the locks that the
        // rules set stay (the drawing is not saved).
        HideAgain(hidden);
        job.SetStepText(job.m_bUserBreak
                            ? job.FixedText(u"Umwandlung der Eigenschaften wurde durch den Anwender abgebrochen!",
                                            u"Conversion of properties was cancelled by the user!")
                            : job.FixedText(u"Umwandlung der Eigenschaften kann nicht durchgeführt werden!",
                                            u"Conversion of properties cannot be carried out!"));
    } else {
        job.SetStepText(job.FixedText(u"Umwandlung der Eignschaften erfolgreich abgeschloßen",
                                      u"Conversion of entity properties was succesfull"));
    }
    return 1;
}

void ZelApplyRuleTables(ZelTheigaConversion& job, kit::Database& db)
{
    // The order is fixed by the data: the statistics supply the progress length for the reference
    // text search, and the text table is read from the option file inside
    // ConvertPropertiesByRules, so it can be applied only after that call.
    CountDrawingObjects(job, db);
    ConvertPropertiesByRules(job, db);
    ApplyTextTableToDrawing(job.m_TextTable, db);
}
