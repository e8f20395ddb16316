// DWG writing of drawings whose handles are far apart from their size: the writer's memory follows
// the objects a drawing holds, not the value of its next handle.
#include <gtest/gtest.h>

#include <string>

#include "dwg_samples.h"
#include "kit/dwg/read_database.h"
#include "kit/dwg/write_database.h"
#include "test_env.h"

namespace {

// AutoCAD's R2000 DXF with its handle seed raised to FFFFFFFF (a value other programs write) saves
// into every DWG release and reads back with all its entities.
TEST(DwgWriteHandles, AHandleSeedOfFFFFFFFFSaves)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    std::string dxf = dwgsamples::readAll(dir + "/sample_AC1015_ascii.dxf").toStdString();
    // The value is the line after the variable's name and its group code.
    size_t at = dxf.find("$HANDSEED");
    ASSERT_NE(at, std::string::npos);
    for (int line = 0; line < 2; ++line)
        at = dxf.find('\n', at) + 1;
    const size_t end = dxf.find_first_of("\r\n", at);
    ASSERT_EQ(dxf.substr(at, end - at), "154D");
    dxf.replace(at, end - at, "FFFFFFFF");
    const auto source = kit::Database::readDxf(dxf.data(), dxf.size());
    ASSERT_EQ(source->nextHandle(), 0xFFFFFFFFu);
    const int lines = dwgsamples::countKind(*source, "LINE");
    ASSERT_GT(lines, 0);
    for (const kit::Version v : {kit::Version::AC1009, kit::Version::AC1015, kit::Version::AC1021, kit::Version::AC1032}) {
        SCOPED_TRACE(kit::versionName(v).toStdString());
        kit::dwg::ReadReport report;
        const auto back = kit::dwg::readDatabase(kit::dwg::writeDatabase(*source, v), {}, &report);
        EXPECT_TRUE(report.findings.isEmpty()) << report.findings.join("\n").toStdString();
        EXPECT_EQ(dwgsamples::countKind(*back, "LINE"), lines);
    }
}

}  // namespace
