// operations-bench: the speed of the duplicate purge and of the polyline generation. For each
// size (10,000, 100,000 and 1,000,000 lines and arcs by default) it builds a drawing of chains of
// eight segments (lines and half-circle arcs, ends meeting exactly) with one element in ten
// copied once (lines half of them reversed), in shuffled order, then runs the duplicate purge
// (lines and arcs, copies erased) and the polyline generation, checks that every copy went and
// every chain became one polyline, and prints the time per entity of each step.
//
//   operations-bench [SIZE...]
#include "job/job.h"
#include "operations/duplicate_purge.h"
#include "operations/polyline_generation.h"
#include "options/library_options.h"

#include "kit/database.h"
#include "kit/entities.h"
#include "kit/ops/entitytools.h"
#include "kit/symboltables.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Group {
    int code;
    const char* value;
};

void groups(std::string& s, std::initializer_list<Group> list)
{
    for (const Group& g : list) {
        s += std::to_string(g.code);
        s += '\n';
        s += g.value;
        s += '\n';
    }
}

// An empty R2000 drawing: layer 0, the linetypes ByBlock, ByLayer and Continuous, model and paper
// space.
std::unique_ptr<kit::Database> emptyDrawing()
{
    std::string s;
    const auto table = [&s](const char* name, const char* handle) {
        groups(s, {{0, "TABLE"}, {2, name}, {5, handle}, {100, "AcDbSymbolTable"}, {70, "0"}});
    };
    const auto record = [&s](const char* type, const char* handle, const char* owner, const char* sub) {
        groups(s, {{0, type}, {5, handle}, {330, owner}, {100, "AcDbSymbolTableRecord"}, {100, sub}});
    };
    groups(s, {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {9, "$HANDSEED"}, {5, "100"},
               {0, "ENDSEC"}, {0, "SECTION"}, {2, "TABLES"}});
    table("LTYPE", "5");
    for (const char* lt : {"ByBlock", "ByLayer", "Continuous"}) {
        record("LTYPE", lt[2] == 'B' ? "14" : lt[2] == 'L' ? "15" : "16", "5", "AcDbLinetypeTableRecord");
        groups(s, {{2, lt}, {70, "0"}, {3, ""}, {72, "65"}, {73, "0"}, {40, "0.0"}});
    }
    groups(s, {{0, "ENDTAB"}});
    table("LAYER", "2");
    record("LAYER", "10", "2", "AcDbLayerTableRecord");
    groups(s, {{2, "0"}, {70, "0"}, {62, "7"}, {6, "Continuous"}, {0, "ENDTAB"}});
    table("BLOCK_RECORD", "1");
    record("BLOCK_RECORD", "1F", "1", "AcDbBlockTableRecord");
    groups(s, {{2, "*Model_Space"}});
    record("BLOCK_RECORD", "1B", "1", "AcDbBlockTableRecord");
    groups(s, {{2, "*Paper_Space"}, {0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "BLOCKS"}});
    for (const auto& [h, e, owner, name] : {std::tuple{"20", "21", "1F", "*Model_Space"}, std::tuple{"1C", "1D", "1B", "*Paper_Space"}})
        groups(s, {{0, "BLOCK"}, {5, h}, {330, owner}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockBegin"},
                   {2, name}, {70, "0"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {0, "ENDBLK"}, {5, e},
                   {330, owner}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockEnd"}});
    groups(s, {{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "OBJECTS"},
               {0, "DICTIONARY"}, {5, "C"}, {330, "0"}, {100, "AcDbDictionary"}, {0, "ENDSEC"}, {0, "EOF"}});
    return kit::Database::readDxf(s.data(), s.size());
}

// One segment of a chain: a line, or a half circle over the segment's length.
struct Segment {
    double x0, y0, x1, y1;
    bool arc;
    bool reversed;  // a line copy written from its end to its start
};

struct Drawing {
    std::unique_ptr<kit::Database> db;
    int chains = 0;
    int copies = 0;
    int entities = 0;
};

// size lines and arcs: chains of eight segments on a grid, one element in ten copied.
Drawing makeDrawing(int size)
{
    Drawing d;
    d.db = emptyDrawing();
    const int chainElements = size - size / 11;  // plus one copy per ten elements
    d.chains = chainElements / 8;
    std::vector<Segment> segments;
    segments.reserve(size_t(size));
    const int columns = std::max(1, int(std::sqrt(double(d.chains))));
    for (int c = 0; c < d.chains; ++c) {
        const double x = (c % columns) * 10.0, y = (c / columns) * 3.0;
        for (int k = 0; k < 8; ++k)
            segments.push_back({x + k, y, x + k + 1, y, k % 2 == 1, false});
    }
    const size_t originals = segments.size();
    for (size_t i = 0; i < originals && int(segments.size()) < size; i += 10) {
        Segment copy = segments[i];
        copy.reversed = !copy.arc && (i / 10) % 2 == 1;
        segments.push_back(copy);
        ++d.copies;
    }
    std::mt19937 random(42);
    std::shuffle(segments.begin(), segments.end(), random);
    kit::BlockTableRecord* ms = d.db->modelSpace();
    for (const Segment& s : segments) {
        if (s.arc) {
            auto* a = kit::newEntity<kit::Arc>(d.db.get());
            a->setCenter({(s.x0 + s.x1) / 2, s.y0, 0});
            a->setRadius(0.5);
            a->setStartAngle(0.0);
            a->setEndAngle(std::numbers::pi);
            ms->appendEntity(a);
        } else {
            auto* l = kit::newEntity<kit::Line>(d.db.get());
            l->setStartPoint(s.reversed ? kit::Point3d{s.x1, s.y1, 0} : kit::Point3d{s.x0, s.y0, 0});
            l->setEndPoint(s.reversed ? kit::Point3d{s.x0, s.y0, 0} : kit::Point3d{s.x1, s.y1, 0});
            ms->appendEntity(l);
        }
    }
    d.entities = int(segments.size());
    return d;
}

int liveOf(const kit::BlockTableRecord* r, const kit::ClassInfo* cls)
{
    int n = 0;
    for (kit::EntityIterator it = r->newIterator(); !it.done(); it.step())
        n += it.entity()->isKindOf(cls) ? 1 : 0;
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {10000, 100000, 1000000};

    std::printf("%10s %10s %10s | %12s %12s | %12s %12s\n", "entities", "copies", "chains", "purge s",
                "purge us/ent", "chain s", "chain us/ent");
    bool ok = true;
    for (int size : sizes) {
        Drawing d = makeDrawing(size);
        LibraryOptions store;
        ZelTheigaConversion job(&store);
        job.m_iLanguage = 1;
        job.m_b07_ActivateDouble = true;
        job.m_b07_layer = false;
        job.m_b07_circle = job.m_b07_solid = false;
        job.m_d07_tolerance = 0.001;
        job.m_b05_LineToPoly = true;
        job.m_d05_PolyToLine = 0.001;
        kit::BlockTableRecord* ms = d.db->modelSpace();

        QElapsedTimer timer;
        timer.start();
        ZelPurgeDoubles(job, *d.db);
        const double purge = timer.nsecsElapsed() / 1e9;
        const int afterPurge = liveOf(ms, kit::Entity::desc());

        timer.restart();
        ZelGeneratePolylines(job, *d.db, QStringLiteral("10.0"), false);
        const double chain = timer.nsecsElapsed() / 1e9;
        const int polylines = liveOf(ms, kit::Polyline::desc());
        const int rest = liveOf(ms, kit::Entity::desc()) - polylines;

        std::printf("%10d %10d %10d | %12.3f %12.3f | %12.3f %12.3f\n", d.entities, d.copies, d.chains, purge,
                    purge * 1e6 / d.entities, chain, chain * 1e6 / afterPurge);
        if (afterPurge != d.entities - d.copies || polylines != d.chains || rest != 0) {
            std::printf("  wrong result: %d entities after the purge (expected %d), %d polylines (expected %d), "
                        "%d other entities left\n",
                        afterPurge, d.entities - d.copies, polylines, d.chains, rest);
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
