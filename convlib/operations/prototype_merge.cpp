/*
 * Carries table records from the prototype copy into the drawing copy and saves the result as a
 * new drawing. ZelMergePrototype reads both copies, has audit repair them, runs merge and repairs
 * the drawing once more before it is written. The order inside merge matters: text styles come
 * first, then linetypes, then layers, because copyLinetype looks up dash styles and copyLayer
 * looks up linetypes by name in the target drawing. Records are matched by name, with separate
 * switches for adding a new record and for overwriting one of the same name.
 */
#include "operations/prototype_merge.h"

#include "job/job.h"
#include "kit/audit.h"
#include "kit/database.h"
#include "kit/ops/usage.h"
#include "operations/text_style_records.h"
#include "platform/messages.h"

#include <memory>

namespace {

constexpr std::string_view kLinetype = "AcDbLinetypeTableRecord";
constexpr std::string_view kLayer = "AcDbLayerTableRecord";

// The groups of a linetype's description and dashes.
bool isLinetypeDataCode(int code)
{
    // Groups outside this list, such as the name and the flags in 70, stay as the target record
    // has them, since copyLinetype removes and copies only what is listed here.
    switch (code) {
    case 3: case 72: case 73: case 40: case 49: case 74: case 75: case 340: case 46: case 50: case 44: case 45: case 9:
        return true;
    default:
        return false;
    }
}

void audit(kit::Database& db)
{
    // With fixing switched on the audit changes the database itself; its findings are dropped with
    // the local info object.
    kit::AuditInfo info;
    info.setFixErrors(true);
    kit::auditDatabase(db, info);
}

// The linetype's description, scale-to-fit flag, pattern and dashes from the prototype's; the
// text style of a dash is the drawing's style of the same name, else its "STANDARD", else none.
void copyLinetype(const kit::LinetypeTableRecord* from, kit::LinetypeTableRecord* to, const kit::Database& db)
{
    int begin = 0, end = 0;
    to->segment(kLinetype, begin, end);
    kit::TagList& groups = to->groups();
    // Going backwards keeps the indexes of the groups still to be tested valid, since a removal
    // moves only the groups behind it.
    for (int i = end - 1; i >= begin; --i)
        if (isLinetypeDataCode(groups.code(i)))
            groups.remove(i, i + 1);
    // The removals have shortened the segment, so its bounds are fetched again; the old end would
    // point past it.
    to->segment(kLinetype, begin, end);
    kit::TagList data;
    int fb = 0, fe = 0;
    from->segment(kLinetype, fb, fe);
    const kit::TagList& source = from->groups();
    for (int i = fb; i < fe; ++i) {
        if (!isLinetypeDataCode(source.code(i)))
            continue;
        // A handle means something only in its own database, so a dash's style is resolved in the
        // prototype, looked up by name in the drawing and written with the drawing's handle. When
        // neither that name nor "STANDARD" is found, the 340 group is left out.
        if (source.code(i) == 340) {
            const auto* style = from->database()->getObjectId(source.toHandle(i)).as<kit::SymbolTableRecord>();
            kit::ObjectId id = style ? db.textStyleTable()->getAt(style->name()) : kit::ObjectId();
            if (id.isNull())
                id = db.textStyleTable()->getAt(QStringLiteral("STANDARD"));
            if (!id.isNull())
                data.appendHandle(340, id.handle());
            continue;
        }
        data.append(source, i, i + 1);
    }
    // The groups go in as one block in the prototype's order, because repeated dash groups belong
    // together only by their position.
    groups.insert(end, data);
}

void copyLayer(const kit::LayerTableRecord* from, kit::LayerTableRecord* to, const kit::Database& db)
{
    to->setColor(from->color());
    to->setIsFrozen(from->isFrozen());
    to->setIsLocked(from->isLocked());
    // Only bit 2 comes from the prototype, the other bits stay. With target flags 68 and prototype
    // flags 3 the result is (68 & ~2) | (3 & 2) = 70. The flags are read after the frozen and
    // locked setters, so what those changed is kept.
    to->setInt(70, (to->flags() & ~2) | (from->flags() & 2), kLayer);
    to->setIsOff(from->isOff());
    to->setInt(290, from->isPlottable() ? 1 : 0, kLayer);
    to->setLineWeight(from->lineWeight());
    // The linetype must exist in the drawing under the same name. If it does not, the layer keeps
    // the one it has, which for a layer just added is "Continuous".
    const kit::ObjectId linetype = db.linetypeTable()->getAt(from->linetypeName());
    if (auto* record = linetype.as<kit::SymbolTableRecord>())
        to->setString(6, record->name(), kLayer);
}

void merge(ZelTheigaConversion& job, kit::Database& prototype, kit::Database& db)
{
    db.header().setDouble(QStringLiteral("$LTSCALE"), prototype.header().getDouble(QStringLiteral("$LTSCALE")));

    for (kit::SymbolTableRecord* r : prototype.textStyleTable()->records()) {
        auto* style = kit::cast<kit::TextStyleTableRecord>(r);
        if (!style || style->isErased())
            continue;
        // TrueType properties are copied only when the prototype's font file name contains ".ttf";
        // the big font and the shape flag are always copied.
        const int what = kCopyBigFont | kCopyShapeFlag |
                         (style->fileName().toLower().contains(u".ttf") ? kCopyTrueType : 0);
        auto* own = db.textStyleTable()->getAt(style->name()).as<kit::TextStyleTableRecord>();
        if (!own && job.m_bTGK21_41) {
            kit::TextStyleTableRecord* added = NewTextStyle(db, style->name());
            SetTextStyleFontFile(added, style->fileName());
            CopyTextStyleProperties(style, added, what);
            db.textStyleTable()->add(added);
        } else if (own && job.m_bTGK21_42) {
            SetTextStyleFontFile(own, style->fileName());
            CopyTextStyleProperties(style, own, what);
        }
    }

    // The layer switches also bring in missing linetypes, because copyLayer can assign only
    // linetypes that the drawing already holds.
    const bool addLinetypes = job.m_bTGK21_31 || job.m_bTGK21_21 || job.m_bTGK21_22;
    for (kit::SymbolTableRecord* r : prototype.linetypeTable()->records()) {
        auto* linetype = kit::cast<kit::LinetypeTableRecord>(r);
        if (!linetype || linetype->isErased() || linetype->isSynthetic())
            continue;
        auto* own = db.linetypeTable()->getAt(linetype->name()).as<kit::LinetypeTableRecord>();
        if (!own && addLinetypes) {
            auto* added = db.create<kit::LinetypeTableRecord>();
            added->setName(linetype->name());
            added->setInt(70, 0, kLinetype);
            added->setInt(72, 65, kLinetype);
            copyLinetype(linetype, added, db);
            db.linetypeTable()->add(added);
        } else if (own && job.m_bTGK21_32) {
            copyLinetype(linetype, own, db);
        }
    }

    // Usage is worked out on the prototype, so a layer that nothing uses there is neither added
    // nor written over the drawing's own.
    const kit::UsageData usage(prototype);
    for (kit::SymbolTableRecord* r : prototype.layerTable()->records()) {
        auto* layer = kit::cast<kit::LayerTableRecord>(r);
        if (!layer || layer->isErased() || !usage.isInUse(layer))
            continue;
        auto* own = db.layerTable()->getAt(layer->name()).as<kit::LayerTableRecord>();
        if (!own && job.m_bTGK21_21) {
            // A layer is only added with a linetype.
            if (layer->linetypeName().isEmpty())
                continue;
            auto* added = db.create<kit::LayerTableRecord>();
            added->setName(layer->name());
            added->setInt(70, 0, kLayer);
            // This is the fallback for a prototype linetype the drawing lacks; copyLayer
            // overwrites it when the name is found.
            added->setString(6, QStringLiteral("Continuous"), kLayer);
            copyLayer(layer, added, db);
            db.layerTable()->add(added);
        } else if (own && job.m_bTGK21_22) {
            copyLayer(layer, own, db);
        }
    }
}

}  // namespace

QString ZelMergePrototype(ZelTheigaConversion& job, const QString& inputCopy, const QString& prototypeCopy,
                          const QString& workFolder)
{
    // The path is fixed before the work starts and is returned after an error too, so a caller
    // must check m_bFailed before relying on the file.
    const QString result = workFolder + QString::fromUtf16(kMergedPrototypeName);
    try {
        kit::ReadOptions options;
        options.services = &job.kitServices();
        const std::unique_ptr<kit::Database> prototype = kit::readDrawing(prototypeCopy, options);
        const std::unique_ptr<kit::Database> db = kit::readDrawing(inputCopy, options);
        if (!prototype || !db)
            return QString();
        // Both databases are repaired before the merge, so that its lookups by name and handle
        // work on repaired tables; the audit after it covers the records just added.
        audit(*prototype);
        audit(*db);
        merge(job, *prototype, *db);
        audit(*db);
        // The best lossless format the kit writes for the 2013 release.
        kit::SaveOptions save;
        save.bestLosslessFormat = true;
        db->save(result, kit::SaveType::DWG, kit::Version::AC1027, save);
    } catch (const kit::Error&) {
        job.m_bFailed = true;
    } catch (...) {
        platform::showMessage(QStringLiteral("Operation aborted"));
        job.m_bFailed = true;
    }
    return result;
}
