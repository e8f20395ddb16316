// Every shared test drawing (DXF and DWG) through the conversion driver with the switches of
// one step family on: the run does not fail, ezdxf loads every output without audit errors and
// finds every record its entities name, the model space's extents are what the step makes of
// them, and a flattened output holds no Z that ezdxf can see.
#include <gtest/gtest.h>

#include "corpus_run.h"
#include "ezdxf_check.h"
#include "job/job.h"
#include "kit/database.h"
#include "kit/ops/extents.h"
#include "platform/textfile.h"
#include "test_env.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// What a family does to the model space's extents.
enum class ExtentsRule {
    Unchanged,    // the geometry stays where it is
    Transformed,  // moved by the family's matrix
    FlatZ,        // X and Y unchanged, the Z range no larger
    Any,          // the step changes what is drawn (no check)
};

// One row of the table below: a test name, the switches put on a job before it runs, and what to
// check on each output. The matrix is read only under the Transformed rule, so the other rows
// leave it empty. The flat flag adds checkFlat to the extents rule. Two FlatZ rows, extrusions and
// explode-entities, leave it off, so single entities may keep a Z there as long as the Z range
// does not grow.
struct Family {
    const char* name;
    std::function<void(ZelTheigaConversion&)> switches;
    ExtentsRule rule;
    kit::Matrix3d matrix;  // Transformed
    bool flat = false;     // ezdxf finds no point with a Z, no thickness and no elevation
};

// Reads the drawing anew from disk, so the comparison covers what was saved and can be loaded
// again, not a database still in memory.
kit::Extents3d modelExtents(const QString& path)
{
    const std::unique_ptr<kit::Database> db = kit::readDrawing(path);
    return kit::geometricExtents(db->modelSpace());
}

// Maps all eight corners, because a rotation changes which corner is the smallest: a quarter turn
// about Z takes the box (0, 0) - (4, 2) to (-2, 0) - (0, 4), and the old minimum corner now has
// the largest X. The result equals the extents of the moved geometry only while axes are mapped
// onto axes. At 30 degrees, for example, the turned box can be larger than the box around the
// turned geometry.
kit::Extents3d transformedBox(const kit::Extents3d& e, const kit::Matrix3d& m)
{
    kit::Extents3d out;
    // The bits of i choose the corner: bit 0 for X, bit 1 for Y, bit 2 for Z, with a set bit
    // taking the maximum. So i = 5 is the corner of largest X, smallest Y and largest Z.
    for (int i = 0; i < 8; ++i)
        out.addPoint(m.apply({i & 1 ? e.maxPoint.x : e.minPoint.x, i & 2 ? e.maxPoint.y : e.minPoint.y,
                              i & 4 ? e.maxPoint.z : e.minPoint.z}));
    return out;
}

// The tolerance grows with the drawing but never falls below that of one unit: a size of 5000
// allows 0.005, a size of 0.1 still allows 0.000001. A NaN coordinate makes the comparison false
// and so fails the check.
bool near(double a, double b, double size)
{
    return std::fabs(a - b) <= 1e-6 * std::max(1.0, size);
}

// The family's check of one output: the model space's extents against the input's.
void checkExtents(const Family& family, const ZelTheigaConversion& job, const std::string& name)
{
    // Both files are read before the early return, so even a family without an extents check needs
    // an output the kit can load. An input whose model space has no valid extents, such as an
    // empty one, has nothing to compare and ends here too.
    const kit::Extents3d before = modelExtents(job.m_strInputFile);
    const kit::Extents3d after = modelExtents(job.m_strOutputFile);
    if (family.rule == ExtentsRule::Any || !before.isValid())
        return;
    kit::Extents3d expected = before;
    if (family.rule == ExtentsRule::Transformed)
        expected = transformedBox(before, family.matrix);
    // The larger of width and height sets the tolerance; Z takes no part. It is measured on the
    // expected box, so for a scaling family the tolerance is scaled as well.
    const double size = std::max(expected.maxPoint.x - expected.minPoint.x, expected.maxPoint.y - expected.minPoint.y);
    const bool z = family.rule != ExtentsRule::FlatZ;
    // X and Y must match under each rule that gets this far. Z joins only for Unchanged and
    // Transformed, as FlatZ has its own bounds below.
    EXPECT_TRUE(near(after.minPoint.x, expected.minPoint.x, size) && near(after.minPoint.y, expected.minPoint.y, size) &&
                near(after.maxPoint.x, expected.maxPoint.x, size) && near(after.maxPoint.y, expected.maxPoint.y, size) &&
                (!z || (near(after.minPoint.z, expected.minPoint.z, size) &&
                        near(after.maxPoint.z, expected.maxPoint.z, size))))
        << family.name << " " << name << ": expected (" << expected.minPoint.x << ", "
        << expected.minPoint.y << ", " << expected.minPoint.z << ") - (" << expected.maxPoint.x << ", "
        << expected.maxPoint.y << ", " << expected.maxPoint.z << "), got (" << after.minPoint.x << ", "
        << after.minPoint.y << ", " << after.minPoint.z << ") - (" << after.maxPoint.x << ", " << after.maxPoint.y
        << ", " << after.maxPoint.z << ")";
    // Zero is added to both bounds because flattening may move geometry to a height the input
    // never had. An input from Z 3 to 8 may end at 0, which lies outside 3 to 8 but inside the
    // allowed 0 to 8; one from -2 to 5 must stay within -2 to 5. These two comparisons have no
    // tolerance.
    if (family.rule == ExtentsRule::FlatZ) {
        // Kinds the step does not flatten (3D faces, meshes, old-style 2D polylines) keep
        // their heights: the Z range does not grow.
        EXPECT_GE(after.minPoint.z, std::min(before.minPoint.z, 0.0)) << family.name << " " << name;
        EXPECT_LE(after.maxPoint.z, std::max(before.maxPoint.z, 0.0)) << family.name << " " << name;
    }
}

// A flattened output as ezdxf reads it: no entity of any kind keeps a Z, a thickness or an
// elevation.
void checkFlat(const Family& family, const ZelTheigaConversion& job, const std::string& name)
{
    QString error;
    const QJsonObject json = testenv::ezdxfEntities(job.m_strOutputFile, &error);
    // Without this stop a failed read would pass: an empty object has no "entities", the loop
    // would run zero times and nothing would count as raised. The assertion leaves only this
    // function; the run goes on with the next drawing.
    ASSERT_FALSE(json.isEmpty()) << family.name << " " << name << ": " << error.toStdString();
    int raised = 0;
    std::string first;
    for (const QJsonValue& v : json.value(QStringLiteral("entities")).toArray()) {
        const QJsonObject e = v.toObject();
        const QJsonObject attribs = e.value(QStringLiteral("attribs")).toObject();
        // An attribute the entity lacks reads as 0 and so counts as flat.
        bool z = attribs.value(QStringLiteral("thickness")).toDouble() != 0.0;
        const QJsonValue elevation = attribs.value(QStringLiteral("elevation"));
        // The elevation can be a plain number or a point, of which only the third coordinate
        // matters: 2.5 and [0, 0, 2.5] both count as raised.
        z |= (elevation.isArray() ? elevation.toArray().at(2).toDouble() : elevation.toDouble()) != 0.0;
        // A point with only two coordinates has no element 2, which Qt reads as 0, so it counts as
        // flat.
        for (const QJsonValue& p : e.value(QStringLiteral("points")).toArray())
            z |= p.toArray().at(2).toDouble() != 0.0;
        // The counter goes up only for raised entities, and only the first one is described. The
        // message then gives the type and handle to look for, while the count shows how many there
        // are.
        if (z && raised++ == 0)
            first = e.value(QStringLiteral("type")).toString().toStdString() + " #" +
                    attribs.value(QStringLiteral("handle")).toString().toStdString();
    }
    EXPECT_EQ(raised, 0) << family.name << " " << name << ": first " << first;
}

// Switches only the GUI option file sets: an option file with those keys on that saves DXF in
// the drawing's own version into the folder of the output the test chose.
void useOptionFile(ZelTheigaConversion& j, std::initializer_list<const char*> keys)
{
    // Keys and values alternate line by line, and a key includes its brackets: "[IDC_TGK53_31]" is
    // followed by "1". Keys passed in must be written the same way.
    QStringList lines{QStringLiteral("TRMX2010950"), QStringLiteral("[2010-g_bDWG]"), QStringLiteral("0"),
                      QStringLiteral("[2010-g_bOriginVersion]"), QStringLiteral("1")};
    for (const char* key : keys)
        lines << QString::fromLatin1(key) << QStringLiteral("1");
    j.m_strOptionFile = testenv::testDir() + QStringLiteral("/corpus.opt");
    platform::writeTextLines(j.m_strOptionFile, lines);
    j.m_bReadOptionFile = true;
    // The folder is taken from the job's output file, so that must be set before a family's
    // switches are applied.
    j.m_strOutputFolder = QFileInfo(j.m_strOutputFile).path();
}

// The parameter is an index into kFamilies, not a family itself, so each row runs through both
// tests below.
class StepsCorpus : public ::testing::TestWithParam<int> {};

// The names must differ: test names are made from them, and the work and output folders contain
// them. The lambdas capture nothing and run only when a job is prepared, so paths such as the test
// folder are asked for then and not while this table is being initialised.
const Family kFamilies[] = {
    {"explode-model-space", [](ZelTheigaConversion& j) { j.m_bExplodeBlocks = true; }, ExtentsRule::Unchanged, {}},
    {"explode-all", [](ZelTheigaConversion& j) { j.m_bExplodeAllBlockRefs = true; }, ExtentsRule::Unchanged, {}},
    {"move-rotate-scale",
     [](ZelTheigaConversion& j) {
         // These values and the row's matrix describe the same move and must be changed together;
         // the 90 degrees here are pi / 2 there. Rotation, translation and scaling do not commute,
         // so the order of the product matters as well. A quarter turn keeps transformedBox exact.
         j.m_b04_MoveX = j.m_b04_MoveY = j.m_b04_Rotate = j.m_b04_ScaleXYZ = true;
         j.m_d04_MoveX = 100;
         j.m_d04_MoveY = -50;
         j.m_d04_Rotate = 90;
         j.m_d04_ScaleXYZ = 2;
     },
     ExtentsRule::Transformed,
     kit::Matrix3d::scaling(2) * kit::Matrix3d::translation({100, -50, 0}) * kit::Matrix3d::rotation(std::numbers::pi / 2)},
    {"dimensions-to-blocks", [](ZelTheigaConversion& j) { j.m_b01_DimToBlock = true; }, ExtentsRule::Unchanged, {}},
    {"bylayer-split",
     [](ZelTheigaConversion& j) { j.m_b13_ByLayerAll = j.m_b13_ByLayerAllSplit = j.m_b13_ByLayerAllFirst = true; },
     ExtentsRule::Unchanged, {}},
    {"bylayer-in-blocks", [](ZelTheigaConversion& j) { j.m_b13_ByLayerNo = true; j.m_i13_ByLayerNo = 7; },
     ExtentsRule::Unchanged, {}},
    {"z-to-zero", [](ZelTheigaConversion& j) { j.m_b04_z0 = true; }, ExtentsRule::FlatZ, {}, true},
    {"operations-colours-headers-blocks",
     [](ZelTheigaConversion& j) {
         j.m_bTGK35_22 = j.m_bTGK41_32 = j.m_bTGK51_1 = j.m_bTGK53_11 = j.m_bTGK53_12 = true;
         j.m_bTGK61_1 = j.m_bTGK61_2 = j.m_bTGK61_4 = true;
         j.m_strEBK61_1 = QStringLiteral("2");
         j.m_bTGK99 = j.m_bTGK32_11 = j.m_bTGK56_10 = j.m_bTGK53_21 = j.m_bTGK32_31 = true;
         j.m_bTGK54 = true;
     },
     ExtentsRule::Any, {}},
    {"flatten-rebuild-polylines", [](ZelTheigaConversion& j) { j.m_b04_xy0 = true; }, ExtentsRule::FlatZ, {}, true},
    {"attributes-to-texts", [](ZelTheigaConversion& j) { j.m_b01_AttribToText = true; }, ExtentsRule::Unchanged, {}},
    {"extrusions", [](ZelTheigaConversion& j) { useOptionFile(j, {"[IDC_TGK53_31]"}); }, ExtentsRule::FlatZ, {}},
    {"colour-table-and-lineweights",
     [](ZelTheigaConversion& j) {
         // Colours and lineweights are not compared by this row's check; it only makes sure that
         // changing them leaves the geometry in place.
         j.m_b15_ColorTable = j.m_bLineWeightScale = true;
         j.m_arrColorChangeOld = {1, 256, 7, -255000000};
         j.m_arrColorChangeNew = {5, 3, -255000000, 257};
         j.m_dLWscale = 2.0;
     },
     ExtentsRule::Unchanged, {}},
    {"empty-texts-and-layer-purge",
     [](ZelTheigaConversion& j) { j.m_b01_DelEmptyText = j.m_b01_Purge_Layer = true; }, ExtentsRule::Unchanged, {}},
    {"objects-of-off-and-frozen-layers",
     [](ZelTheigaConversion& j) { j.m_b01_Purge_Layer_Off = j.m_b01_Purge_Layer_Frozen = true; }, ExtentsRule::Any, {}},
    {"only-curves", [](ZelTheigaConversion& j) { j.m_b14_DeleteNotCurves = true; }, ExtentsRule::Any, {}},
    {"curve-clean-up",
     [](ZelTheigaConversion& j) {
         j.m_b12_LineToPoint = j.m_b12_EllipseToCircle = j.m_b12_SplineToLines = true;
         j.m_d12_EllToCirc_Tolerance = 5;
     },
     ExtentsRule::Any, {}},
    {"layer-table",
     [](ZelTheigaConversion& j) {
         j.m_arrLayerOld = {QStringLiteral("0"), QStringLiteral("ALL"), QStringLiteral("0"), QString()};
         j.m_arrLayerNew = {QStringLiteral("ALL"), QStringLiteral("Renamed"), QStringLiteral("Zero"), QString()};
         j.m_arrLayerState = {QStringLiteral("*   M+++  *"), QStringLiteral("*-+-R   + *"), QStringLiteral("*   R   + *"),
                              QStringLiteral("*   E    4*")};
     },
     ExtentsRule::Any, {}},
    {"prototype",
     [](ZelTheigaConversion& j) {
         // The prototype is itself a drawing with content, so the Unchanged rule also shows that
         // none of its geometry alters the model space's extents.
         j.m_bProtoName = true;
         j.m_strProtoName = testenv::testDrawingsDir() + QStringLiteral("/sample_AC1018_ascii.dxf");
     },
     ExtentsRule::Unchanged, {}},
    {"index-to-rgb", [](ZelTheigaConversion& j) { j.m_b15_IndexToRGB = true; }, ExtentsRule::Unchanged, {}},
    {"rgb-to-index-uniform",
     [](ZelTheigaConversion& j) {
         j.m_bRGBToIndex = j.m_b13_UniformColor = j.m_bLineWeight0 = true;
         j.m_i13_UniformColor = -10020030;
     },
     ExtentsRule::Unchanged, {}},
    {"text-style", [](ZelTheigaConversion& j) { j.m_b08_stilstandard = true; }, ExtentsRule::Unchanged, {}},
    {"umlauts",
     [](ZelTheigaConversion& j) {
         j.m_b16_DOStoWIN = true;
         j.m_str16_DOS = QStringLiteral("DOS");
         j.m_str16_WIN = QStringLiteral("Windows");
     },
     ExtentsRule::Unchanged, {}},
    {"explode-entities",
     [](ZelTheigaConversion& j) {
         // Many explode switches run together in one job, so their effects on each other are
         // covered, but a failure does not tell which switch caused it.
         j.m_bExplodeProxies = j.m_b14_ExplodeWhipeOut = j.m_b09_ExplodeLeader = j.m_b02_ExplodeHatch = true;
         j.m_bExplodeRegions = j.m_b09_MlineToPoly = j.m_b09_PolyNetToSolid = j.m_b16_ExplodeMText = true;
         j.m_bExplodeMTexts = j.m_b09_SplineToPoly = j.m_b09_EllipseToPoly = j.m_b09_3dPolyto2D = true;
         j.m_b09_SolidToPoly = j.m_b09_3DFaceToPoly = j.m_b09_TraceToSolid = true;
     },
     ExtentsRule::FlatZ, {}},  // the 3D polylines become flat 2D polylines
    {"bind-xrefs", [](ZelTheigaConversion& j) { j.m_bBindExternalRefs = true; }, ExtentsRule::Unchanged, {}},
    {"explode-groups", [](ZelTheigaConversion& j) { j.m_bExplodeGroups = true; }, ExtentsRule::Unchanged, {}},
};

}  // namespace

TEST_P(StepsCorpus, EveryDrawingThroughTheDriverIsCleanAndKeepsItsExtents)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    const Family& family = kFamilies[GetParam()];
    const QString tag = QString::fromLatin1(family.name);
    RunCorpusThroughDriver(dir, {.label = family.name,
                                 .work = testenv::testDir() + QStringLiteral("/work-%1/").arg(tag),
                                 .out = testenv::testDir() + QStringLiteral("/out-%1/").arg(tag),
                                 .switches = family.switches,
                                 .check = [&](const ZelTheigaConversion& job, const std::string& name) {
                                     // A failed extents check does not stop the lambda, so a flat
                                     // family reports remaining heights in the same run.
                                     checkExtents(family, job, name);
                                     if (family.flat)
                                         checkFlat(family, job, name);
                                 }});
    // Looked at once after all drawings: a message shown during the run fails the test even if the
    // outputs passed, and the texts are printed to tell what it was.
    EXPECT_TRUE(testenv::recorder().shown().empty()) << testenv::recorder().texts().join(u'\n').toStdString();
}

// A drawing whose blocks refer to themselves (SELF -> SELF, A -> B -> A, C -> A; made by ezdxf
// with tests/kit/make_cyclic_blocks.py) goes through every family: each run ends (the test's
// time limit bounds it), and ezdxf reads what it saved.
TEST_P(StepsCorpus, ADrawingWithCyclicBlocksEndsInEveryFamily)
{
    const Family& family = kFamilies[GetParam()];
    const QString tag = QString::fromLatin1(family.name);
    const QString dir = testenv::testDir() + QStringLiteral("/cyclic-%1/").arg(tag);
    // The folder must exist before the script writes into it. The work and output folders lie
    // beside it, not inside, so the input folder holds just the one drawing.
    QDir().mkpath(dir);
    QProcess make;
    make.start(QStringLiteral("/usr/bin/python3"),
               {QDir(testenv::sourceDir()).filePath(QStringLiteral("tests/kit/make_cyclic_blocks.py")),
                dir + QStringLiteral("cyclic.dxf")});
    // The wait is false if Python cannot be started or needs more than 120 seconds, and the exit
    // code is read only after a finished run. Stopping here keeps a failed script from looking
    // like a failed conversion.
    ASSERT_TRUE(make.waitForFinished(120000) && make.exitCode() == 0) << make.readAllStandardError().toStdString();
    // The check is left empty, so neither extents nor flatness are compared here, even for the
    // flat families.
    const QStringList outputs =
        RunCorpusThroughDriver(dir, {.label = family.name,
                                     .work = testenv::testDir() + QStringLiteral("/cyclic-work-%1/").arg(tag),
                                     .out = testenv::testDir() + QStringLiteral("/cyclic-out-%1/").arg(tag),
                                     .switches = family.switches,
                                     .check = {},
                                     .blockCycles = true});
    // One input must give exactly one output; a run that ended without saving would give none.
    EXPECT_EQ(outputs.size(), 1) << family.name;
}

// The range excludes its end, so it covers each valid index, and a new row in the table is picked
// up without a change here.
INSTANTIATE_TEST_SUITE_P(Families, StepsCorpus, ::testing::Range(0, int(std::size(kFamilies))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Googletest allows only letters, digits and underscores in these
                             // names, while the family names contain hyphens, so they go through
                             // CorpusTestName first.
                             return CorpusTestName(kFamilies[info.param].name);
                         });
