// DWG writing of drawings whose DXF leaves the owners out (group 330, as R13 DXF does): entities
// go into model space or, with group 67, paper space; a block's BLOCK and ENDBLK belong to the
// block record of its name.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>
#include <string>

#include "dwg_samples.h"
#include "kit/dwg/read_database.h"
#include "kit/dwg/write_database.h"
#include "kit/symboltables.h"
#include "libredwg_run.h"
#include "test_env.h"

namespace {

// The DXF without the 330 groups of its BLOCKS and ENTITIES sections.
std::string withoutOwners(const QByteArray& dxf)
{
    const QList<QByteArray> lines = dxf.split('\n');
    std::string out;
    bool strip = false;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const QByteArray code = lines[i].trimmed(), value = lines[i + 1].trimmed();
        if (code == "2" && i >= 2 && lines[i - 1].trimmed() == "SECTION")
            strip = value == "BLOCKS" || value == "ENTITIES";
        if (strip && code == "330")
            continue;
        out += lines[i].toStdString() + "\n" + lines[i + 1].toStdString() + "\n";
    }
    return out;
}

// Live entities by block name.
QMap<QString, int> entitiesByBlock(const kit::Database& db)
{
    QMap<QString, int> out;
    for (const kit::SymbolTableRecord* r : db.blockTable()->records())
        for (const kit::Entity* e : static_cast<const kit::BlockTableRecord*>(r)->entities())
            out[r->name().toUpper()] += !e->isErased();
    return out;
}

TEST(DwgWriteOwners, EntitiesWithoutOwnersKeepTheirSpaceAndBlock)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    const QByteArray original = dwgsamples::readAll(dir + "/sample_AC1015_ascii.dxf");
    const std::string dxf = withoutOwners(original);
    ASSERT_LT(dxf.size() + 1000, size_t(original.size()));
    const auto source = kit::Database::readDxf(dxf.data(), dxf.size());
    const auto withOwners = kit::Database::readDxf(original.constData(), size_t(original.size()));
    const QMap<QString, int> expected = entitiesByBlock(*source);
    ASSERT_EQ(expected, entitiesByBlock(*withOwners));
    ASSERT_GT(expected.value(QStringLiteral("*MODEL_SPACE")), 100);
    for (const kit::Version v : {kit::Version::AC1015, kit::Version::AC1032}) {
        SCOPED_TRACE(kit::versionName(v).toStdString());
        kit::dwg::WriteReport report, reportWithOwners;
        const QByteArray bytes = kit::dwg::writeDatabase(*source, v, {}, &report);
        const auto back = kit::dwg::readDatabase(bytes);
        EXPECT_EQ(entitiesByBlock(*back),
                  entitiesByBlock(*kit::dwg::readDatabase(kit::dwg::writeDatabase(*withOwners, v, {}, &reportWithOwners))));
        EXPECT_EQ(report.droppedByKind, reportWithOwners.droppedByKind);
        // LibreDWG finds the model space too (but for the tables, which dwg2dxf leaves out).
        int written = 0;
        for (const kit::Entity* e : back->modelSpace()->entities())
            written += !e->isErased() && qstrcmp(e->dxfName(), "ACAD_TABLE") != 0;
        ASSERT_GT(written, 100);
        const QString path = testenv::testDir() + "/owners.dwg";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const QJsonObject model = libredwg::readNative(libredwg::nativeBinDir(dir), {path})
                                      .value(0)
                                      .value("entities")
                                      .toObject()
                                      .value("model")
                                      .toObject();
        int found = 0;
        for (const QString& kind : model.keys())
            found += model.value(kind).toInt();
        EXPECT_EQ(found, written);
    }
}

}  // namespace
