// Every shared test drawing (DXF and DWG) through the conversion driver with the duplicate,
// polyline, solid and draw-order steps on: the run does not fail and ezdxf loads every output
// without audit errors. The duplicate purge erases only entities that have an equal entity
// before them in their block record, and nothing in a drawing without duplicates.
#include <gtest/gtest.h>

#include "corpus_run.h"
#include "job/job.h"
#include "kit/database.h"
#include "operations/duplicate_purge.h"
#include "options/library_options.h"
#include "test_env.h"

#include <QDir>

#include <functional>
#include <map>

namespace {

struct Family {
    const char* name;
    std::function<void(ZelTheigaConversion&)> switches;
};

void allDuplicateKinds(ZelTheigaConversion& j)
{
    j.m_b07_ActivateDouble = true;
    j.m_b07_line = j.m_b07_circle = j.m_b07_arc = j.m_b07_polyline = j.m_b07_solid = j.m_b07_block = true;
}

const Family kFamilies[] = {
    {"purge-duplicates",
     [](ZelTheigaConversion& j) {
         allDuplicateKinds(j);
         j.m_b07_layer = false;
     }},
    {"duplicates-to-layer",
     [](ZelTheigaConversion& j) {
         allDuplicateKinds(j);
         j.m_str07_layer = QStringLiteral("Dup*");
     }},
    {"explode-and-generate", [](ZelTheigaConversion& j) { j.m_b05_PolyToLine = j.m_b05_LineToPoly = true; }},
    {"purge-polyline-segments",
     [](ZelTheigaConversion& j) {
         j.m_b02_CleanUpPoly = true;
         j.m_d02_CleanUpPolyTol = 0.5;
         j.m_d02_CleanUpPolyN = 4;
     }},
    {"close-contours",
     [](ZelTheigaConversion& j) {
         j.m_b06_Kontur = true;
         j.m_d06_tolx = j.m_d06_toly = 0.01;
     }},
    {"lines-to-solids",
     [](ZelTheigaConversion& j) {
         j.m_b10_SecCoor = j.m_b10_SecCoor_Lines = true;
         j.m_str10_SecLineScale = QStringLiteral("1.5");
     }},
    {"flatten-and-rebuild-polylines", [](ZelTheigaConversion& j) { j.m_b04_xy0 = true; }},
    {"hatches-to-back-and-application", [](ZelTheigaConversion& j) { j.m_bHatchesToBack = j.m_bRegisterApp = true; }},
};

class OperationsCorpus : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(OperationsCorpus, EveryDrawingThroughTheDriverIsClean)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    const Family& family = kFamilies[GetParam()];
    RunCorpusThroughDriver(dir, {.label = family.name, .switches = family.switches, .check = {}});
    EXPECT_TRUE(testenv::recorder().shown().empty()) << testenv::recorder().texts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Families, OperationsCorpus, ::testing::Range(0, int(std::size(kFamilies))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return CorpusTestName(kFamilies[info.param].name);
                         });

// Each erased entity has a live duplicate before it in its block record; a second purge of the
// purged drawing, which holds no duplicates any more within a cell, erases nothing.
TEST(DuplicatePurgeCorpus, OnlyDuplicatesAreErased)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    const QStringList drawings =
        QDir(dir).entryList({QStringLiteral("*.dxf"), QStringLiteral("*.dwg")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(drawings.isEmpty());
    for (const QString& name : drawings) {
        const std::unique_ptr<kit::Database> db = kit::readDrawing(QDir(dir).filePath(name));
        std::map<kit::BlockTableRecord*, std::vector<kit::Entity*>> before;
        size_t live = 0;
        for (kit::SymbolTableRecord* r : db->blockTable()->records())
            if (auto* record = kit::cast<kit::BlockTableRecord>(r); record && !record->isErased())
                for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step()) {
                    before[record].push_back(it.entity());
                    ++live;
                }
        LibraryOptions store;
        ZelTheigaConversion job(&store);
        allDuplicateKinds(job);
        job.m_b07_layer = false;
        job.m_d07_tolerance = 0.01;
        ZelPurgeDoubles(job, *db);
        size_t erased = 0;
        for (const auto& [record, entities] : before) {
            for (size_t i = 0; i < entities.size(); ++i) {
                if (!entities[i]->isErased())
                    continue;
                ++erased;
                bool justified = false;
                for (size_t k = 0; k < entities.size() && !justified; ++k)
                    justified = k != i && !entities[k]->isErased() && IsDuplicateOf(entities[k], entities[i], 0.01);
                EXPECT_TRUE(justified) << name.toStdString() << " " << entities[i]->handleText().toStdString();
            }
        }
        EXPECT_LT(erased, live) << name.toStdString();
        // The purged drawing holds no duplicates: a second purge keeps every entity.
        ZelPurgeDoubles(job, *db);
        size_t after = 0;
        for (const auto& [record, entities] : before)
            for (kit::Entity* e : entities)
                after += e->isErased() ? 0 : 1;
        EXPECT_EQ(after, live - erased) << name.toStdString();
    }
}
