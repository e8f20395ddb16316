// DWG table records: what a record's DXF of an older release keeps outside its own groups comes
// back into the DWG (a linetype's upright texts), read by our reader and by LibreDWG's dwg2dxf.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <vector>

#include "kit/database.h"
#include "kit/dwg/read_database.h"
#include "kit/dwg/write_database.h"
#include "test_env.h"

namespace {

constexpr uint64_t kGasLine = 0x6B2;

// The flags (74) of the linetype's dashes.
std::vector<int> dashFlags(const kit::Database& db)
{
    std::vector<int> flags;
    const kit::Object* o = db.object(kGasLine);
    if (!o)
        return flags;
    const kit::TagList& g = o->groups();
    for (int i = 0; i < g.size(); ++i)
        if (g.code(i) == 74)
            flags.push_back(int(g.toInt(i)));
    return flags;
}

// The flags (74) of the dashes of the linetype GAS_LINE in an ASCII DXF.
std::vector<int> dashFlags(const QByteArray& dxf)
{
    std::vector<int> flags;
    const QList<QByteArray> lines = dxf.split('\n');
    bool inGasLine = false;
    for (qsizetype k = 0; k + 1 < lines.size(); k += 2) {
        const int code = lines[k].trimmed().toInt();
        const QByteArray value = lines[k + 1].trimmed();
        if (code == 0)
            inGasLine = false;
        else if (code == 2 && value == "GAS_LINE")
            inGasLine = true;
        else if (inGasLine && code == 74)
            flags.push_back(value.toInt());
    }
    return flags;
}

// AutoCAD's DXF of R2010 keeps the text of GAS_LINE upright (its flags' bit 8) only in the
// linetype's round-trip record; an R2018 DWG holds it in the dash's flags, which R2018's DXF gives.
TEST(DwgTableRecords, UprightLinetypeTextOfAnOlderDxfKeptInTheDwg)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    const auto source = kit::Database::readDrawing(QDir(dir).filePath(QStringLiteral("sample_AC1024_ascii.dxf")));
    ASSERT_TRUE(source);
    ASSERT_EQ(dashFlags(*source), (std::vector<int>{0, 2, 0}));
    const QByteArray dwg = kit::dwg::writeDatabase(*source, kit::Version::AC1032, {}, nullptr);
    ASSERT_FALSE(dwg.isEmpty());

    kit::dwg::ReadReport report;
    const auto back = kit::dwg::readDatabase(dwg, {}, &report);
    ASSERT_TRUE(back);
    EXPECT_EQ(dashFlags(*back), (std::vector<int>{0, 10, 0}));

    const QString path = QDir(testenv::testDir()).filePath(QStringLiteral("upright_linetype.dwg"));
    const QString out = QDir(testenv::testDir()).filePath(QStringLiteral("upright_linetype.dxf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dwg);
    f.close();
    QFile::remove(out);
    QProcess p;
    p.start(QDir(dir).absoluteFilePath(QStringLiteral("../../tools/libredwg/bin/dwg2dxf")),
            {QStringLiteral("-y"), QStringLiteral("-o"), out, path});
    ASSERT_TRUE(p.waitForFinished(120000));
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << p.readAllStandardError().toStdString();
    EXPECT_EQ(dashFlags(written.readAll()), (std::vector<int>{0, 10, 0}));
}

}  // namespace
