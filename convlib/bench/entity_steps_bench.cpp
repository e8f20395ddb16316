// entity-steps-bench: the speed of the entity steps. For each size N (10,000 and 100,000 by default)
// it builds a drawing of N block references with a shown and a hidden attribute, N texts with
// DOS umlauts and codes, N three-line multiline texts, N 3D polylines of four vertices, N 2D
// solids and N / 100 circles seen edge-on, runs attributes to texts, the text style
// assignment, the umlaut conversion, the entity explosion (multiline texts, 3D polylines,
// solids) and the extrusion step, checks what each made, and prints the time per entity.
//
//   entity-steps-bench [SIZE...]
#include "job/job.h"
#include "options/library_options.h"
#include "steps/entity_steps.h"

#include "kit/database.h"
#include "kit/entities.h"
#include "kit/ops/blocks.h"
#include "kit/ops/entitytools.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// An R2000 drawing with a text style, a block "B" and one point in its model space.
std::unique_ptr<kit::Database> emptyDrawing()
{
    // Each DXF group is a line with its code and a line with its value, hence the alternating
    // strings. AC1015 is the mark of R2000. Block "B" is added after reading, as the text has no
    // BLOCKS section.
    const std::string s =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n70\n1\n0\nSTYLE\n2\nSTANDARD\n70\n0\n40\n0.0\n41\n1.0\n"
        "50\n0.0\n71\n0\n42\n2.5\n3\ntxt\n4\n\n0\nENDTAB\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n0\nENDSEC\n0\nEOF\n";
    auto db = kit::Database::readDxf(s.data(), s.size());
    kit::createBlockRecord(db.get(), QStringLiteral("B"));
    return db;
}

// Counts the visible entities of a class and of classes derived from it; the condition adds 1 or
// 0.
int liveOf(const kit::BlockTableRecord* r, const kit::ClassInfo* cls)
{
    int n = 0;
    for (kit::EntityIterator it = r->newIterator(); !it.done(); it.step())
        n += it.entity()->isKindOf(cls) && it.entity()->isVisible();
    return n;
}

std::unique_ptr<kit::Database> makeDrawing(int n, int& entities)
{
    auto db = emptyDrawing();
    kit::Database* d = db.get();
    kit::BlockTableRecord* ms = d->modelSpace();
    for (int i = 0; i < n; ++i) {
        // The positions form a grid 1000 wide. Both operations are on integers, so i = 1234 gives
        // x = 234 and y = 1.
        const double x = i % 1000, y = i / 1000;
        auto* ref = kit::newEntity<kit::BlockReference>(d);
        ref->setString(2, QStringLiteral("B"), "AcDbBlockReference");
        ref->setPosition({x, y, 0});
        ms->appendEntity(ref);
        for (int k = 0; k < 2; ++k) {
            auto* a = kit::newEntity<kit::Attribute>(d);
            a->setTag(QStringLiteral("A%1").arg(k));
            a->setTextString(QStringLiteral("value %1").arg(i));
            a->setPosition({x, y + k, 0});
            a->setInvisible(k == 1);
            ref->appendAttribute(a);
        }
        auto* text = kit::newEntity<kit::Text>(d);
        text->setPosition({x, y, 0});
        // These are DOS bytes read as Windows characters: byte 132 is ä in DOS but a low quotation
        // mark in Windows, and byte 225 is ß but á. The code %%132 names the same DOS ä.
        text->setTextString(QStringLiteral("Gr\u201Ene Stra\u00E1e %%132"));
        ms->appendEntity(text);
        auto* mtext = kit::newEntity<kit::MText>(d);
        mtext->setLocation({x, y, 0});
        mtext->setDouble(40, 1.0, "AcDbMText");
        mtext->setContents(QStringLiteral("one\\Ptwo\\Pthree"));
        ms->appendEntity(mtext);
        auto* poly = d->create<kit::Polyline3d>();
        // The numbers are DXF groups: 66 says that vertices follow, 70 with 8 marks a 3D polyline,
        // and 70 with 32 marks a vertex of one.
        poly->setInt(66, 1, "AcDb3dPolyline");
        poly->setPoint(10, {}, "AcDb3dPolyline");
        poly->setInt(70, 8, "AcDb3dPolyline");
        for (int k = 0; k < 4; ++k) {
            auto* v = d->create<kit::Vertex3d>();
            v->setPoint(10, {x + k, y, double(k)}, "AcDb3dPolylineVertex");
            v->setInt(70, 32, "AcDb3dPolylineVertex");
            poly->appendSubEntity(v);
        }
        poly->setSequenceEnd(d->create<kit::SequenceEnd>());
        ms->appendEntity(poly);
        auto* solid = kit::newEntity<kit::Solid>(d);
        // A solid takes its corners in zigzag order, the last two crossed against a walk round the
        // edge; in ring order the square would become a bow tie.
        solid->setPointAt(0, {x, y, 0});
        solid->setPointAt(1, {x + 1, y, 0});
        solid->setPointAt(2, {x, y + 1, 0});
        solid->setPointAt(3, {x + 1, y + 1, 0});
        ms->appendEntity(solid);
        if (i % 100 == 0) {
            auto* circle = kit::newEntity<kit::Circle>(d);
            circle->setCenter({y, 0, x});
            circle->setNormal({1, 0, 0});
            ms->appendEntity(circle);
        }
    }
    // Circles stand at i = 0, 100, 200 and so on, hence the rounding up: n = 250 has 3 of them and
    // 1253 entities. Attributes and vertices belong to their owners and are not counted.
    entities = 5 * n + (n + 99) / 100;
    return db;
}

// One timed step: run changes the drawing, then check compares the outcome with what size n should
// give.
struct Step {
    const char* name;
    std::function<void(ZelTheigaConversion&, kit::Database&)> run;
    std::function<bool(const kit::Database&, int n)> check;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {10000, 100000};

    // The order matters, because the steps work in turn on the same drawing. The first check
    // expects 2n visible texts, the n made at the start and one for each shown attribute; once
    // multiline texts are exploded, that number need no longer hold.
    const Step steps[] = {
        {"attributes to texts", [](ZelTheigaConversion& j, kit::Database& db) { ZelAttributesToTexts(j, db); },
         [](const kit::Database& db, int n) { return liveOf(db.modelSpace(), kit::Text::desc()) == 2 * n; }},
        {"text style", [](ZelTheigaConversion& j, kit::Database& db) { ZelAssignTextStyle(j, db); },
         [](const kit::Database&, int) { return true; }},
        {"umlauts", [](ZelTheigaConversion& j, kit::Database& db) { ZelConvertUmlautCodePage(j, db); },
         [](const kit::Database& db, int) {
             // The first text beginning with "Gr" decides; texts made from attributes begin with
             // "value" and are passed over. The code must have changed as well, from %%132 to
             // %%228, the Windows code of ä.
             for (kit::EntityIterator it = db.modelSpace()->newIterator(); !it.done(); it.step())
                 if (auto* t = kit::cast<kit::Text>(it.entity()); t && t->textString().startsWith(u"Gr"))
                     return t->textString() == QStringLiteral("Gr\u00E4ne Stra\u00DFe %%228");
             return false;
         }},
        {"entity explosion", [](ZelTheigaConversion& j, kit::Database& db) { ZelExplodeEntities(j, db, 0); },
         [](const kit::Database& db, int n) {
             // The three source classes must be gone from view and exactly n 2D polylines be
             // visible. If the solids also became this class, there would be 2n and the check
             // would fail.
             return liveOf(db.modelSpace(), kit::MText::desc()) == 0 &&
                    liveOf(db.modelSpace(), kit::Polyline3d::desc()) == 0 &&
                    liveOf(db.modelSpace(), kit::Solid::desc()) == 0 &&
                    liveOf(db.modelSpace(), kit::Polyline2d::desc()) == n;
         }},
        {"extrusions", [](ZelTheigaConversion& j, kit::Database& db) { ZelConvertExtrusions(j, db); },
         [](const kit::Database& db, int) { return liveOf(db.modelSpace(), kit::Circle::desc()) == 0; }},
    };

    std::printf("%10s %10s  %-20s %10s %12s\n", "size", "entities", "step", "s", "us/entity");
    bool ok = true;
    for (int size : sizes) {
        int entities = 0;
        auto db = makeDrawing(size, entities);
        // The store is declared before the job and so is destroyed after it, which keeps the
        // pointer valid for the job's whole life.
        LibraryOptions store;
        ZelTheigaConversion job(&store);
        job.m_iLanguage = 1;
        job.m_nEntities = entities;
        job.m_Statistics.modelSpaceEntities = entities;
        job.m_b01_AttribToText = job.m_b08_stilstandard = job.m_b16_DOStoWIN = true;
        job.m_str16_DOS = QStringLiteral("DOS");
        job.m_str16_WIN = QStringLiteral("Windows");
        job.m_bExplodeMTexts = job.m_b09_3dPolyto2D = job.m_b09_SolidToPoly = true;
        for (const Step& step : steps) {
            QElapsedTimer timer;
            timer.start();
            step.run(job, *db);
            // The time is taken before the check, whose walk through the drawing would otherwise
            // be measured too.
            const double seconds = timer.nsecsElapsed() / 1e9;
            // The divisor is the count at the start, even after steps that add or remove entities:
            // size 10,000 has 50,100 entities, so 0.501 s prints as 10 us each.
            std::printf("%10d %10d  %-20s %10.3f %12.3f\n", size, entities, step.name, seconds,
                        seconds * 1e6 / entities);
            // A wrong result does not stop the run: the later steps and sizes still follow, and
            // the exit code is 1 at the end.
            if (job.m_bFailed || !step.check(*db, size)) {
                std::printf("  wrong result after %s\n", step.name);
                ok = false;
            }
        }
    }
    return ok ? 0 : 1;
}
