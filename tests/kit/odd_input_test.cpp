// Odd but readable input found by fuzzing the conversion road: each drawing reads, and the DXF
// written of it (ASCII in its own version, R12, binary R2018) reads back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    // A binary DXF whose only section has an empty name: the section is kept and written with
    // its empty name (an empty text reaches the writer without any bytes).
    {"binary section with an empty name",
     std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + std::string("\0SECTION\0\x02\0\0ENDSEC\0\0EOF\0", 24)},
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

namespace {

// A binary DXF of the release whose ENTITIES hold one TEXT per text, the text its value (1).
std::string binaryTexts(const char* release, const std::vector<std::string>& texts)
{
    std::string dxf("AutoCAD Binary DXF\r\n\x1a", 21);
    dxf += '\0';
    const auto code = [&dxf](int c) { dxf += char(c & 0xff); dxf += char(c >> 8); };
    const auto text = [&](int c, const std::string& v) { code(c); dxf += v; dxf += '\0'; };
    const auto real = [&](int c, double v) { code(c); dxf.append(reinterpret_cast<const char*>(&v), 8); };
    text(0, "SECTION"); text(2, "HEADER"); text(9, "$ACADVER"); text(1, release); text(0, "ENDSEC");
    text(0, "SECTION"); text(2, "ENTITIES");
    int handle = 0x40;
    for (const std::string& t : texts) {
        text(0, "TEXT"); text(5, std::to_string(handle++)); text(8, "0");
        real(10, 0.0); real(20, 0.0); real(30, 0.0); real(40, 1.0); text(1, t);
    }
    text(0, "ENDSEC"); text(0, "EOF");
    return dxf;
}

}  // namespace

// Texts hold control characters in their ASCII form ("^J"); binary DXF stores the characters
// themselves. Read from binary DXF, a text takes the ASCII form wherever its control characters
// stand (the first eight bytes, further on, the last few).
TEST(KitOddInput, ControlCharactersOfBinaryDxfTextsTakeTheirCaretForm)
{
    const std::string texts[] = {
        "plain text longer than eight bytes", "\nat the start", "in the middle of sixteen \t bytes",
        "at the very end\r", "short\x01", std::string(1, '\x1f') + " both ends of the range " + '\x1f',
    };
    const auto caretForm = [](const std::string& raw) {
        std::string out;
        for (char c : raw) {
            if (static_cast<unsigned char>(c) < 0x20) {
                out += '^';
                out += char(c + 0x40);
            } else {
                out += c;
            }
        }
        return out;
    };
    const std::string dxf = binaryTexts("AC1015", {std::begin(texts), std::end(texts)});
    const auto db = kit::Database::readDxf(dxf.data(), dxf.size());
    const auto& read = db->modelSpace()->entities();
    ASSERT_EQ(read.size(), std::size(texts));
    for (size_t i = 0; i < read.size(); ++i) {
        const int at = read[i]->groups().find(1);
        ASSERT_GE(at, 0);
        EXPECT_EQ(read[i]->groups().toUtf8(at), caretForm(texts[i]));
    }
}

// Written as DXF of a code page, a text is checked for control characters and for characters
// past ASCII wherever they stand (within the first eight bytes, on a word's edge, in the last
// few): the first take their caret form, the others the code page's bytes.
TEST(KitOddInput, WrittenTextsTakeCaretsAndTheCodePageWhereverTheirCharactersStand)
{
    const std::string texts[] = {
        "\xc3\xa9 at the start", "seven b\xc3\xa9", "in the middle of sixteen \xc3\xa9 bytes",
        "at the very end \xc3\xa9", "\nat the start", "longer than sixteen bytes, then\t", "short\x01",
        "plain and longer than sixteen bytes",
    };
    const std::string dxf = binaryTexts("AC1021", std::vector<std::string>(std::size(texts), "x"));
    const auto db = kit::Database::readDxf(dxf.data(), dxf.size());
    const auto& read = db->modelSpace()->entities();
    ASSERT_EQ(read.size(), std::size(texts));
    for (size_t i = 0; i < read.size(); ++i)  // control characters as a program's change may leave them
        read[i]->groups().setString(read[i]->groups().find(1), texts[i]);
    std::string out;
    db->writeDxf(out, kit::Version::AC1015, {});  // ANSI_1252
    const auto expected = [](const std::string& utf8) {
        std::string s;
        for (size_t k = 0; k < utf8.size(); ++k) {
            const auto c = static_cast<unsigned char>(utf8[k]);
            if (c == 0xc3) {
                s += char(0xe9);  // é in the code page
                ++k;
            } else if (c < 0x20) {
                s += '^';
                s += char(c + 0x40);
            } else {
                s += char(c);
            }
        }
        return s;
    };
    for (const std::string& t : texts)
        EXPECT_NE(out.find("\r\n  1\r\n" + expected(t) + "\r\n"), std::string::npos) << expected(t);
}
