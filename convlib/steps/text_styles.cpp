// Text style assignment: every single-line text (attribute definitions among them) gets one
// text style, the one named in the settings or the first of the drawing's table.
#include "steps/entity_steps.h"

#include "job/job.h"
#include "kit/database.h"
#include "steps/drawing_helpers.h"
#include "steps/step_guard.h"

namespace {

// The first text style of the table that texts can use: shape files and records the drawing
// does not save are passed over.
kit::ObjectId firstTextStyle(const kit::Database& db)
{
    for (kit::SymbolTableRecord* r : db.textStyleTable()->records()) {
        auto* style = kit::cast<kit::TextStyleTableRecord>(r);
        if (style && !style->isErased() && !style->isSynthetic() && !style->isShapeFile() && !style->name().isEmpty())
            return style->objectId();
    }
    return {};
}

}  // namespace

bool ZelAssignTextStyle(ZelTheigaConversion& job, kit::Database& db)
{
    if (!job.m_b08_stil && !job.m_b08_stilstandard)
        return false;
    GuardDrawingStep(job, db, [&] {
        const kit::ObjectId id = job.m_b08_stil ? GetTextStyleId(db, job.m_str08_stil) : firstTextStyle(db);
        auto* style = id.as<kit::TextStyleTableRecord>();
        if (!style)
            return;
        const QString name = style->name();
        ForEachText(db, [&](kit::Text* text) { text->setStyleName(name); });
    });
    return true;
}
