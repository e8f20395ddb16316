// Block reference explosion: inheritance of the parts, attribute definitions dropped,
// dimension and hatch blocks kept, nested blocks dissolved in passes, block definitions that
// other references still use keep their geometry, and blocks that contain themselves left.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "kit/ops/blocks.h"
#include "steps/entity_steps.h"
#include "step_support.h"
#include "test_env.h"

namespace {

// Block "B": a ByBlock line on layer "0", a line with linetype "byblock" on "Walls", a text
// and an attribute definition.
kit::BlockTableRecord* addBlockB(kit::Database* db)
{
    kit::BlockTableRecord* b = kit::createBlockRecord(db, QStringLiteral("B"));
    kit::Line* first = opsfix::addLine(b, {0, 0, 0}, {1, 0, 0});
    first->setLayer(QStringLiteral("0"));
    first->setColor(kit::Color::byBlock());
    kit::Line* second = opsfix::addLine(b, {0, 1, 0}, {1, 1, 0});
    second->setLayer(QStringLiteral("Walls"));
    second->setLinetype(QStringLiteral("byblock"));
    opsfix::addText(b, {0, 2, 0}, 1.0, QStringLiteral("T"));
    auto* def = kit::newEntity<kit::AttributeDefinition>(db);
    def->setString(2, QStringLiteral("TAG"), "AcDbAttributeDefinition");
    b->appendEntity(def);
    return b;
}

kit::BlockReference* addReference(kit::BlockTableRecord* r, const QString& block)
{
    kit::BlockReference* ref = opsfix::addInsert(r, block, {10, 0, 0});
    ref->setLayer(QStringLiteral("Spare"));
    ref->setColorIndex(1);
    ref->setLinetype(QStringLiteral("DASHED"));
    return ref;
}

}  // namespace

TEST(BlockExplosion, ModelSpaceReferencesBecomeTheirPartsWithTheReferencesProperties)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* b = addBlockB(db.get());
    addReference(db->modelSpace(), QStringLiteral("B"));
    s.job.m_bExplodeBlocks = true;

    EXPECT_TRUE(ZelExplodeModelSpaceBlocks(s.job, *db));
    EXPECT_FALSE(s.job.m_bFailed);
    EXPECT_TRUE(liveOf<kit::BlockReference>(db->modelSpace()).empty());
    const auto lines = liveOf<kit::Line>(db->modelSpace());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->layer(), u"Spare");
    EXPECT_EQ(lines[0]->colorIndex(), 1);
    EXPECT_TRUE(opsfix::near(lines[0]->startPoint(), {10, 0, 0}));
    EXPECT_EQ(lines[1]->layer(), u"Walls");
    EXPECT_EQ(lines[1]->linetype(), u"DASHED");
    EXPECT_EQ(liveOf<kit::Text>(db->modelSpace()).size(), 1u);
    EXPECT_TRUE(liveOf<kit::AttributeDefinition>(db->modelSpace()).empty());
    // No reference is left: the block definition loses its curves and keeps the rest.
    EXPECT_TRUE(liveOf<kit::Line>(b).empty());
    EXPECT_EQ(liveOf<kit::Text>(b).size(), 2u);  // the text and the attribute definition
}

TEST(BlockExplosion, ABlockStillInsertedElsewhereKeepsItsGeometry)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* b = addBlockB(db.get());
    addReference(db->modelSpace(), QStringLiteral("B"));
    addReference(db->paperSpace(), QStringLiteral("B"));
    s.job.m_bExplodeBlocks = true;

    ZelExplodeModelSpaceBlocks(s.job, *db);
    EXPECT_EQ(liveOf<kit::Line>(b).size(), 2u);
    EXPECT_EQ(liveOf<kit::BlockReference>(db->paperSpace()).size(), 1u);
}

TEST(BlockExplosion, DimensionAndHatchBlocksStayAndSwitchesOffDoNothing)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    for (const char* name : {"*D1", "*X2", "*U3"}) {
        kit::BlockTableRecord* r = kit::createBlockRecord(db.get(), QString::fromLatin1(name), {}, 1);
        opsfix::addLine(r, {0, 0, 0}, {1, 1, 0});
        opsfix::addInsert(db->modelSpace(), QString::fromLatin1(name), {0, 0, 0});
    }
    EXPECT_FALSE(ZelExplodeModelSpaceBlocks(s.job, *db));
    EXPECT_FALSE(ZelExplodeAllBlocks(s.job, *db));
    EXPECT_EQ(liveOf<kit::BlockReference>(db->modelSpace()).size(), 3u);

    s.job.m_bExplodeAllBlockRefs = true;
    EXPECT_TRUE(ZelExplodeAllBlocks(s.job, *db));
    const auto refs = liveOf<kit::BlockReference>(db->modelSpace());
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0]->blockName(), u"*D1");
    EXPECT_EQ(refs[1]->blockName(), u"*X2");
    EXPECT_EQ(liveOf<kit::Line>(db->modelSpace()).size(), 1u);
}

TEST(BlockExplosion, AllBlocksDissolvesNestingInPassesAndLeavesNoReference)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* c = kit::createBlockRecord(db.get(), QStringLiteral("C"));
    opsfix::addLine(c, {0, 0, 0}, {1, 0, 0});
    kit::BlockTableRecord* b = kit::createBlockRecord(db.get(), QStringLiteral("B"));
    opsfix::addInsert(b, QStringLiteral("C"), {1, 0, 0});
    kit::BlockTableRecord* a = kit::createBlockRecord(db.get(), QStringLiteral("A"));
    opsfix::addInsert(a, QStringLiteral("B"), {1, 0, 0});
    opsfix::addInsert(db->modelSpace(), QStringLiteral("A"), {1, 0, 0});
    opsfix::addInsert(db->paperSpace(), QStringLiteral("A"), {0, 5, 0});
    s.job.m_bExplodeAllBlockRefs = true;
    s.job.m_nEntities = 5;
    s.job.SetStepText(QStringLiteral("Conversion Step 4"));

    EXPECT_TRUE(ZelExplodeAllBlocks(s.job, *db));
    EXPECT_FALSE(s.job.m_bFailed);
    for (const kit::BlockTableRecord* r : {db->modelSpace(), db->paperSpace(), a, b}) {
        EXPECT_TRUE(liveOf<kit::BlockReference>(r).empty()) << r->name().toStdString();
        ASSERT_EQ(liveOf<kit::Line>(r).size(), 1u) << r->name().toStdString();
    }
    EXPECT_TRUE(opsfix::near(liveOf<kit::Line>(db->modelSpace())[0]->startPoint(), {3, 0, 0}));
    EXPECT_TRUE(s.view.stepTexts.contains(QStringLiteral("Conversion Step 4: A")));
    EXPECT_EQ(s.view.position, 100);
}

namespace {

// The drawing of tests/kit/make_cyclic_blocks.py (SELF -> SELF, A -> B -> A, C -> A, plain D),
// made by ezdxf and read by the kit.
std::unique_ptr<kit::Database> readCyclicDrawing(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QDir(testenv::sourceDir()).filePath(QStringLiteral("tests/kit/make_cyclic_blocks.py")), path});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return nullptr;
    return kit::Database::readDrawing(path);
}

// The blocks each block refers to, as ezdxf reads the file (tests/kit/block_refs_check.py).
QJsonObject referencesByEzdxf(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QDir(testenv::sourceDir()).filePath(QStringLiteral("tests/kit/block_refs_check.py")), path});
    p.waitForFinished(120000);
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QString names(const QJsonObject& refs, const char* block)
{
    QStringList out;
    for (const QJsonValue& v : refs.value(QLatin1String(block)).toArray())
        out << v.toString();
    return out.join(u',');
}

}  // namespace

// Blocks that contain themselves end both explosions: their references stay as they are, the
// other references are exploded, and the saved drawing holds the cyclic blocks unchanged.
TEST(BlockExplosion, BlocksThatContainThemselvesAreLeftAndTheStepsEnd)
{
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "all blocks" : "model space");
        StepJob s;
        const QString path = QDir(testenv::testDir()).filePath(QStringLiteral("cyclic.dxf"));
        const auto db = readCyclicDrawing(path);
        ASSERT_TRUE(db);
        s.job.m_bExplodeBlocks = !all;
        s.job.m_bExplodeAllBlockRefs = all;
        s.job.m_nEntities = 20;
        EXPECT_TRUE(all ? ZelExplodeAllBlocks(s.job, *db) : ZelExplodeModelSpaceBlocks(s.job, *db));
        EXPECT_FALSE(s.job.m_bFailed);
        // SELF and A stay; C's reference to A comes out of C; D is exploded.
        QStringList left;
        for (const kit::BlockReference* r : liveOf<kit::BlockReference>(db->modelSpace()))
            left << r->blockName().toUpper();
        EXPECT_EQ(left.join(u',').toStdString(), "SELF,A,A");
        EXPECT_EQ(liveOf<kit::Line>(db->modelSpace()).size(), 3u);

        const QString saved = QDir(testenv::testDir()).filePath(QStringLiteral("saved.dxf"));
        db->save(saved, kit::SaveType::DXF, db->version());
        const QJsonObject refs = referencesByEzdxf(saved);
        EXPECT_EQ(names(refs, "*MODEL_SPACE").toStdString(), "SELF,A,A");
        EXPECT_EQ(names(refs, "SELF").toStdString(), "SELF,SELF");
        EXPECT_EQ(names(refs, "A").toStdString(), "B,B");
        EXPECT_EQ(names(refs, "B").toStdString(), "A,A");
        EXPECT_EQ(names(refs, "C").toStdString(), "A");
    }
}
