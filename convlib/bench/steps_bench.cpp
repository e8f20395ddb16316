// steps-bench: the speed of the conversion steps on tables, colours and clean-ups. It reads a
// drawing, copies its model-space entities until it holds about SIZE of them, and times each
// step on its own fresh copy: the colour conversion (colour change table, palette conversion
// and lineweight scaling), the second curve clean-up (zero-length lines, ellipses, splines), the
// empty texts with the objects of off layers and the layer purge, and a layer table row that
// moves every object. It prints the time per entity of each.
//
//   steps-bench DRAWING [SIZE]   (SIZE 200,000 by default)
#include "job/job.h"
#include "options/library_options.h"
#include "steps/cleanup_steps.h"
#include "steps/entity_steps.h"
#include "steps/layer_table.h"

#include "kit/database.h"
#include "kit/ops/entitytools.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

int liveEntities(const kit::Database& db)
{
    int n = 0;
    for (const kit::SymbolTableRecord* r : db.blockTable()->records())
        if (const auto* b = kit::cast<kit::BlockTableRecord>(r); b && !b->isErased())
            for (kit::EntityIterator it = b->newIterator(); !it.done(); it.step())
                ++n;
    return n;
}

std::unique_ptr<kit::Database> load(const QString& path, int size)
{
    std::unique_ptr<kit::Database> db = kit::readDrawing(path);
    kit::BlockTableRecord* ms = db->modelSpace();
    std::vector<kit::Entity*> originals;
    for (kit::EntityIterator it = ms->newIterator(); !it.done(); it.step())
        originals.push_back(it.entity());
    if (originals.empty())
        return db;
    while (liveEntities(*db) < size)
        for (const kit::Entity* e : originals)
            ms->appendEntity(kit::cloneEntity(e));
    return db;
}

struct Bench {
    const char* name;
    std::function<void(ZelTheigaConversion&)> switches;
    std::function<void(ZelTheigaConversion&, kit::Database&)> step;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: steps-bench DRAWING [SIZE]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int size = argc > 2 ? std::atoi(argv[2]) : 200000;
    const Bench benches[] = {
        {"colours",
         [](ZelTheigaConversion& j) {
             j.m_b15_ColorTable = j.m_b15_IndexToRGB = j.m_bRGBToIndex = j.m_bLineWeightScale = true;
             j.m_arrColorChangeOld = {1, 2, 256, -255000000};
             j.m_arrColorChangeNew = {5, 3, 4, 1};
             j.m_dLWscale = 2.0;
         },
         [](ZelTheigaConversion& j, kit::Database& db) { ZelConvertColors(j, db); }},
        {"curve clean-up",
         [](ZelTheigaConversion& j) { j.m_b12_LineToPoint = j.m_b12_EllipseToCircle = j.m_b12_SplineToLines = true; },
         [](ZelTheigaConversion& j, kit::Database& db) { ZelConvertCurves(j, db, false); }},
        {"empty texts",
         [](ZelTheigaConversion& j) { j.m_b01_DelEmptyText = j.m_b01_Purge_Layer_Off = j.m_b01_Purge_Layer = true; },
         [](ZelTheigaConversion& j, kit::Database& db) { ZelDeleteEmptyTexts(j, db); }},
        {"layer table",
         [](ZelTheigaConversion& j) {
             j.JobMode = 40;
             j.m_arrLayerOld = {QStringLiteral("0")};
             j.m_arrLayerNew = {QStringLiteral("ALL")};
             j.m_arrLayerState = {QStringLiteral("*   M+++  *")};
         },
         [](ZelTheigaConversion& j, kit::Database& db) { ZelApplyLayerTable(j, db); }},
    };
    std::printf("%-16s %10s %10s %12s\n", "step", "entities", "seconds", "ns/entity");
    bool ok = true;
    for (const Bench& b : benches) {
        std::unique_ptr<kit::Database> db = load(path, size);
        const int entities = liveEntities(*db);
        LibraryOptions store;
        ZelTheigaConversion job(&store);
        job.m_iLanguage = 1;
        job.m_bSilent = true;
        job.m_nEntities = entities;
        b.switches(job);
        QElapsedTimer timer;
        timer.start();
        b.step(job, *db);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        std::printf("%-16s %10d %10.3f %12.1f\n", b.name, entities, seconds, seconds * 1e9 / std::max(1, entities));
        if (job.m_bFailed) {
            std::printf("  the step failed\n");
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
