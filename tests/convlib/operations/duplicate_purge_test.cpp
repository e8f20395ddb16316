// Duplicate purge on small drawings: duplicates of each kind erased or moved to the duplicates
// layer, near-duplicates within and beyond the tolerance, the grid's cell borders, block records
// kept apart, and the option reader's duplicate switches and tolerance.
#include <gtest/gtest.h>

#include <QDir>

#include <functional>
#include <random>

#include "operations/duplicate_purge.h"
#include "options/gui_option_file.h"
#include "settings/key_exchange.h"
#include "step_support.h"
#include "test_env.h"

#include "options/library_options.h"
#include "platform/textfile.h"

namespace {

using kit::Point3d;

// Runs the duplicate purge on small drawings and checks which entity of a pair survives. The purge
// compares entities of one block record that fall into the same cell of a grid laid over the
// record's extents, so the place of a test's entities matters as much as their difference. This
// job has the purge switched on and set to erase, which lets most tests simply ask isErased();
// tests of the duplicates layer switch that back on. Switches have to be set before run(), and the
// drawing has to be complete by then.
struct PurgeJob : StepJob {
    PurgeJob()
    {
        // Set explicitly because the two modes leave different traces: a duplicate moved to the
        // layer is not erased, and moving is the default.
        job.m_b07_ActivateDouble = true;
        job.m_b07_layer = false;
    }
    void run(kit::Database& db) { ZelPurgeDoubles(job, db); }
};

// A circle that moves the record's extents so that the pairs of the tests lie inside grid cells,
// away from the cell borders.
void anchor(kit::Database& db)
{
    // Example: a line from (0, 0) to (10, 5) alone gives cells 1 wide, and its middle x = 5 lies
    // on a border. With this circle the extents start at -4, the cells are 1.4 wide, and the
    // middle lies 6.4 cells in.
    opsfix::addCircle(db.modelSpace(), {-3, -3, 0}, 1);
}

// The corners are taken in the order the entity stores them, which crosses over: round the
// perimeter it is 0, 1, 3, 2.
kit::Solid* addSolid(kit::BlockTableRecord* r, const Point3d (&c)[4])
{
    auto* s = kit::newEntity<kit::Solid>(r->database());
    for (int i = 0; i < 4; ++i)
        s->setPointAt(i, c[i]);
    r->appendEntity(s);
    return s;
}

// Blocks made here have equal contents, so references to two of them differ by block name alone.
kit::BlockTableRecord* blockWithLine(kit::Database* db, const char* name)
{
    kit::BlockTableRecord* b = kit::createBlockRecord(db, QString::fromLatin1(name));
    opsfix::addLine(b, {0, 0, 0}, {1, 1, 0});
    return b;
}

}  // namespace

TEST(DuplicatePurge, ThreeEqualLinesKeepTheFirstAndEraseOrMoveTheOthers)
{
    for (const bool onLayer : {false, true}) {
        PurgeJob s;
        s.job.m_b07_layer = onLayer;
        auto db = opsfix::emptyDrawing();
        kit::Line* lines[3];
        for (auto& l : lines)
            l = opsfix::addLine(db->modelSpace(), {0, 0, 0}, {10, 5, 0});
        s.run(*db);
        // The first entity in the record's order is the one kept, and it stays on its own layer.
        EXPECT_FALSE(lines[0]->isErased());
        EXPECT_EQ(lines[0]->layer(), u"0");
        for (kit::Line* l : {lines[1], lines[2]}) {
            // Erasing and moving exclude each other.
            EXPECT_EQ(l->isErased(), !onLayer);
            if (onLayer) {
                EXPECT_EQ(l->layer(), u"morvex-purged");
            }
        }
        // The layer is made in both modes.
        EXPECT_TRUE(db->layerTable()->has(QStringLiteral("morvex-purged"))) << onLayer;
    }
}

TEST(DuplicatePurge, LinePairs)
{
    struct Case {
        const char* name;
        std::function<void(kit::Line*)> change;  // applied to the second line
        bool duplicate;
    };
    // The default tolerance has to accept a shift of 0.0009 in a coordinate and refuse 0.002. It
    // applies to points and thickness; the linetype scale is held to a stricter comparison, where
    // 1.0000001 is already different from 1.
    const Case cases[] = {
        {"equal", [](kit::Line*) {}, true},
        {"reversed", [](kit::Line* l) { l->setStartPoint({10, 5, 0}); l->setEndPoint({0, 0, 0}); }, true},
        {"ends within the tolerance", [](kit::Line* l) { l->setStartPoint({0.0005, -0.0005, 0.0009}); }, true},
        {"an end beyond the tolerance", [](kit::Line* l) { l->setEndPoint({10.002, 5, 0}); }, false},
        {"colour", [](kit::Line* l) { l->setColorIndex(1); }, false},
        {"layer", [](kit::Line* l) { l->setLayer(QStringLiteral("Walls")); }, false},
        {"layer in other case", [](kit::Line* l) { l->setLayer(QStringLiteral("0")); }, true},
        {"linetype", [](kit::Line* l) { l->setLinetype(QStringLiteral("DASHED")); }, false},
        {"lineweight", [](kit::Line* l) { l->setLineWeight(50); }, false},
        {"linetype scale", [](kit::Line* l) { l->setLinetypeScale(1.0000001); }, false},
        {"thickness within the tolerance", [](kit::Line* l) { l->setThickness(0.0005); }, true},
        {"thickness", [](kit::Line* l) { l->setThickness(1); }, false},
        {"normal", [](kit::Line* l) { l->setPoint(210, {0, 0, -1}, "AcDbLine"); }, false},
    };
    for (const Case& c : cases) {
        PurgeJob s;
        auto db = opsfix::emptyDrawing();
        // Keeps the pair off the cell borders, where a small shift could put the two lines into
        // different cells and hide a duplicate.
        anchor(*db);
        kit::Line* a = opsfix::addLine(db->modelSpace(), {0, 0, 0}, {10, 5, 0});
        kit::Line* b = opsfix::addLine(db->modelSpace(), {0, 0, 0}, {10, 5, 0});
        c.change(b);
        s.run(*db);
        // The first line must survive in every case, also when the second one is a reversed
        // duplicate.
        EXPECT_FALSE(a->isErased()) << c.name;
        EXPECT_EQ(b->isErased(), c.duplicate) << c.name;
    }
}

TEST(DuplicatePurge, ToleranceZeroPurgesNothingAndANegativeOneIsAMillionth)
{
    struct Case {
        double tolerance;
        double offset;  // of the second line's ends
        bool duplicate;
    };
    // With tolerance 0 even an exact copy stays. With -1 the limit is 0.000001: an offset of
    // 0.0000005 is a duplicate, one of 0.000002 is not.
    const Case cases[] = {{0.0, 0.0, false}, {-1.0, 5e-7, true}, {-1.0, 2e-6, false}, {0.001, 0.0009, true},
                          {0.001, 0.0011, false}};
    for (const Case& c : cases) {
        PurgeJob s;
        s.job.m_d07_tolerance = c.tolerance;
        auto db = opsfix::emptyDrawing();
        anchor(*db);
        opsfix::addLine(db->modelSpace(), {0, 0, 0}, {10, 0, 0});
        // Both ends shift by the same offset, so the line keeps its length and only its position
        // decides.
        kit::Line* b = opsfix::addLine(db->modelSpace(), {c.offset, 0, 0}, {10 + c.offset, 0, 0});
        s.run(*db);
        EXPECT_EQ(b->isErased(), c.duplicate) << c.tolerance << " " << c.offset;
    }
}

TEST(DuplicatePurge, CirclesArcsPolylinesSolidsAndReferences)
{
    PurgeJob s;
    // Polylines and references are switched on here; lines, arcs, circles and solids rely on the
    // job's defaults.
    s.job.m_b07_polyline = s.job.m_b07_block = true;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* ms = db->modelSpace();
    blockWithLine(db.get(), "B");
    blockWithLine(db.get(), "C");

    opsfix::addCircle(ms, {5, 5, 0}, 2);
    // Centre and radius are both off by 0.0005 and pass together; the next circle fails on its
    // radius alone, off by 0.01.
    kit::Circle* circleDup = opsfix::addCircle(ms, {5.0005, 5, 0}, 2.0005);
    kit::Circle* circleOther = opsfix::addCircle(ms, {5, 5, 0}, 2.01);

    opsfix::addArc(ms, {20, 5, 0}, 3, 0.1, 1.2);
    // The start angle, in radians, is compared with a tolerance as well: 0.0005 off passes, while
    // the end angle 1.3 against 1.2 does not.
    kit::Arc* arcDup = opsfix::addArc(ms, {20, 5, 0}, 3, 0.1005, 1.2);
    kit::Arc* arcOther = opsfix::addArc(ms, {20, 5, 0}, 3, 0.1, 1.3);

    const std::vector<kit::Polyline::Vertex> v = {{{30, 0}, 0, 0, 0}, {{35, 0}, 0, 0, 0}, {{35, 4}, 0, 0, 0}};
    opsfix::addPolyline(ms, v, false);
    // The same points in opposite order are the same polyline. Closing it adds an edge, so the
    // closed one differs even with equal vertices.
    kit::Polyline* reversed = opsfix::addPolyline(ms, {v[2], v[1], v[0]}, false);
    kit::Polyline* closed = opsfix::addPolyline(ms, v, true);

    // Round the perimeter these are (40, 0), (44, 0), (44, 3), (40, 3). The shifted solid reads
    // (40, 3), (40, 0), (44, 0), (44, 3): the same cycle, begun one corner earlier.
    const Point3d corners[4] = {{40, 0, 0}, {44, 0, 0}, {40, 3, 0}, {44, 3, 0}};
    addSolid(ms, corners);
    // The same quadrilateral from another corner, same direction round the perimeter.
    const Point3d shifted[4] = {{40, 3, 0}, {40, 0, 0}, {44, 3, 0}, {44, 0, 0}};
    kit::Solid* solidDup = addSolid(ms, shifted);
    // One corner lies at y = 3.5 instead of 3, far beyond the tolerance.
    const Point3d other[4] = {{40, 0, 0}, {44, 0, 0}, {40, 3.5, 0}, {44, 3, 0}};
    kit::Solid* solidOther = addSolid(ms, other);

    opsfix::addInsert(ms, QStringLiteral("B"), {50, 5, 0}, {1, 1, 1}, 0.3);
    kit::BlockReference* refDup = opsfix::addInsert(ms, QStringLiteral("B"), {50, 5, 0}, {1, 1, 1}, 0.3005);
    kit::BlockReference* refScaled = opsfix::addInsert(ms, QStringLiteral("B"), {50, 5, 0}, {2, 1, 1}, 0.3);
    // Blocks B and C hold the same line, but references to them are not duplicates: the block is
    // part of the comparison.
    kit::BlockReference* refOtherBlock = opsfix::addInsert(ms, QStringLiteral("C"), {50, 5, 0}, {1, 1, 1}, 0.3);

    s.run(*db);
    EXPECT_TRUE(circleDup->isErased());
    EXPECT_FALSE(circleOther->isErased());
    EXPECT_TRUE(arcDup->isErased());
    EXPECT_FALSE(arcOther->isErased());
    EXPECT_TRUE(reversed->isErased());
    EXPECT_FALSE(closed->isErased());
    EXPECT_TRUE(solidDup->isErased());
    EXPECT_FALSE(solidOther->isErased());
    EXPECT_TRUE(refDup->isErased());
    EXPECT_FALSE(refScaled->isErased());
    EXPECT_FALSE(refOtherBlock->isErased());
}

TEST(DuplicatePurge, UntickedKindsStay)
{
    PurgeJob s;
    s.job.m_b07_line = s.job.m_b07_arc = s.job.m_b07_solid = false;
    auto db = opsfix::emptyDrawing();
    // No anchor is needed: exact copies fall into the same cell wherever its borders are.
    opsfix::addLine(db->modelSpace(), {0, 0, 0}, {1, 0, 0});
    kit::Line* line = opsfix::addLine(db->modelSpace(), {0, 0, 0}, {1, 0, 0});
    opsfix::addCircle(db->modelSpace(), {0, 0, 0}, 1);
    kit::Circle* circle = opsfix::addCircle(db->modelSpace(), {0, 0, 0}, 1);
    s.run(*db);
    EXPECT_FALSE(line->isErased());
    // Circles were left on, so this shows that the purge ran and that the lines stayed because of
    // their own switch.
    EXPECT_TRUE(circle->isErased());
}

TEST(DuplicatePurge, DuplicatesLayerNames)
{
    struct Case {
        const char* setting;
        const char* layer;
    };
    // An empty setting falls back to a fixed name, and characters not allowed in layer names
    // become underscores, one for one: "Dup*Layer?" gives "Dup_Layer_".
    const Case cases[] = {{"", "RV-Deleted"}, {"Dup*Layer?", "Dup_Layer_"}, {"morvex-purged", "morvex-purged"}};
    for (const Case& c : cases) {
        PurgeJob s;
        s.job.m_b07_layer = true;
        s.job.m_str07_layer = QString::fromLatin1(c.setting);
        auto db = opsfix::emptyDrawing();
        opsfix::addLine(db->modelSpace(), {0, 0, 0}, {1, 0, 0});
        kit::Line* dup = opsfix::addLine(db->modelSpace(), {0, 0, 0}, {1, 0, 0});
        s.run(*db);
        EXPECT_EQ(dup->layer(), QString::fromLatin1(c.layer)) << c.setting;
        auto* layer = db->layerTable()->getAt(QString::fromLatin1(c.layer)).as<kit::LayerTableRecord>();
        ASSERT_NE(layer, nullptr) << c.setting;
        EXPECT_EQ(layer->color().colorIndex(), 7);
    }
}

TEST(DuplicatePurge, BlockRecordsArePurgedEachOnItsOwn)
{
    PurgeJob s;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* block = kit::createBlockRecord(db.get(), QStringLiteral("B"));
    kit::Line* inBlock = opsfix::addLine(block, {0, 0, 0}, {3, 0, 0});
    kit::Line* inBlockDup = opsfix::addLine(block, {0, 0, 0}, {3, 0, 0});
    // Equal to the lines in the block, but alone in model space. It would be erased if duplicates
    // were sought across records.
    kit::Line* inModel = opsfix::addLine(db->modelSpace(), {0, 0, 0}, {3, 0, 0});
    s.run(*db);
    EXPECT_FALSE(inBlock->isErased());
    EXPECT_TRUE(inBlockDup->isErased());
    EXPECT_FALSE(inModel->isErased());
}

TEST(DuplicatePurge, NearDuplicatesOnTwoSidesOfACellBorderAreNotCompared)
{
    PurgeJob s;
    // The lines of a pair are 0.004 apart, well within this tolerance, so only the cells can keep
    // a pair from being compared.
    s.job.m_d07_tolerance = 0.01;
    auto db = opsfix::emptyDrawing();
    // The record's extents run from (0, 0) to (100, 100): the cell border lies at x = 10.
    opsfix::addCircle(db->modelSpace(), {1, 1, 0}, 1);
    // The two circles reach from 0 to 2 and from 98 to 100, which fixes the extents and with them
    // cells 10 units wide.
    opsfix::addCircle(db->modelSpace(), {99, 99, 0}, 1);
    kit::Line* left = opsfix::addLine(db->modelSpace(), {9.998, 40.5, 0}, {9.998, 50.5, 0});
    kit::Line* right = opsfix::addLine(db->modelSpace(), {10.002, 40.5, 0}, {10.002, 50.5, 0});
    // The same pair inside one cell is purged.
    opsfix::addLine(db->modelSpace(), {15.498, 40.5, 0}, {15.498, 50.5, 0});
    // 15.498 and 15.502 both lie in the cell from 10 to 20.
    kit::Line* inside = opsfix::addLine(db->modelSpace(), {15.502, 40.5, 0}, {15.502, 50.5, 0});
    s.run(*db);
    EXPECT_FALSE(left->isErased());
    EXPECT_FALSE(right->isErased());
    EXPECT_TRUE(inside->isErased());
}

TEST(DuplicatePurge, LocateCellFindsColumnAndRow)
{
    struct Case {
        double x, y;
        bool found;
        int column, row;
    };
    // Ten by ten cells over 0 to 100. A point on an inner border belongs to the lower cell, so x =
    // 10 is column 0 and 10.5 is column 1; both outer edges are inside, so 0 is cell 0 and 100 is
    // cell 9.
    const Case cases[] = {{0, 0, true, 0, 0},     {100, 100, true, 9, 9}, {10, 55, true, 0, 5},
                          {10.5, 99.9, true, 1, 9}, {-1, 50, false, 0, 0}, {50, 100.5, false, 0, 0}};
    for (const Case& c : cases) {
        // Starting from -1 shows that the function also writes its results when the point lies
        // outside: they are then 0, so callers have to go by the return value.
        int column = -1, row = -1;
        EXPECT_EQ(LocateCell(0, 0, 100, 100, c.x, c.y, column, row), c.found) << c.x << " " << c.y;
        EXPECT_EQ(column, c.column) << c.x << " " << c.y;
        EXPECT_EQ(row, c.row) << c.x << " " << c.y;
    }
}

// Many entities crowded into a few cells: the purge erases exactly the copies, whatever the
// shape of the crowd.
TEST(DuplicatePurge, CrowdedCellsEraseExactlyTheCopies)
{
    PurgeJob s;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* ms = db->modelSpace();
    // The cells become 100 wide, while the crowd stays within about 6 units of the origin.
    opsfix::addLine(ms, {0, 0, 0}, {1000, 1000, 0});  // stretches the grid: the crowd fills one cell
    // A fixed seed gives the same drawing on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0.0, 5.0);
    std::vector<kit::Line*> originals, copies;
    for (int i = 0; i < 600; ++i) {
        // A column of short lines with the same centre x, and scattered lines.
        const Point3d a = i % 2 ? Point3d{2.5, i * 0.01, 0} : Point3d{coordinate(random), coordinate(random), 0};
        // Odd lines are upright, 0.005 long and start 0.02 apart; even ones are slanted and 0.3
        // wide. Neighbours in the column are close but no duplicates.
        const Point3d b = {a.x + (i % 2 ? 0.0 : 0.3), a.y + 0.005, 0};
        originals.push_back(opsfix::addLine(ms, a, b));
        // Every third line gets a copy, 200 in all. An odd i has a non-zero i % 6 and its copy
        // runs backwards; an even one is copied in the same direction.
        if (i % 3 == 0)
            copies.push_back(opsfix::addLine(ms, i % 6 ? b : a, i % 6 ? a : b));
    }
    s.run(*db);
    // Copies are added after their originals, so the originals must be the ones that stay.
    for (kit::Line* l : originals)
        EXPECT_FALSE(l->isErased());
    for (kit::Line* l : copies)
        EXPECT_TRUE(l->isErased());
}

// A drawing without duplicates, crowded with near misses just beyond the tolerance: the purge
// keeps every entity.
TEST(DuplicatePurge, ADrawingWithoutDuplicatesKeepsEveryEntity)
{
    PurgeJob s;
    s.job.m_b07_polyline = s.job.m_b07_block = true;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* ms = db->modelSpace();
    blockWithLine(db.get(), "B");
    // Offsets are multiples of the job's own tolerance, so the near misses stay just as near if
    // the default changes.
    const double h = s.job.m_d07_tolerance;
    for (int i = 0; i < 400; ++i) {
        // Twenty steps of 2.5 tolerances make a row; the integer division below starts a new row,
        // 0.5 higher, after each twenty.
        const double d = (i % 20) * 2.5 * h;  // near misses of one another
        const double y = (i / 20) * 0.5;
        opsfix::addLine(ms, {d, y, 0}, {1 + d, y, 0});
        // Shares one end with the line above and the other with the next line of the row, so a
        // comparison that looked at one end only would call it a duplicate.
        opsfix::addLine(ms, {1 + d + 2.5 * h, y, 0}, {d, y, 0});  // reversed, one end off
        opsfix::addCircle(ms, {d, y, 0}, 0.1 + d);
        opsfix::addArc(ms, {d, y, 0}, 0.2, 0.1 + d, 1.0);
        opsfix::addPolyline(ms, {{{d, y}, 0, 0, 0}, {{d + 0.3, y}, 0, 0, 0}}, false);
        // The rotation changes along with the position.
        opsfix::addInsert(ms, QStringLiteral("B"), {d, y, 0}, {1, 1, 1}, d);
    }
    const size_t before = liveEntities(ms).size();
    s.run(*db);
    // Counting is enough because this job erases: duplicates moved to a layer would still be live
    // and go unnoticed.
    EXPECT_EQ(liveEntities(ms).size(), before);
}

TEST(DuplicatePurgeOptions, UntickedKindsInTheOptionFileSwitchThemOff)
{
    // The job gets a store of its own, so the options read here do not reach other tests.
    LibraryOptions store;
    ZelTheigaConversion job(&store);
    const QString path = testenv::testDir() + QStringLiteral("/dup.opt");
    platform::TextFileWriter w;
    ASSERT_TRUE(w.open(path));
    // What the GUI writes for the duplicate page: every kind unticked but circles, the
    // tolerance through the number form of its edit value.
    const QStringList lines = {
        QStringLiteral("Norvane options"),     QStringLiteral("[RV-DOUBLE]"),
        QStringLiteral("1"),                   QStringLiteral("[RV-DOUBLE-TOL]"),
        settings::FormatEditNumber(0.00001),   QStringLiteral("[RV-DOUBLE-LINE]"),
        QStringLiteral("0"),                   QStringLiteral("[RV-DOUBLE-ARC]"),
        QStringLiteral("0"),                   QStringLiteral("[RV-DOUBLE-CIRCLE]"),
        QStringLiteral("1"),                   QStringLiteral("[RV-DOUBLE-SOLID]"),
        QStringLiteral("0"),                   QStringLiteral("[RV-DOUBLE-BLOCKREFERENCE]"),
        QStringLiteral("1"),
    };
    for (const QString& l : lines)
        w.writeLine(l);
    w.close();
    // The resets come first: the file changes only what it names, so everything else has to hold
    // its default before reading.
    job.ResetSettings();
    job.ResetOptions();
    job.ReadOptionsFile(path);
    EXPECT_TRUE(job.m_b07_ActivateDouble);
    // Compared exactly: the small value must survive being written as text and read back, without
    // being rounded to 0, which would turn the purge off.
    EXPECT_EQ(job.m_d07_tolerance, 0.00001);
    EXPECT_FALSE(job.m_b07_line);
    EXPECT_FALSE(job.m_b07_arc);
    EXPECT_TRUE(job.m_b07_circle);
    EXPECT_FALSE(job.m_b07_solid);
    EXPECT_TRUE(job.m_b07_block);
    // A kind the file does not name keeps its default.
    EXPECT_FALSE(job.m_b07_polyline);
    // The file does not name this switch either; its default is to move duplicates to the layer.
    EXPECT_TRUE(job.m_b07_layer);
}
