// DWG writing of solids and regions: their modeler data crosses between the text form (in the
// entity, before R2013) and the binary form (in the data-storage section, from R2013) without a
// change, and data the converters cannot carry over is left out and counted, never silently.
#include <gtest/gtest.h>

#include <QHash>
#include <string>

#include "dwg_samples.h"
#include "kit/dwg/read_database.h"
#include "kit/dwg/write_database.h"
#include "test_env.h"

namespace {

// The modeler data text of every solid and region by handle (groups 1 and 3 joined).
QHash<uint64_t, std::string> modelerTexts(const kit::Database& db)
{
    QHash<uint64_t, std::string> out;
    dwgsamples::forEachObject(db, [&](kit::Object* o) {
        if (qstrcmp(o->dxfName(), "3DSOLID") != 0 && qstrcmp(o->dxfName(), "REGION") != 0)
            return;
        std::string text;
        const kit::TagList& g = o->groups();
        for (int k = 0; k < g.size(); ++k)
            if (g.code(k) == 1 || g.code(k) == 3)
                text += std::string(g.code(k) == 1 ? "\n" : "") + std::string(g.toUtf8(k));
        out.insert(o->handle(), text);
    });
    return out;
}

std::unique_ptr<kit::Database> viaDwg(const kit::Database& db, kit::Version v, kit::dwg::WriteReport* written = nullptr)
{
    kit::dwg::ReadReport report;
    auto back = kit::dwg::readDatabase(kit::dwg::writeDatabase(db, v, {}, written), {}, &report);
    EXPECT_TRUE(report.findings.isEmpty()) << report.findings.join("\n").toStdString();
    EXPECT_EQ(report.failed, 0);
    return back;
}

// The binary records of the drawing's data-storage section (its ACDSDATA groups 320 of records).
int storedRecords(const kit::Database& db)
{
    int n = 0;
    for (const kit::RawSection& s : db.rawSections())
        if (s.name == QLatin1StringView("ACDSDATA"))
            for (int k = 0; k < s.groups.size(); ++k)
                n += s.groups.code(k) == 320;
    return n;
}

}  // namespace

// Text form into R2013 and R2018 (the binary form, one record per solid and region besides the
// drawing's own) and back into R2010: the same text, line by line. The binary form of an R2013
// drawing into R2000 and R2010 and back: the text of both trips agrees.
TEST(DwgWriteSolids, ModelerDataCrossesBetweenTextAndBinaryForms)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    for (const char* name : {"sample_AC1015_ascii.dxf", "sample_AC1024_ascii.dxf"}) {
        SCOPED_TRACE(name);
        const auto source = kit::Database::readDrawing(dir + "/" + name);
        const QHash<uint64_t, std::string> texts = modelerTexts(*source);
        ASSERT_EQ(texts.size(), 3);
        for (kit::Version v : {kit::Version::AC1027, kit::Version::AC1032}) {
            SCOPED_TRACE(kit::versionName(v).toStdString());
            kit::dwg::WriteReport written;
            const auto binary = viaDwg(*source, v, &written);
            EXPECT_FALSE(written.droppedByKind.contains(QStringLiteral("3DSOLID")));
            EXPECT_FALSE(written.droppedByKind.contains(QStringLiteral("REGION")));
            EXPECT_EQ(storedRecords(*binary), 3);
            EXPECT_EQ(modelerTexts(*viaDwg(*binary, kit::Version::AC1024)), texts);
        }
    }
    const auto r2013 = kit::Database::readDrawing(dir + "/sample_AC1027.dwg");
    for (kit::Version v : {kit::Version::AC1015, kit::Version::AC1024}) {
        SCOPED_TRACE(kit::versionName(v).toStdString());
        kit::dwg::WriteReport written;
        const auto text = viaDwg(*r2013, v, &written);
        EXPECT_FALSE(written.droppedByKind.contains(QStringLiteral("3DSOLID")));
        const QHash<uint64_t, std::string> texts = modelerTexts(*text);
        ASSERT_EQ(texts.size(), 3);
        const auto again = viaDwg(*viaDwg(*text, kit::Version::AC1032), v);
        EXPECT_EQ(modelerTexts(*again), texts);
    }
}

// A solid whose text holds a kind of record the converter cannot type goes into R2010 as it
// is; into R2018 it is left out and counted in the reports.
TEST(DwgWriteSolids, DataTheConverterCannotCarryIsCounted)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    std::string dxf = dwgsamples::readAll(dir + "/sample_AC1024_ascii.dxf").toStdString();
    // The first plane of the first solid becomes a spline surface (the text holds characters
    // mirrored: 159 - c).
    std::string plane = "plane-surface", spline = "spline-surface";
    for (std::string* s : {&plane, &spline})
        for (char& c : *s)
            c = char(159 - uint8_t(c));
    const size_t at = dxf.find("\n" + plane + " ");
    ASSERT_NE(at, std::string::npos);
    dxf.replace(at + 1, plane.size(), spline);
    const auto source = kit::Database::readDxf(dxf.data(), dxf.size());
    const int solids = dwgsamples::countKind(*source, "3DSOLID");
    ASSERT_GT(solids, 0);
    {
        kit::dwg::WriteReport written;
        const auto back = viaDwg(*source, kit::Version::AC1024, &written);
        EXPECT_FALSE(written.droppedByKind.contains(QStringLiteral("3DSOLID")));
        EXPECT_EQ(dwgsamples::countKind(*back, "3DSOLID"), solids);
    }
    kit::SaveReport saved;
    kit::SaveOptions options;
    options.report = &saved;
    kit::dwg::WriteReport written;
    const auto back = kit::dwg::readDatabase(kit::dwg::writeDatabase(*source, kit::Version::AC1032, options, &written));
    EXPECT_EQ(written.droppedByKind.value(QStringLiteral("3DSOLID")), 1);
    EXPECT_GE(saved.entitiesDropped, 1);
    EXPECT_EQ(dwgsamples::countKind(*back, "3DSOLID"), solids - 1);
}
