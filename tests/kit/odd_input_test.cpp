// Odd but readable input found by fuzzing the conversion road: each drawing reads, and the DXF
// written of it (ASCII in its own version, R12, binary R2018) reads back.
#include <gtest/gtest.h>

#include <string>

#include "kit/database.h"

namespace {

struct OddInput {
    const char* name;
    std::string dxf;
};

const std::string kR2000Header = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n";

const OddInput kOddInputs[] = {
    // A database section that comes twice is written once.
    {"OBJECTS twice",
     kR2000Header + "0\nSECTION\n2\nOBJECTS\n0\nDBCOLOR\n5\n996\n100\nAcDbColor\n0\nENDSEC\n"
                    "0\nSECTION\n2\nOBJECTS\n0\nDBCOLOR\n5\n973\n100\nAcDbColor\n0\nENDSEC\n0\nEOF\n"},
    {"ENTITIES twice",
     kR2000Header + "0\nSECTION\n2\nENTITIES\n0\nPOINT\n5\n40\n8\n0\n10\n1.0\n20\n2.0\n0\nENDSEC\n"
                    "0\nSECTION\n2\nENTITIES\n0\nPOINT\n5\n41\n8\n0\n10\n3.0\n20\n4.0\n0\nENDSEC\n0\nEOF\n"},
    // Binary data that is not hexadecimal is kept as text; binary DXF writes it as chunks.
    {"binary data not hexadecimal",
     kR2000Header + "0\nSECTION\n2\nENTITIES\n0\nPOINT\n5\n40\n8\n0\n10\n1.0\n20\n2.0\n"
                    "1001\nAPP\n1004\n8C0Z^@^@QQ\n0\nENDSEC\n0\nEOF\n"},
    // Reals next to the largest double, which 16 digits would round past it.
    {"largest reals",
     kR2000Header + "0\nSECTION\n2\nENTITIES\n0\nPOINT\n5\n40\n8\n0\n10\n-1.7976931348623157e308\n"
                    "20\n1.7976931348623157e308\n30\n1.7976931348623155e308\n0\nENDSEC\n0\nEOF\n"},
};

}  // namespace

TEST(KitOddInput, WhatReadsWritesDxfThatReadsBack)
{
    for (const OddInput& c : kOddInputs) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<kit::Database> db;
        ASSERT_NO_THROW(db = kit::Database::readDxf(c.dxf.data(), c.dxf.size()));
        kit::SaveOptions binary;
        binary.binary = true;
        const struct { kit::Version version; kit::SaveOptions options; } saves[] = {
            {db->version(), {}}, {kit::Version::AC1009, {}}, {kit::Version::AC1032, binary}};
        for (const auto& s : saves) {
            SCOPED_TRACE(int(s.version));
            std::string out;
            db->writeDxf(out, s.version, s.options);
            EXPECT_NO_THROW(kit::Database::readDxf(out.data(), out.size()));
        }
    }
}
