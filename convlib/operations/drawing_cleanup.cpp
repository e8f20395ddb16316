/*
 * Erases or replaces entities of an opened drawing in three independent steps, which return at
 * once when their switches in the job are off. The text and the explode step walk the live block
 * records through one shared helper, while the junk step looks at model space alone. Entities are
 * erased during the walk, but the pieces of exploded references are held back and appended when
 * the walk of their record is over.
 */
#include "operations/drawing_cleanup.h"

#include "job/job.h"
#include "kit/database.h"
#include "kit/ops/explode.h"
#include "kit/ops/extents.h"
#include "operations/operation_progress.h"

#include <cmath>
#include <vector>

namespace {

// The live block records of the drawing in table order.
template <class Visit>
void forEachBlockRecord(kit::Database& db, Visit visit)
{
    // Records appended while walking are not visited.
    const std::vector<kit::SymbolTableRecord*> records = db.blockTable()->records();
    for (kit::SymbolTableRecord* r : records)
        if (auto* record = kit::cast<kit::BlockTableRecord>(r); record && !record->isErased())
            visit(record);
}

// Whether the text of a TEXT or MTEXT counts as empty: underscores read as blanks, white
// space trimmed.
bool isEmptyText(QString text)
{
    // The text is taken by value because replace changes it. "_ _" becomes three blanks, which
    // trim to nothing, so it counts as empty.
    return text.replace(u'_', u' ').trimmed().isEmpty();
}

// Whether a special-text switch erases the text with this content and style.
bool isSpecialText(const ZelTheigaConversion& job, const QString& content, kit::ObjectId styleId, const QString& styleName)
{
    // The switches add up: one matching criterion is enough to erase the text, and a criterion
    // whose switch is off is not looked at.
    if (job.m_bTGK51_1 && isEmptyText(content))
        return true;
    if (job.m_bTGK51_2 && styleName.compare(job.m_strCL1K51_1, Qt::CaseInsensitive) == 0)
        return true;
    if (job.m_bTGK51_3) {
        // A text whose style cannot be resolved takes part with an empty font name instead of
        // being dereferenced.
        const auto* style = styleId.as<kit::TextStyleTableRecord>();
        const QString font = style ? style->fileName() : QString();
        if (font.compare(job.m_strCL1K51_2, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

}  // namespace

void ZelDeleteSpecialTexts(ZelTheigaConversion& job, kit::Database& db)
{
    if (!job.m_bTGK51_1 && !job.m_bTGK51_2 && !job.m_bTGK51_3)
        return;
    job.SetStepText(job.FixedText(u"Entfernen von speziellen Textarten", u"Delete of special texts"));
    OperationProgress progress(job, job.m_Statistics.allEntities);
    forEachBlockRecord(db, [&](kit::BlockTableRecord* record) {
        for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step()) {
            // The break test runs only when the progress reports a step. A break leaves the walk
            // from here, and texts erased up to then are not restored by this function.
            if (progress.step())
                job.UserBreakTest();
            kit::Entity* e = it.entity();
            if (auto* text = kit::cast<kit::Text>(e)) {
                if (isSpecialText(job, text->textString(), text->textStyleId(), text->styleName()))
                    text->erase();
            } else if (auto* mtext = kit::cast<kit::MText>(e)) {
                if (isSpecialText(job, mtext->contents(), mtext->textStyleId(), mtext->styleName()))
                    mtext->erase();
            }
        }
    });
    progress.finish();
}

void ZelRemoveJunkObjects(ZelTheigaConversion& job, kit::Database& db)
{
    if (!job.m_bTGK54)
        return;
    if (job.IsGerman())
        job.SetStepText(QStringLiteral("Entfernung von Schrottelementen"));
    else
        job.SetStepText(QStringLiteral("Removal of junk objects"));
    kit::BlockTableRecord* model = db.modelSpace();
    if (!model)
        return;
    // xue and yue serve as the low limits of the field, xro and yro as the high ones.
    const double xue = job.m_dEBK54_XUE, yue = job.m_dEBK54_YUE;
    const double xro = job.m_dEBK54_XRO, yro = job.m_dEBK54_YRO;
    OperationProgress progress(job, job.m_Statistics.modelSpaceEntities);
    kit::ExtentsCalculator calculator;  // one text measurer for the whole walk
    for (kit::EntityIterator it = model->newIterator(); !it.done(); it.step()) {
        progress.step();
        kit::Entity* e = it.entity();
        // Without the reset the extents would grow over the entities walked so far, and later ones
        // would be judged by the sum.
        calculator.reset();
        calculator.addEntity(e);
        const kit::Extents3d& ext = calculator.extents();
        if (!ext.isValid())
            continue;  // no extents: the entity stays
        const double minX = ext.minPoint.x, minY = ext.minPoint.y;
        const double maxX = ext.maxPoint.x, maxY = ext.maxPoint.y;
        // The comparisons are strict, so an entity touching the border stays, as does one that
        // crosses it on some sides only. With a field from 0 to 100 in x and y, x from 101 to 110
        // is erased as right of it and x from 90 to 110 stays. An entity from -5 to 105 in both
        // directions is erased as reaching around the field.
        const bool left = xue > minX && xue > maxX;
        const bool right = minX > xro && maxX > xro;
        const bool below = yue > minY && yue > maxY;
        const bool above = minY > yro && maxY > yro;
        const bool around = xue > minX && maxX > xro && yue > minY && maxY > yro;
        if (left || right || below || above || around)
            e->erase();
    }
    progress.finish();
}

void ZelExplodeBlockReferences(ZelTheigaConversion& job, kit::Database& db)
{
    if (!job.m_bTGK53_11 && !job.m_bTGK53_12)
        return;
    // Both buffers are reused: parts is emptied per reference, added per block record, since its
    // content belongs to the record being walked.
    std::vector<kit::Entity*> parts;
    std::vector<kit::Entity*> added;
    forEachBlockRecord(db, [&](kit::BlockTableRecord* record) {
        if (record->isFromExternalReference())
            return;
        added.clear();
        for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step()) {
            auto* ref = kit::cast<kit::BlockReference>(it.entity());
            if (!ref || !ref->isVisible())
                continue;
            const kit::Point3d s = ref->scaleFactors();
            // Signs are ignored here, so scales 1 and -1 are not distorted but do count as
            // mirrored below; 2 and 1 are distorted.
            const bool distorted = job.m_bTGK53_11 && std::fabs(s.x) != std::fabs(s.y);
            const bool mirrored = job.m_bTGK53_12 && (s.x < 0 || s.y < 0 || s.z < 0);
            if (!distorted && !mirrored)
                continue;
            parts.clear();
            kit::explode(ref, parts);
            // A reference that yields no parts is kept, as erasing it would lose it without a
            // replacement.
            if (parts.empty())
                continue;
            // Parts that inherit from their block lose that source once they stand alone, so the
            // reference's own values are written into them.
            const kit::Color color = ref->color();
            const QString linetype = ref->linetype();
            const QString layer = ref->layer();
            for (kit::Entity* part : parts) {
                // An attribute definition would show up as a text of its own outside a block, so
                // it is dropped.
                if (part->isKindOf<kit::AttributeDefinition>()) {
                    part->erase();
                    continue;
                }
                if (part->color().isByBlock())
                    part->setColor(color, true);
                // The by-block linetype is recognised by its English and its German name, in any
                // case.
                const QString partLinetype = part->linetype().toUpper();
                if (partLinetype == u"BYBLOCK" || partLinetype == u"VONBLOCK")
                    part->setLinetype(linetype, true);
                // Entities on layer "0" of a block appear on the layer of the reference, and this
                // keeps them there.
                if (part->layer() == u"0")
                    part->setLayer(layer, true);
                added.push_back(part);
            }
            ref->erase();
        }
        // The parts are appended after the walk, so they are not looked at again.
        for (kit::Entity* part : added)
            record->appendEntity(part);
    });
}
