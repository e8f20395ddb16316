#pragma once
// A job of its own for running one step on a drawing built with the kit's test fixture.
#include "job/job.h"
#include "options/library_options.h"
#include "kit/ops/blocks.h"
#include "ops_fixture.h"

#include <vector>

struct StepJob {
    LibraryOptions store;
    ZelTheigaConversion job{&store};
    RecordingJobView view;

    StepJob()
    {
        job.setView(&view);
        job.m_iLanguage = 1;
        job.m_strInputFile = QStringLiteral("/in/Plan.dxf");
    }
    ~StepJob() { job.setView(nullptr); }
};

// The live entities of a block record.
inline std::vector<kit::Entity*> liveEntities(const kit::BlockTableRecord* r)
{
    std::vector<kit::Entity*> out;
    for (kit::EntityIterator it = r->newIterator(); !it.done(); it.step())
        out.push_back(it.entity());
    return out;
}

// The live entities of a kind in a block record.
template <class T> std::vector<T*> liveOf(const kit::BlockTableRecord* r)
{
    std::vector<T*> out;
    for (kit::Entity* e : liveEntities(r))
        if (auto* t = kit::cast<T>(e))
            out.push_back(t);
    return out;
}

// The positions of an old-style polyline's vertices, in order.
inline std::vector<kit::Point3d> vertices(const kit::Entity* p)
{
    std::vector<kit::Point3d> out;
    for (kit::Entity* v : p->subEntities())
        if (auto* vertex = kit::cast<kit::Vertex>(v))
            out.push_back(vertex->position());
    return out;
}

// A rotated dimension measuring from a to b, drawn by a new "*D" block (one line from a to b).
inline kit::Dimension* addDimension(kit::Database* db, kit::BlockTableRecord* r, kit::Point3d a, kit::Point3d b)
{
    const QString blockName = kit::nextAnonymousBlockName(db, QStringLiteral("*D"));
    kit::BlockTableRecord* block = kit::createBlockRecord(db, blockName, {}, 1);
    opsfix::addLine(block, a, b);
    auto* dim = kit::newEntity<kit::RotatedDimension>(db);
    dim->setString(2, blockName, "AcDbDimension");
    dim->setPoint(10, {b.x, b.y + 1, 0}, "AcDbDimension");
    dim->setPoint(11, {(a.x + b.x) / 2, a.y + 1, 0}, "AcDbDimension");
    dim->setInt(70, 32, "AcDbDimension");
    dim->setPoint(13, a, "AcDbAlignedDimension");
    dim->setPoint(14, b, "AcDbAlignedDimension");
    r->appendEntity(dim);
    return dim;
}
