// The test drawings: exploding every block reference of every layout, saving and reading back
// gives a drawing that ezdxf loads without audit errors and whose extents are unchanged.
#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "kit/database.h"
#include "kit/ops/explode.h"
#include "kit/ops/extents.h"
#include "kit/ops/simplify.h"
#include "ezdxf_check.h"
#include "test_env.h"

using namespace kit;

namespace {

QStringList dxfFiles(const QString& dir)
{
    QStringList out;
    for (const QString& f : QDir(dir).entryList({QStringLiteral("*.dxf")}, QDir::Files, QDir::Name))
        out << QDir(dir).filePath(f);
    if (out.isEmpty())
        ADD_FAILURE() << "no DXF drawings in " << dir.toStdString();  // a test of nothing passes
    return out;
}

std::vector<BlockTableRecord*> layouts(const Database& db)
{
    std::vector<BlockTableRecord*> out;
    for (SymbolTableRecord* r : db.blockTable()->records()) {
        auto* b = cast<BlockTableRecord>(r);
        if (b && !b->isErased() && b->isLayout())
            out.push_back(b);
    }
    return out;
}

// Explodes every reference in the record, the parts' references included.
int explodeAll(BlockTableRecord* r)
{
    int count = 0;
    for (EntityIterator it = r->newIterator(); !it.done() && count < 1000000; it.step()) {
        if (it.entity()->isKindOf<BlockReference>() && explodeToOwnerSpace(it.entity(), nullptr, r) == OpStatus::Ok)
            ++count;
    }
    return count;
}

bool close(const Extents3d& a, const Extents3d& b)
{
    if (a.isValid() != b.isValid())
        return false;
    if (!a.isValid())
        return true;
    const double size = std::max({a.maxPoint.x - a.minPoint.x, a.maxPoint.y - a.minPoint.y, 1.0});
    const double tol = 1e-6 * size;
    auto same = [&](double x, double y) { return std::fabs(x - y) <= tol; };
    return same(a.minPoint.x, b.minPoint.x) && same(a.minPoint.y, b.minPoint.y) && same(a.maxPoint.x, b.maxPoint.x)
        && same(a.maxPoint.y, b.maxPoint.y) && same(a.minPoint.z, b.minPoint.z) && same(a.maxPoint.z, b.maxPoint.z);
}

// Every file must load in ezdxf without audit errors.
void expectEzdxfClean(const QStringList& files)
{
    const QStringList failures = testenv::ezdxfFailures(files);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

}  // namespace

TEST(KitOpsCorpus, ExplodeAllReferencesSaveReload)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    const QStringList files = dxfFiles(dir);
    ASSERT_FALSE(files.isEmpty());
    QStringList saved;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        auto db = readDrawing(file);
        std::vector<Extents3d> before;
        for (BlockTableRecord* r : layouts(*db))
            before.push_back(geometricExtents(r));
        int exploded = 0;
        for (BlockTableRecord* r : layouts(*db))
            exploded += explodeAll(r);
        EXPECT_GT(exploded, 0);
        for (BlockTableRecord* r : layouts(*db))
            for (EntityIterator it = r->newIterator(); !it.done(); it.step())
                EXPECT_FALSE(it.entity()->isKindOf<BlockReference>()
                             && cast<BlockReference>(it.entity())->blockTableRecord())
                    << "a reference is left";
        const QString out = QDir(testenv::testDir()).filePath(QFileInfo(file).completeBaseName() + QStringLiteral("-exploded.dxf"));
        db->save(out, SaveType::DXF, db->version());
        saved << out;
        auto back = readDrawing(out);
        const auto spaces = layouts(*back);
        ASSERT_EQ(spaces.size(), before.size());
        for (size_t i = 0; i < spaces.size(); ++i) {
            const Extents3d after = geometricExtents(spaces[i]);
            EXPECT_TRUE(close(before[i], after))
                << spaces[i]->name().toStdString() << ": (" << before[i].minPoint.x << "," << before[i].minPoint.y
                << ")-(" << before[i].maxPoint.x << "," << before[i].maxPoint.y << ") became (" << after.minPoint.x
                << "," << after.minPoint.y << ")-(" << after.maxPoint.x << "," << after.maxPoint.y << ")";
        }
    }
    expectEzdxfClean(saved);
}

// Exploding every entity kind the kit can explode (in model space, until nothing explodes)
// also gives drawings that ezdxf loads without audit errors.
TEST(KitOpsCorpus, ExplodeEveryKindSaveReload)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    QStringList saved;
    for (const QString& file : dxfFiles(dir)) {
        if (!file.contains(QLatin1StringView("ascii")))
            continue;  // the binary files hold the same drawings
        SCOPED_TRACE(file.toStdString());
        auto db = readDrawing(file);
        BlockTableRecord* ms = db->modelSpace();
        std::map<QString, int> exploded;
        int steps = 0;
        for (EntityIterator it = ms->newIterator(); !it.done() && steps < 1000000; it.step(), ++steps) {
            Entity* e = it.entity();
            const QString kind = QString::fromLatin1(e->dxfName());
            if (explodeToOwnerSpace(e, nullptr, ms) == OpStatus::Ok)
                ++exploded[kind];
        }
        EXPECT_GT(exploded[QStringLiteral("POLYLINE")] + exploded[QStringLiteral("LWPOLYLINE")], 0);
        const QString out = QDir(testenv::testDir()).filePath(QFileInfo(file).completeBaseName() + QStringLiteral("-all.dxf"));
        db->save(out, SaveType::DXF, db->version());
        saved << out;
        EXPECT_NO_THROW(readDrawing(out));
    }
    expectEzdxfClean(saved);
}

// The test drawings hold no proxy entity, but entities saved into versions that cannot hold
// them (meshes in R2000 to R2007 drawings) keep their look as proxy graphics: every such
// graphics block decodes into entities.
TEST(KitOpsCorpus, ProxyGraphicsDecode)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    int decoded = 0;
    for (const QString& file : dxfFiles(dir)) {
        SCOPED_TRACE(file.toStdString());
        auto db = readDrawing(file);
        for (SymbolTableRecord* r : db->blockTable()->records()) {
            auto* b = cast<BlockTableRecord>(r);
            if (!b)
                continue;
            for (EntityIterator it = b->newIterator(); !it.done(); it.step()) {
                std::vector<Entity*> parts;
                OpStatus s = OpStatus::NotApplicable;
                EXPECT_NO_THROW(s = explodeProxyGraphics(it.entity(), parts)) << it.entity()->dxfName();
                if (s == OpStatus::Ok) {
                    EXPECT_FALSE(parts.empty());
                    ++decoded;
                }
            }
        }
    }
    EXPECT_GT(decoded, 0);
}

// Simplifying with every option on leaves, in every space of every test drawing, no kind a
// simplification takes apart, and a drawing that ezdxf loads without audit errors.
TEST(KitOpsCorpus, SimplifyWithEveryOptionSaveReload)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    const SimplifyOptions all{.textsToLines = true, .arcsToPolylines = true, .dashesToPieces = true, .removeLayers = true};
    QStringList saved;
    for (const QString& file : dxfFiles(dir)) {
        if (!file.contains(QLatin1StringView("ascii")))
            continue;  // the binary files hold the same drawings
        SCOPED_TRACE(file.toStdString());
        auto db = readDrawing(file);
        const SimplifyResult result = simplifyDrawing(*db, all);
        EXPECT_GT(result.exploded, 0);
        EXPECT_GT(result.textsOutlined + result.arcsFlattened, 0);
        for (BlockTableRecord* r : layouts(*db))
            for (EntityIterator it = r->newIterator(); !it.done(); it.step()) {
                const Entity* e = it.entity();
                EXPECT_FALSE(e->isKindOf<Dimension>() || e->isKindOf<MText>() || e->isKindOf<Text>() ||
                             e->isKindOf<Arc>() || e->isKindOf<Circle>() || e->isKindOf<Ellipse>() ||
                             e->isKindOf<Leader>() || (e->isKindOf<BlockReference>() && !cast<BlockReference>(e)
                                                                                               ->blockTableRecord()
                                                                                               .as<BlockTableRecord>()
                                                                                               ->isFromExternalReference()))
                    << e->dxfName();
                EXPECT_EQ(e->layer(), QStringLiteral("0"));
            }
        const QString out =
            QDir(testenv::testDir()).filePath(QFileInfo(file).completeBaseName() + QStringLiteral("-simplified.dxf"));
        db->save(out, SaveType::DXF, db->version());
        saved << out;
        EXPECT_NO_THROW(readDrawing(out));
    }
    expectEzdxfClean(saved);
}
