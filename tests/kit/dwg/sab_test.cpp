// The binary modeler data of solids, regions and bodies (DWG from R2004 to R2010) turned into the
// text form the DXF holds: records built here from the binary format's description (a tag byte
// before each value, names in parts, flags as true or false) and the lines the DXF writes for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/dwg/format_error.h"
#include "map/sab_to_sat.h"

namespace {

using kit::dwg::BitReader;

// Binary data written value by value, each with its tag.
class Sab {
public:
    Sab()
    {
        raw("ACIS BinaryFile");
        u32(21200);  // version
        u32(0);      // records
        u32(1);      // bodies
        u32(0);      // flags
        text(7, "Autodesk AutoCAD");
        text(7, "ASM 230.7.0.65535 NT");
        text(7, "Thu Dec 17 10:00:00 2026");
        real(25.4);
        real(1e-6);
        real(1e-10);
    }
    Sab& name(const std::string& n)
    {
        size_t from = 0;
        for (size_t dash; (dash = n.find('-', from)) != std::string::npos; from = dash + 1)
            text(0x0E, n.substr(from, dash - from));
        return text(0x0D, n.substr(from));
    }
    Sab& ptr(int32_t v) { return tagged(0x0C).u32(uint32_t(v)); }
    Sab& integer(int32_t v) { return tagged(0x04).u32(uint32_t(v)); }
    Sab& real(double v)
    {
        tagged(0x06);
        return raw(std::string(reinterpret_cast<const char*>(&v), 8));
    }
    Sab& position(double x, double y, double z) { return vector(0x13, x, y, z); }
    Sab& direction(double x, double y, double z) { return vector(0x14, x, y, z); }
    Sab& flag(bool set) { return tagged(set ? 0x0A : 0x0B); }
    Sab& text(uint8_t tag, const std::string& t)
    {
        tagged(tag);
        m_bytes += char(t.size());
        return raw(t);
    }
    // Text with a 32-bit length.
    Sab& literal(const std::string& t)
    {
        tagged(0x12).u32(uint32_t(t.size()));
        return raw(t);
    }
    Sab& tagged(uint8_t tag)
    {
        m_bytes += char(tag);
        return *this;
    }
    Sab& end() { return tagged(0x11); }
    // The common start of a record: its name, attribute, number and history.
    Sab& record(const std::string& n, int32_t attribute = -1) { return name(n).ptr(attribute).integer(-1).ptr(-1); }
    QByteArray finished()
    {
        name("End-of-ACIS-data");
        return QByteArray(m_bytes.data(), qsizetype(m_bytes.size()));
    }

private:
    Sab& raw(const std::string& b)
    {
        m_bytes += b;
        return *this;
    }
    Sab& u32(uint32_t v) { return raw(std::string(reinterpret_cast<const char*>(&v), 4)); }
    Sab& vector(uint8_t tag, double x, double y, double z)
    {
        tagged(tag);
        for (double v : {x, y, z})
            raw(std::string(reinterpret_cast<const char*>(&v), 8));
        return *this;
    }
    std::string m_bytes;
};

std::vector<std::string> convert(const QByteArray& data)
{
    BitReader d(data, kit::dwg::Version::R2007);
    return kit::dwg::detail::sabToSat(d);
}

// The header's lines for two records: the record count is padded to 12 characters.
const std::vector<std::string> kHeader = {
    "21200 2 1 0" + std::string(11, ' '),
    "16 Autodesk AutoCAD 20 ASM 230.7.0.65535 NT 0  ",
    "25.39999999999999858 9.999999999999999547e-07 1.000000000000000036e-10 ",
};

}  // namespace

// Each record kind whose flags the converter names, as the DXF writes it: the analytic surfaces
// and curves of cylinders, cones, spheres and tori, and faces and edges with each flag set and
// clear.
TEST(DwgSab, RecordsBecomeTheLinesOfTheText)
{
    struct Case {
        const char* what;
        void (*build)(Sab&);
        const char* line;
    };
    const Case cases[] = {
        {"cylinder side", [](Sab& s) {
             s.record("cone-surface").position(0, 0, 0).direction(0, 0, 1).direction(5, 0, 0).real(1).flag(false)
                 .flag(false).real(0).real(1).real(5).flag(false).flag(false).flag(false).flag(false).flag(false).end();
         }, "cone-surface $-1 -1 $-1 0 0 0 0 0 1 5 0 0 1 I I 0 1 5 forward I I I I #"},
        {"cone side, reversed, bounded", [](Sab& s) {
             s.record("cone-surface").position(1, 2, 3).direction(0, 0, -1).direction(0, 2.5, 0).real(0.5).flag(true)
                 .real(-1).flag(true).real(1).real(0.5).real(0.75).real(2.5).flag(true).flag(true).real(0)
                 .flag(true).real(6.25).flag(false).flag(false).end();
         }, "cone-surface $-1 -1 $-1 1 2 3 0 0 -1 0 2.5 0 0.5 F -1 F 1 0.5 0.75 2.5 reversed F 0 F 6.25 I I #"},
        {"sphere", [](Sab& s) {
             s.record("sphere-surface").position(0, 0, 0).real(5).direction(1, 0, 0).direction(0, 0, 1).flag(false)
                 .flag(false).flag(false).flag(false).flag(false).end();
         }, "sphere-surface $-1 -1 $-1 0 0 0 5 1 0 0 0 0 1 forward_v I I I I #"},
        {"torus", [](Sab& s) {
             s.record("torus-surface").position(0, 0, 0).direction(0, 0, 1).real(10).real(2).direction(1, 0, 0)
                 .flag(true).flag(false).flag(false).flag(false).flag(false).end();
         }, "torus-surface $-1 -1 $-1 0 0 0 0 0 1 10 2 1 0 0 reverse_v I I I I #"},
        {"circle", [](Sab& s) {
             s.record("ellipse-curve").position(0, 0, 5).direction(0, 0, 1).direction(5, 0, 0).real(1).flag(false)
                 .flag(false).end();
         }, "ellipse-curve $-1 -1 $-1 0 0 5 0 0 1 5 0 0 1 I I #"},
        {"double-sided face", [](Sab& s) {
             s.record("face").ptr(-1).ptr(5).ptr(3).ptr(-1).ptr(6).flag(true).flag(true).flag(true).end();
         }, "face $-1 -1 $-1 $-1 $5 $3 $-1 $6 reversed double in #"},
        {"single-sided face", [](Sab& s) {
             s.record("face", 7).ptr(-1).ptr(5).ptr(3).ptr(-1).ptr(6).flag(false).flag(false).end();
         }, "face $7 -1 $-1 $-1 $5 $3 $-1 $6 forward single #"},
        {"edge", [](Sab& s) {
             s.record("edge").ptr(2).real(0).ptr(3).real(6.25).ptr(4).ptr(5).flag(true).text(7, "unknown").end();
         }, "edge $-1 -1 $-1 $2 0 $3 6.25 $4 $5 reversed @7 unknown #"},
        {"attribute of the drawing program", [](Sab& s) {
             s.record("persubent-acadSolidHistory-attrib").ptr(-1).ptr(-1).ptr(5).integer(1).integer(3).integer(7)
                 .integer(0).end();
         }, "persubent-acadSolidHistory-attrib $-1 -1 $-1 $-1 $-1 $5 1 3 7 0 #"},
        {"text with a long length", [](Sab& s) {
             s.record("asmheader").literal("230.7.0.65535").end();
         }, "asmheader $-1 -1 $-1 @13 230.7.0.65535 #"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sab s;
        c.build(s);
        s.record("point").position(1, 2, 3).end();
        std::vector<std::string> want = kHeader;
        want.push_back(c.line);
        want.push_back("point $-1 -1 $-1 1 2 3 #");
        std::vector<std::string> have;
        ASSERT_NO_THROW(have = convert(s.finished()));
        EXPECT_EQ(have, want);
    }
}

// What the converter cannot name in the text form fails with a message naming the record, never
// with text the DXF would not hold: spline data (subtypes, enumerations), flags of a record it
// does not know, more flags than a record has, and the modeler's history data.
TEST(DwgSab, WhatCannotBeNamedFailsNamingTheRecord)
{
    struct Case {
        const char* what;
        void (*build)(Sab&);
        const char* message;
    };
    const Case cases[] = {
        {"spline curve", [](Sab& s) {
             s.record("intcurve-curve").flag(false).tagged(0x0F).text(7, "exactcur").tagged(0x10).end();
         }, "'intcurve-curve'"},
        {"enumeration", [](Sab& s) { s.record("law-attrib").tagged(0x15).integer(1).end(); }, "'law-attrib'"},
        {"flag of an unknown record", [](Sab& s) { s.record("wire").ptr(-1).flag(false).end(); }, "'wire'"},
        {"more flags than known", [](Sab& s) {
             s.record("straight-curve").position(0, 0, 0).direction(1, 0, 0).flag(false).flag(false).flag(false).end();
         }, "'straight-curve'"},
        {"history", [](Sab& s) { s.name("Begin-of-ACIS-History-data").integer(1).end(); }, "history"},
        {"unknown value type", [](Sab& s) { s.record("point").tagged(0x1F).end(); }, "0x1f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sab s;
        c.build(s);
        try {
            convert(s.finished());
            ADD_FAILURE() << "converted";
        } catch (const kit::dwg::FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Data cut short anywhere fails with FormatError, never reads past the buffer.
TEST(DwgSab, CutShortFailsCleanly)
{
    Sab s;
    s.record("cone-surface").position(0, 0, 0).direction(0, 0, 1).direction(5, 0, 0).real(1).flag(false).flag(false)
        .real(0).real(1).real(5).flag(false).flag(false).flag(false).flag(false).flag(false).end();
    const QByteArray data = s.finished();
    ASSERT_NO_THROW(convert(data));
    for (qsizetype size = 0; size < data.size(); ++size)
        EXPECT_THROW(convert(data.left(size)), kit::dwg::FormatError) << size;
}
