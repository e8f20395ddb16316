#include "operations/block_steps.h"

#include "job/job.h"
#include "kit/database.h"
#include "kit/ops/entitytools.h"
#include "kit/ops/extents.h"
#include "operations/operation_progress.h"
#include "rules/name_changes.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::string_view kReference = "AcDbBlockReference";
constexpr long long kMaxCells = 1000000;

std::vector<kit::BlockTableRecord*> liveBlockRecords(const kit::Database& db)
{
    std::vector<kit::BlockTableRecord*> out;
    for (kit::SymbolTableRecord* r : db.blockTable()->records())
        if (auto* record = kit::cast<kit::BlockTableRecord>(r); record && !record->isErased())
            out.push_back(record);
    return out;
}

void setScaleFactors(kit::BlockReference* ref, const kit::Point3d& s)
{
    ref->setDouble(41, s.x, kReference);
    ref->setDouble(42, s.y, kReference);
    ref->setDouble(43, s.z, kReference);
}

// A plain reference to the block at the position, with the reference's scale, rotation and
// normal (when given) and the common properties of from (when given).
kit::BlockReference* newReference(kit::Database& db, const QString& block, const kit::Point3d& position,
                                  const kit::BlockReference* like)
{
    auto* ref = kit::newEntity<kit::BlockReference>(&db);
    ref->setString(2, block, kReference);
    ref->setPosition(position);
    if (like) {
        kit::copyCommonProperties(ref, like);
        setScaleFactors(ref, like->scaleFactors());
        ref->setDouble(50, like->getDouble(50, 0.0, kReference), kReference);
        const kit::Vector3d normal = like->normal();
        if (!(normal == kit::Vector3d{0, 0, 1}))
            ref->setPoint(210, normal, kReference);
    }
    return ref;
}

}  // namespace

void ZelCenterBlockInsertionPoints(ZelTheigaConversion& job, kit::Database& db)
{
    if (!job.m_bTGK99)
        return;
    // The centres are taken before any origin moves, so that a block holding references to
    // other blocks is measured as it is drawn.
    const std::vector<kit::BlockTableRecord*> records = liveBlockRecords(db);
    std::vector<std::pair<kit::BlockTableRecord*, kit::Point3d>> centres;
    for (kit::BlockTableRecord* record : records) {
        if (record->name().startsWith(u"*D"))
            continue;
        const kit::Extents3d ext = kit::geometricExtents(record);
        centres.emplace_back(record, kit::Point3d{(ext.minPoint.x + ext.maxPoint.x) / 2,
                                                  (ext.minPoint.y + ext.maxPoint.y) / 2, 0.0});
    }
    std::unordered_map<const kit::BlockTableRecord*, kit::Point3d> offsets;
    for (auto& [record, centre] : centres) {
        const kit::Point3d old = record->origin();
        record->setOrigin({centre.x, centre.y, old.z});
        offsets.emplace(record, kit::Point3d{centre.x - old.x, centre.y - old.y, 0.0});
    }
    // References move by the offset as they place their block; invisible ones too, so that
    // nothing they draw moves when they are shown again.
    for (kit::BlockTableRecord* record : records)
        for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step()) {
            auto* ref = kit::cast<kit::BlockReference>(it.entity());
            if (!ref)
                continue;
            const auto found = offsets.find(ref->blockTableRecord().as<kit::BlockTableRecord>());
            if (found == offsets.end())
                continue;
            const kit::Point3d s = ref->scaleFactors();
            const double r = ref->rotation();
            const double o = found->second.x * s.x, t = found->second.y * s.y;
            const kit::Point3d p = ref->position();
            ref->setPosition({p.x + std::cos(r) * o - std::sin(r) * t, p.y + std::cos(r) * t + std::sin(r) * o, p.z});
        }
}

void ZelBlockOperations(ZelTheigaConversion& job, kit::Database& db)
{
    if (!job.m_bTGK32_31 && !job.m_bTGK53_21 && !job.m_bTGK32_11 && !job.m_bTGK56_10)
        return;
    job.SetStepText(job.FixedText(u"Manipulation von Block-Einfügereferenzen", u"Manipulation of block inserts"));
    const QString stepText = job.FixedText(u"Blockoperationen", u"Block operations");
    long long visited = 0;

    if (job.m_bTGK32_31 || job.m_bTGK53_21) {
        kit::BlockTableRecord* model = db.modelSpace();
        job.SetStepText(stepText);
        job.m_nBlockNumber = 0;
        OperationProgress progress(job, job.m_Statistics.blockRecords);
        CdxlNameChanges renamed;
        kit::SymbolTable* blocks = db.blockTable();
        for (kit::BlockTableRecord* record : liveBlockRecords(db)) {
            progress.step();
            ++visited;
            const QString name = record->name();
            if (record->isLayout() || name.compare(u"*MODEL_SPACE", Qt::CaseInsensitive) == 0 ||
                name.compare(u"*PAPER_SPACE", Qt::CaseInsensitive) == 0 || name.startsWith(u"*D") ||
                name.startsWith(u"*X"))
                continue;
            if (job.m_bTGK53_21) {
                QString number = QString::number(++job.m_nBlockNumber);
                while (blocks->has(number) && job.m_nBlockNumber < 1000000)
                    number = QString::number(++job.m_nBlockNumber);
                record->setName(number);
                renamed.Add(CdxlNameChanges::Blocks, name, number);
            }
            if (job.m_bTGK32_31 && model)
                model->appendEntity(newReference(db, record->name(), {0, 0, 0}, nullptr));
        }
        // The references of renamed blocks follow their blocks.
        renamed.Apply(db);
    }

    if (job.m_bTGK32_11 || job.m_bTGK56_10) {
        job.SetStepText(stepText);
        OperationProgress progress(job, job.m_Statistics.allEntities, visited * 100);
        std::vector<kit::Entity*> added;
        for (kit::BlockTableRecord* record : liveBlockRecords(db)) {
            added.clear();
            for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step()) {
                progress.step();
                auto* ref = kit::cast<kit::BlockReference>(it.entity());
                if (!ref)
                    continue;
                if (job.m_bTGK32_11) {
                    const kit::Point3d s = ref->scaleFactors();
                    setScaleFactors(ref, {s.x, s.y, s.x});
                }
                auto* multiple = kit::cast<kit::MInsertBlock>(ref);
                if (!job.m_bTGK56_10 || !multiple)
                    continue;
                // A count no drawing holds would only exhaust the memory: such a reference stays.
                if (static_cast<long long>(std::max(multiple->rows(), 0)) * std::max(multiple->columns(), 0) > kMaxCells)
                    continue;
                // The cells lie along the drawing's X and Y axes.
                const kit::Point3d p = multiple->position();
                const QString block = multiple->blockName();
                for (int i = 0; i < multiple->rows(); ++i)
                    for (int j = 0; j < multiple->columns(); ++j)
                        added.push_back(newReference(
                            db, block, {p.x + j * multiple->columnSpacing(), p.y + i * multiple->rowSpacing(), p.z},
                            multiple));
                multiple->erase();
            }
            for (kit::Entity* e : added)
                record->appendEntity(e);
        }
    }
    job.view().setProgressPos(100);
}
