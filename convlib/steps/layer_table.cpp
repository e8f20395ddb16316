// The layer operation table: each row acts on the objects of the drawing (move, erase) and then
// on the old layer's record (rename, switch, delete).
#include "steps/layer_table.h"

#include "job/job.h"
#include "kit/database.h"
#include "kit/error.h"
#include "kit/ops/usage.h"
#include "steps/drawing_helpers.h"
#include "steps/entity_steps.h"

namespace {

// Reads an 11-character state text into a LayerState and carries out each row of the job's table
// in two passes. The first walks the block table and moves or erases entities, the second renames,
// switches or deletes the old layer's record. The order matters, because the first pass recognises
// the old layer's entities by a record that the second may remove. Rows share one drawing, so a
// later row meets the layers as earlier rows left them.
constexpr int kStateLength = 11;

int tristate(QChar c)
{
    return c == u'+' ? LayerState::Plus : c == u'-' ? LayerState::Minus : LayerState::Unchanged;
}

int action(QChar c)
{
    // Matching is case-sensitive, and R needs no case of its own: it falls to the default with the
    // other unlisted characters, so m gives Rename, not Move.
    switch (c.unicode()) {
    case u' ':
        return LayerState::None;
    case u'M':
        return LayerState::Move;
    case u'D':
        return LayerState::Delete;
    case u'E':
        return LayerState::Erase;
    default:
        return LayerState::Rename;
    }
}

bool isVersionConversion(int jobMode)
{
    return jobMode == 0 || jobMode == 1 || jobMode == 2 || jobMode == 30;
}

void applyTristates(const LayerState& s, kit::LayerTableRecord* layer)
{
    if (s.off != LayerState::Unchanged)
        layer->setIsOff(s.off == LayerState::Minus);
    if (s.frozen != LayerState::Unchanged)
        layer->setIsFrozen(s.frozen == LayerState::Minus);
    if (s.locked != LayerState::Unchanged)
        layer->setIsLocked(s.locked == LayerState::Minus);
}

}  // namespace

bool ParseLayerState(const QString& text, LayerState& state)
{
    const QString t = text.trimmed();
    // The size is taken after trimming, so an 11-character text with a blank at position 0 or 10
    // is too short and is rejected.
    const bool wellFormed = t.size() == kStateLength;
    // The default text has 11 characters too, which keeps the indexes 1 to 9 below in range. It
    // leaves onlyOldLayer true with action None.
    const QString s = wellFormed ? t : QString::fromUtf16(kDefaultLayerState);
    state = LayerState();
    // Example: "*-  R   + *" gives off Minus, action Rename, onlyOldLayer true and kind 0.
    state.off = tristate(s[1]);
    state.frozen = tristate(s[2]);
    state.locked = tristate(s[3]);
    state.action = action(s[4]);
    state.colourByLayer = s[5] == u'+';
    state.linetypeByLayer = s[6] == u'+';
    state.lineweightByLayer = s[7] == u'+';
    state.onlyOldLayer = s[8] == u'+';
    state.kind = s[9] >= u'1' && s[9] <= u'6' ? s[9].unicode() - u'0' : 0;
    return wellFormed;
}

void ZelApplyLayerRow(ZelTheigaConversion& job, kit::Database& db, int row, QStringList& problems)
{
    // The row must exist in all three lists; ZelApplyLayerTable checks their sizes before its
    // first call.
    const QString oldName = job.m_arrLayerOld.at(row).trimmed();
    const QString newName = job.m_arrLayerNew.at(row).trimmed();
    const QString stateText = job.m_arrLayerState.at(row).trimmed();
    LayerState s;
    if (!ParseLayerState(stateText, s)) {
        problems << job.FixedText(u"Zeile %1: der Layerstatus \"%2\" hat nicht 11 Zeichen, die Zeile wurde übergangen.",
                                  u"Row %1: the layer state \"%2\" is not 11 characters long; the row was skipped.")
                        .arg(row + 1)
                        .arg(stateText);
        return;
    }
    kit::LayerTableRecord* oldLayer = FindLayer(db, oldName);

    bool objectPass = s.action == LayerState::Move || s.action == LayerState::Delete ||
                      s.action == LayerState::Erase || s.kind != 0;
    if ((s.action == LayerState::Move || s.action == LayerState::Delete) && newName.isEmpty())
        objectPass = false;
    // Worked out before objectPass is cleared below, so the message still appears. A row with kind
    // 3 and a blank at position 8 does not depend on its old layer, so a missing one is not
    // reported.
    const bool needsOldLayer = (objectPass && (s.kind == 0 || s.onlyOldLayer)) ||
                               (s.onlyOldLayer && !oldName.isEmpty() &&
                                (s.action == LayerState::Rename || s.action == LayerState::Delete));
    if (!oldLayer && needsOldLayer)
        problems << job.FixedText(u"Zeile %1: der Layer \"%2\" fehlt in der Zeichnung.",
                                  u"Row %1: the drawing has no layer \"%2\".")
                        .arg(row + 1)
                        .arg(oldName);
    // Kind 0 filters nothing, so with a blank at position 8 a row whose old layer is missing would
    // otherwise reach the entities of every visible layer.
    if (s.kind == 0 && !oldLayer)
        objectPass = false;

    if (objectPass) {
        // The new layer is there (and switched on) before any object is looked at.
        const QString target = GetOrCreateLayer(db, newName, kit::Color::fromIndex(7), false)->name();
        const kit::SymbolTable* layers = db.layerTable();
        for (kit::SymbolTableRecord* r : db.blockTable()->records()) {
            auto* record = kit::cast<kit::BlockTableRecord>(r);
            if (!record || record->isErased())
                continue;
            const QString blockName = record->name();
            for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step()) {
                kit::Entity* e = it.entity();
                // Entities on a frozen or switched-off layer are left alone. A layer name without
                // a record passes this test but can never match oldLayer below.
                const auto* layer = layers->getAt(e->layer()).as<kit::LayerTableRecord>();
                if (layer && (layer->isFrozen() || layer->isOff()))
                    continue;
                if (s.onlyOldLayer && (!oldLayer || layer != oldLayer))
                    continue;
                if (s.kind != 0 && !IsObjectOfKind(e, s.kind, blockName))
                    continue;
                if (s.action == LayerState::Move)
                    PutEntityOnLayer(e, target, s.colourByLayer, s.linetypeByLayer, QStringLiteral("ByLayer"),
                                     s.lineweightByLayer);
                else if (s.action == LayerState::Delete || s.action == LayerState::Erase)
                    e->erase();
            }
        }
    }

    // The states at positions 1 to 3 are applied only inside this block, so a Move, Erase or blank
    // row does not use them.
    if (oldLayer && s.onlyOldLayer && !oldName.isEmpty() &&
        (s.action == LayerState::Rename || s.action == LayerState::Delete)) {
        // Layer "0" keeps its name; the kit's refusal changes nothing else.
        if (!newName.isEmpty() && !db.layerTable()->has(newName)) {
            try {
                kit::renameLayer(oldLayer, newName);
            } catch (const kit::Error&) {
            }
        }
        // Runs also when the rename was skipped or refused, and before the delete, so a layer that
        // cannot be erased still gets its new states.
        applyTristates(s, oldLayer);
        if (s.action == LayerState::Delete) {
            // A layer that is still used (or layer "0", or the current one) stays.
            try {
                kit::eraseRecord(oldLayer);
            } catch (const kit::Error&) {
            }
        }
    }
}

void ZelApplyLayerTable(ZelTheigaConversion& job, kit::Database& db)
{
    const qsizetype rows = job.m_arrLayerOld.size();
    if (rows == 0)
        return;
    // Checked before the first change. Surplus new names or states are ignored: 3 old names with 5
    // new ones are accepted.
    if (job.m_arrLayerNew.size() < rows || job.m_arrLayerState.size() < rows)
        throw kit::Error(kit::ErrorCode::InvalidArgument,
                         QStringLiteral("the layer table has %1 old layers, %2 new layers and %3 layer states")
                             .arg(rows)
                             .arg(job.m_arrLayerNew.size())
                             .arg(job.m_arrLayerState.size()));
    if (isVersionConversion(job.JobMode)) {
        ZelResolveByLayerInBlocks(job, db, true);
        if (job.m_bFailed)
            return;
    }
    QStringList problems;
    for (qsizetype i = 0; i < rows; ++i)
        ZelApplyLayerRow(job, db, int(i), problems);
    if (!problems.isEmpty() && !job.m_bSilent)
        job.ShowJobMessage(job.FixedText(u"Layertabelle: ", u"Layer table: ") + problems.join(u'\n'));
}
