#pragma once
// A job of its own for running one step on a drawing built with the kit's test fixture.
#include "job/job.h"
#include "options/library_options.h"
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
