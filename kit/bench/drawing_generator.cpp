/*
 * Writes a large DXF drawing for benchmarks by repeating one furnished room, the cell, as often as
 * asked or as a wanted file size needs. A small frame drawing is put together as text, read and
 * saved again by the kit, and cut at three places where the cells' block records, blocks and
 * entities go in. These come from three separate passes, so whatever they share (handles,
 * measures, block names) is computed from the cell's index and not stored. Text gathers in one
 * buffer that is flushed to the file in large pieces.
 */
#include "drawing_generator.h"

#include <QFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>

#include "kit/database.h"
#include "kit/error.h"

namespace kit::bench {

namespace {

constexpr std::string_view kEol = "\r\n";

// Groups written the way the kit's DXF writer writes them: codes right-aligned in three
// columns, reals with up to 16 digits, 16-bit integers in six columns, 32-bit ones in nine.
class GroupText {
public:
    explicit GroupText(std::string& out) : m_out(out) {}

    void code(int c)
    {
        char buf[8];
        const auto r = std::to_chars(buf, buf + sizeof buf, c);
        const size_t n = size_t(r.ptr - buf);
        // Code 0 becomes two spaces and the digit, 62 one space and two digits, 100 no space;
        // longer codes go out unpadded.
        if (n < 3)
            m_out.append(3 - n, ' ');
        m_out.append(buf, n);
        m_out.append(kEol);
    }
    void str(int c, std::string_view s)
    {
        code(c);
        m_out.append(s);
        m_out.append(kEol);
    }
    void handle(int c, uint64_t h)
    {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, h, 16);
        // to_chars gives lower-case hex digits; 255 goes out as FF, not ff.
        for (char* p = buf; p < r.ptr; ++p)
            *p = char(*p >= 'a' ? *p - 'a' + 'A' : *p);
        str(c, std::string_view(buf, size_t(r.ptr - buf)));
    }
    void real(int c, double v)
    {
        char buf[40];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 16);
        size_t n = size_t(r.ptr - buf);
        // A whole number leaves to_chars without a point, so 25 becomes 25.0; a value with an
        // exponent stays as it is. The 40 bytes leave room for the two added characters.
        if (!std::memchr(buf, '.', n) && !std::memchr(buf, 'e', n)) {
            buf[n++] = '.';
            buf[n++] = '0';
        }
        str(c, std::string_view(buf, n));
    }
    void int16(int c, int v) { padded(c, v, 6); }
    void int32(int c, int v) { padded(c, v, 9); }
    void point(int c, double x, double y, double z)
    {
        // For c = 11 the codes are 11, 21 and 31, the way DXF numbers the coordinates of one
        // point.
        real(c, x);
        real(c + 10, y);
        real(c + 20, z);
    }
    // The head every entity has: type, handle, owner, layer.
    void entity(std::string_view type, uint64_t h, uint64_t owner, std::string_view layer)
    {
        str(0, type);
        handle(5, h);
        handle(330, owner);
        str(100, "AcDbEntity");
        str(8, layer);
    }

private:
    void padded(int c, int v, int width)
    {
        code(c);
        char buf[16];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        const int n = int(r.ptr - buf);
        // With width 6 the value 1 gets five spaces in front; a value wider than the column is
        // written whole.
        if (n < width)
            m_out.append(size_t(width - n), ' ');
        m_out.append(buf, size_t(n));
        m_out.append(kEol);
    }
    std::string& m_out;
};

// One DXF group of the frame text. The value is a bare pointer, so its text must live until
// groups() has run.
struct Group {
    int code;
    const char* value;
};

// Plain form without padding and with bare line feeds: this text is only read back by
// Database::readDxf, and the file gets the form the kit saves.
void groups(std::string& s, std::initializer_list<Group> list)
{
    for (const Group& g : list) {
        s += std::to_string(g.code);
        s += '\n';
        s += g.value;
        s += '\n';
    }
}

// The frame of the drawing as R2000 groups: layers, linetypes, a text and a dimension style, and
// the block "TUER" (a door with two attribute definitions) that the cells insert.
std::string frameDrawing()
{
    std::string s;
    // Opens a table; the caller closes it with ENDTAB after the last record.
    const auto table = [&s](const char* name, const char* handle, const char* count) {
        groups(s, {{0, "TABLE"}, {2, name}, {5, handle}, {330, "0"}, {100, "AcDbSymbolTable"}, {70, count}});
    };
    const auto record = [&s](const char* type, const char* handle, const char* owner, const char* sub) {
        groups(s, {{0, type}, {5, handle}, {330, owner}, {100, "AcDbSymbolTableRecord"}, {100, sub}});
    };
    // The handle seed 200 (hex) lies above each handle given out below, the highest of which is
    // 56.
    groups(s, {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {9, "$DWGCODEPAGE"}, {3, "ANSI_1252"},
               {9, "$INSUNITS"}, {70, "6"}, {9, "$HANDSEED"}, {5, "200"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "TABLES"}});
    table("VPORT", "8", "1");
    groups(s, {{0, "VPORT"}, {5, "30"}, {330, "8"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbViewportTableRecord"},
               {2, "*Active"}, {70, "0"}, {10, "0.0"}, {20, "0.0"}, {11, "1.0"}, {21, "1.0"}, {12, "500.0"},
               {22, "500.0"}, {40, "1000.0"}, {41, "1.5"}, {0, "ENDTAB"}});
    table("LTYPE", "5", "4");
    for (const auto& [name, handle] : {std::pair{"ByBlock", "14"}, std::pair{"ByLayer", "15"}, std::pair{"Continuous", "16"}}) {
        record("LTYPE", handle, "5", "AcDbLinetypeTableRecord");
        groups(s, {{2, name}, {70, "0"}, {3, name[0] == 'C' ? "Solid line" : ""}, {72, "65"}, {73, "0"}, {40, "0.0"}});
    }
    record("LTYPE", "17", "5", "AcDbLinetypeTableRecord");
    // The pattern length 0.75 is the 0.5 dash plus the 0.25 gap, which is written as a negative
    // length.
    groups(s, {{2, "DASHED"}, {70, "0"}, {3, "Dashed __ __ __"}, {72, "65"}, {73, "2"}, {40, "0.75"}, {49, "0.5"},
               {74, "0"}, {49, "-0.25"}, {74, "0"}, {0, "ENDTAB"}});
    table("LAYER", "2", "7");
    // Columns: name, handle, colour number, linetype. The linetypes must be in the LTYPE table
    // above, and the cells refer to these layers by name.
    const char* layers[][4] = {{"0", "10", "7", "Continuous"},      {"WAENDE", "40", "1", "Continuous"},
                               {"TEXTE", "41", "3", "Continuous"},  {"BEMASSUNG", "42", "5", "Continuous"},
                               {"SCHRAFFUR", "43", "8", "Continuous"}, {"ACHSEN", "44", "4", "DASHED"},
                               {"DEFPOINTS", "45", "7", "Continuous"}};
    for (const auto& l : layers) {
        record("LAYER", l[1], "2", "AcDbLayerTableRecord");
        groups(s, {{2, l[0]}, {70, "0"}, {62, l[2]}, {6, l[3]}});
    }
    groups(s, {{0, "ENDTAB"}});
    table("STYLE", "3", "1");
    record("STYLE", "11", "3", "AcDbTextStyleTableRecord");
    groups(s, {{2, "Standard"}, {70, "0"}, {40, "0.0"}, {41, "1.0"}, {50, "0.0"}, {71, "0"}, {42, "2.5"},
               {3, "txt"}, {4, ""}, {0, "ENDTAB"}});
    table("APPID", "9", "1");
    record("APPID", "12", "9", "AcDbRegAppTableRecord");
    groups(s, {{2, "ACAD"}, {70, "0"}, {0, "ENDTAB"}});
    // Written out rather than through table and record: a dimension style carries its handle in
    // group 105, and its table has a further subclass marker.
    groups(s, {{0, "TABLE"}, {2, "DIMSTYLE"}, {5, "A"}, {330, "0"}, {100, "AcDbSymbolTable"}, {70, "1"},
               {100, "AcDbDimStyleTable"}, {0, "DIMSTYLE"}, {105, "27"}, {330, "A"}, {100, "AcDbSymbolTableRecord"},
               {100, "AcDbDimStyleTableRecord"}, {2, "Standard"}, {70, "0"}, {41, "2.5"}, {42, "0.625"},
               {43, "3.75"}, {44, "1.25"}, {140, "2.5"}, {141, "2.5"}, {0, "ENDTAB"}});
    table("BLOCK_RECORD", "1", "3");
    record("BLOCK_RECORD", "1F", "1", "AcDbBlockTableRecord");
    groups(s, {{2, "*Model_Space"}});
    record("BLOCK_RECORD", "1B", "1", "AcDbBlockTableRecord");
    groups(s, {{2, "*Paper_Space"}});
    record("BLOCK_RECORD", "50", "1", "AcDbBlockTableRecord");
    groups(s, {{2, "TUER"}, {0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "BLOCKS"}});
    // Writes the head of a block and hands back the handle meant for its ENDBLK. An empty block
    // then fits in one expression: the argument is evaluated before blockEnd runs, so BLOCK comes
    // out ahead of ENDBLK.
    const auto block = [&s](const char* h, const char* e, const char* owner, const char* name, const char* flags) {
        groups(s, {{0, "BLOCK"}, {5, h}, {330, owner}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockBegin"},
                   {2, name}, {70, flags}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {3, name}, {1, ""}});
        return e;
    };
    const auto blockEnd = [&s](const char* e, const char* owner) {
        groups(s, {{0, "ENDBLK"}, {5, e}, {330, owner}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockEnd"}});
    };
    blockEnd(block("20", "21", "1F", "*Model_Space", "0"), "1F");
    blockEnd(block("1C", "1D", "1B", "*Paper_Space", "0"), "1B");
    // The door has content, so its end waits until the line, the arc and the attribute definitions
    // are out. Flag 2 says that the block has attribute definitions.
    const char* doorEnd = block("51", "52", "50", "TUER", "2");
    groups(s, {{0, "LINE"}, {5, "53"}, {330, "50"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbLine"},
               {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {11, "0.0"}, {21, "0.885"}, {31, "0.0"},
               {0, "ARC"}, {5, "54"}, {330, "50"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbCircle"},
               {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {40, "0.885"}, {100, "AcDbArc"}, {50, "0.0"}, {51, "90.0"}});
    // Columns: handle, tag, prompt, default value, y position. writeCell gives its ATTRIBs the
    // same tags and offsets, so a change here belongs there too.
    const char* defs[][5] = {{"55", "TUERNR", "Tuernummer", "T01", "0.2"}, {"56", "BREITE", "Breite", "885", "-0.2"}};
    for (const auto& d : defs)
        groups(s, {{0, "ATTDEF"}, {5, d[0]}, {330, "50"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbText"},
                   {10, "0.1"}, {20, d[4]}, {30, "0.0"}, {40, "0.125"}, {1, d[3]}, {100, "AcDbAttributeDefinition"},
                   {3, d[2]}, {2, d[1]}, {70, "0"}});
    blockEnd(doorEnd, "50");
    groups(s, {{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "OBJECTS"},
               {0, "DICTIONARY"}, {5, "C"}, {330, "0"}, {100, "AcDbDictionary"}, {0, "ENDSEC"}, {0, "EOF"}});
    return s;
}

// A small pseudo-random sequence (the same drawing on every run).
class Random {
public:
    double next()  // in [0, 1)
    {
        // A linear congruential step that wraps modulo 2^64. The upper 53 bits fit a double
        // exactly and the factor is 2^-53, so the largest result stays just below 1.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(m_state >> 11) * (1.0 / 9007199254740992.0);
    }

private:
    uint64_t m_state = 0x9E3779B97F4A7C15ULL;
};

// Every cell takes the same handles: its entities from the first, its dimension's block record
// and block after them.
constexpr uint64_t kCellEntityHandles = 29;
// The 29 entity handles and 12 for the dimension: its record, BLOCK, three lines, two solids,
// MTEXT, three points and ENDBLK. An entity added in writeCell or writeCellBlock needs these
// counts raised, or handles collide.
constexpr uint64_t kCellHandles = 41;

// The room of a cell: where it lies and its measured width and depth.
struct Room {
    double x, y, w, d;
};

// Cell 250 is column 50 of row 2, at x 1250 and y 40. Widths run from 20 to just under 20.01 and
// depths from 15 to just under 15.01, so the spacing of 25 by 20 keeps the rooms apart.
Room roomOf(uint64_t index)
{
    const uint64_t columns = 100;
    // The measures vary with the index, the same in the three places they are written.
    const double fw = double((index * 2654435761ULL) % 10007) / 10007.0, fd = double((index * 40503ULL) % 9973) / 9973.0;
    return {double(index % columns) * 25.0, double(index / columns) * 20.0, 20.0 + fw * 0.01, 15.0 + fd * 0.01};
}

// Cell 0 has *D1. Record, block and DIMENSION are tied together by this name, so all three take it
// from here. The 32 bytes hold the prefix and the 20 digits of the largest number.
void dimensionBlockName(char (&buf)[32], uint64_t index)
{
    std::snprintf(buf, sizeof buf, "*D%llu", (unsigned long long)(index + 1));
}

// The block record of a cell's dimension (in the BLOCK_RECORD table).
void writeCellRecord(GroupText& g, uint64_t h, uint64_t index)
{
    char name[32];
    dimensionBlockName(name, index);
    g.str(0, "BLOCK_RECORD");
    g.handle(5, h + kCellEntityHandles);
    // 1 is the handle frameDrawing gives the BLOCK_RECORD table, the owner of the record.
    g.handle(330, 1);
    g.str(100, "AcDbSymbolTableRecord");
    g.str(100, "AcDbBlockTableRecord");
    g.str(2, name);
}

// The block of a cell's dimension: extension and dimension lines, arrowheads, the measured
// text and the definition points, as CAD programs make it.
void writeCellBlock(GroupText& g, uint64_t h, uint64_t index)
{
    char name[32];
    dimensionBlockName(name, index);
    const Room r = roomOf(index);
    const uint64_t rec = h + kCellEntityHandles;
    // The block's handles run on from its record: with h = 1000 the record is 1029, BLOCK 1030 and
    // ENDBLK 1040, the last of the cell's 41.
    uint64_t e = rec + 1;
    g.str(0, "BLOCK");
    g.handle(5, e++);
    g.handle(330, rec);
    g.str(100, "AcDbEntity");
    g.str(8, "0");
    g.str(100, "AcDbBlockBegin");
    g.str(2, name);
    g.int16(70, 1);
    g.point(10, 0.0, 0.0, 0.0);
    g.str(3, name);
    g.str(1, "");
    const double lines[][4] = {{r.x, r.y - 0.625, r.x, r.y - 2.625},
                               {r.x + r.w, r.y - 0.625, r.x + r.w, r.y - 2.625},
                               {r.x, r.y - 2.0, r.x + r.w, r.y - 2.0}};
    for (const auto& l : lines) {
        g.entity("LINE", e++, rec, "0");
        g.int16(62, 0);
        g.str(100, "AcDbLine");
        g.point(10, l[0], l[1], 0.0);
        g.point(11, l[2], l[3], 0.0);
    }
    for (int i = 0; i < 2; ++i) {
        // The tips sit at the ends of the dimension line and dir points inwards: for a room at x 0
        // with width 20 the tips are at 0 and 20, the bases at 2.5 and 17.5.
        const double tip = i == 0 ? r.x : r.x + r.w, dir = i == 0 ? 1.0 : -1.0;
        g.entity("SOLID", e++, rec, "0");
        g.int16(62, 0);
        g.str(100, "AcDbTrace");
        g.point(10, tip, r.y - 2.0, 0.0);
        g.point(11, tip + dir * 2.5, r.y - 2.0 - 0.4166666666666667, 0.0);
        g.point(12, tip + dir * 2.5, r.y - 2.0 + 0.4166666666666667, 0.0);
        // The fourth corner repeats the third, which makes the solid a triangle.
        g.point(13, tip + dir * 2.5, r.y - 2.0 + 0.4166666666666667, 0.0);
    }
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%.2f", r.w);
    g.entity("MTEXT", e++, rec, "0");
    g.int16(62, 0);
    g.str(100, "AcDbMText");
    g.point(10, r.x + r.w / 2, r.y - 1.375, 0.0);
    g.real(40, 2.5);
    g.real(41, 0.0);
    g.int16(71, 5);
    g.int16(72, 1);
    g.str(1, std::string_view(text, size_t(n)));
    g.str(7, "Standard");
    g.int16(73, 1);
    g.real(44, 1.0);
    // The same three points as groups 13, 14 and 10 of the DIMENSION in writeCell.
    const double points[][2] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y - 2.0}};
    for (const auto& p : points) {
        g.entity("POINT", e++, rec, "DEFPOINTS");
        g.int16(62, 0);
        g.str(100, "AcDbPoint");
        g.point(10, p[0], p[1], 0.0);
    }
    g.str(0, "ENDBLK");
    g.handle(5, e++);
    g.handle(330, rec);
    g.str(100, "AcDbEntity");
    g.str(8, "0");
    g.str(100, "AcDbBlockEnd");
}

// Writes the entities of one cell (a room of 20 x 15 units) from its first handle h; returns
// the count of model-space entities.
uint64_t writeCell(GroupText& g, uint64_t h, uint64_t ms, uint64_t index, Random& rnd)
{
    // Counts only what model space owns directly: vertices, attributes and SEQENDs take handles
    // but are left out, so a cell gives 21 entities from 29 handles.
    uint64_t count = 0;
    const Room room = roomOf(index);
    const double x = room.x, y = room.y, w = room.w, d = room.d;
    // Walls: the room outline, inner wall faces and two axis lines, with measured ends.
    const double pts[][4] = {{0, 0, w, 0},          {w, 0, w, d},          {w, d, 0, d},          {0, d, 0, 0},
                             {0.24, 0.24, w - 0.24, 0.24}, {w - 0.24, 0.24, w - 0.24, d - 0.24},
                             {w / 2, -1, w / 2, d + 1},    {-1, d / 2, w + 1, d / 2}};
    int k = 0;
    for (const auto& p : pts) {
        // The first six rows of pts are walls, the last two are the axes.
        g.entity("LINE", h++, ms, k < 6 ? "WAENDE" : "ACHSEN");
        g.str(100, "AcDbLine");
        const double jitter = rnd.next() * 1e-3;
        g.point(10, x + p[0] + jitter, y + p[1] + jitter, 0.0);
        g.point(11, x + p[2] + jitter, y + p[3], 0.0);
        ++count;
        ++k;
    }
    // Arcs and circles: columns and a rounded corner.
    for (int i = 0; i < 2; ++i) {
        g.entity("ARC", h++, ms, "WAENDE");
        g.str(100, "AcDbCircle");
        g.point(10, x + 3.0 + i * 14.0 + rnd.next(), y + 3.0 + rnd.next(), 0.0);
        g.real(40, 1.5 + rnd.next());
        g.str(100, "AcDbArc");
        g.real(50, 360.0 * rnd.next());
        g.real(51, 360.0 * rnd.next());
        g.entity("CIRCLE", h++, ms, "WAENDE");
        g.str(100, "AcDbCircle");
        g.point(10, x + 5.0 + i * 10.0 + rnd.next(), y + 11.0 + rnd.next(), 0.0);
        g.real(40, 0.25 + rnd.next() * 0.5);
        count += 2;
    }
    // Texts: the room's name and its area.
    char buf[96];
    for (int i = 0; i < 2; ++i) {
        g.entity("TEXT", h++, ms, "TEXTE");
        g.str(100, "AcDbText");
        g.point(10, x + 2.0 + rnd.next(), y + 6.0 + i * 1.5, 0.0);
        g.real(40, 0.35);
        // Cell 1205 is room 12.05. The superscript two of the area is given as its UTF-8 bytes,
        // the encoding of R2018 DXF text; cell 0 measures 20 by 15 and reads 300.00.
        const int n = i == 0 ? std::snprintf(buf, sizeof buf, "Raum %llu.%02d", (unsigned long long)(index / 100), int(index % 100))
                             : std::snprintf(buf, sizeof buf, "%.2f m\xC2\xB2", w * d);
        g.str(1, std::string_view(buf, size_t(n)));
        g.str(7, "Standard");
        g.str(100, "AcDbText");
        ++count;
    }
    g.entity("MTEXT", h++, ms, "TEXTE");
    g.str(100, "AcDbMText");
    g.point(10, x + 2.0, y + 4.0, 0.0);
    g.real(40, 0.25);
    g.real(41, 8.0);
    g.int16(71, 1);
    g.int16(72, 5);
    // The doubled backslashes leave MTEXT codes in the text: a bold font for the word in braces
    // and two paragraph breaks. The height varies between 2.5 and 3.5.
    const int n = std::snprintf(buf, sizeof buf, "{\\fArial|b1;Nutzung:} B\xC3\xBCro\\PBoden: Parkett\\PH\xC3\xB6he %.3f m", 2.5 + rnd.next());
    g.str(1, std::string_view(buf, size_t(n)));
    g.str(7, "Standard");
    g.int16(73, 1);
    g.real(44, 1.0);
    ++count;
    // A lightweight polyline with a bulge (a furniture outline).
    g.entity("LWPOLYLINE", h++, ms, "0");
    g.str(100, "AcDbPolyline");
    g.int32(90, 6);
    g.int16(70, 1);
    g.real(43, 0.0);
    for (int i = 0; i < 6; ++i) {
        // Six corners 60 degrees apart on a circle of radius 2; their number must match group 90
        // above.
        const double a = i * std::numbers::pi / 3.0;
        g.real(10, x + 14.0 + 2.0 * std::cos(a) + rnd.next() * 0.01);
        g.real(20, y + 7.0 + 2.0 * std::sin(a) + rnd.next() * 0.01);
        // A bulge is the tangent of a quarter of the arc's angle: 0.4142 is tan(22.5 degrees), so
        // the side starting at the third corner is a quarter circle.
        if (i == 2)
            g.real(42, 0.414213562373095);
    }
    ++count;
    // A 3D polyline (a pipe) with its vertices and SEQEND.
    const uint64_t pline = h++;
    // The handle is kept because the vertices and the SEQEND name the polyline as their owner.
    // Group 66 announces that they follow; flag 8 here and 32 on the vertices mark it as 3D.
    g.entity("POLYLINE", pline, ms, "ACHSEN");
    g.str(100, "AcDb3dPolyline");
    g.int16(66, 1);
    g.point(10, 0.0, 0.0, 0.0);
    g.int16(70, 8);
    for (int i = 0; i < 4; ++i) {
        g.entity("VERTEX", h++, pline, "ACHSEN");
        g.str(100, "AcDbVertex");
        g.str(100, "AcDb3dPolylineVertex");
        g.point(10, x + 1.0 + i * 4.5 + rnd.next(), y + 13.5 + rnd.next(), 2.4 + i * 0.1);
        g.int16(70, 32);
    }
    g.entity("SEQEND", h++, pline, "ACHSEN");
    ++count;
    // The door with its two attributes.
    const uint64_t insert = h++;
    g.entity("INSERT", insert, ms, "0");
    g.str(100, "AcDbBlockReference");
    g.int16(66, 1);
    g.str(2, "TUER");
    // Drawn once and kept: the attributes are placed from this same point, 0.1 across and 0.2 up
    // or down like the block's definitions.
    const double dx = x + 8.0 + rnd.next(), dy = y;
    g.point(10, dx, dy, 0.0);
    for (int i = 0; i < 2; ++i) {
        g.entity("ATTRIB", h++, insert, "0");
        g.str(100, "AcDbText");
        g.point(10, dx + 0.1, dy + (i == 0 ? 0.2 : -0.2), 0.0);
        g.real(40, 0.125);
        const int m = i == 0 ? std::snprintf(buf, sizeof buf, "T%llu", (unsigned long long)index)
                             : std::snprintf(buf, sizeof buf, "885");
        g.str(1, std::string_view(buf, size_t(m)));
        g.str(100, "AcDbAttribute");
        g.str(2, i == 0 ? "TUERNR" : "BREITE");
        g.int16(70, 0);
    }
    g.entity("SEQEND", h++, insert, "0");
    ++count;
    // A solid hatch with a polyline boundary and a pattern hatch with line edges.
    for (int i = 0; i < 2; ++i) {
        const bool solid = i == 0;
        // Both hatches are strips 0.24 wide over the room's depth, the solid one at the left wall
        // and the pattern one at the right.
        const double hx = x + (solid ? 0.0 : w - 0.24), hy = y;
        g.entity("HATCH", h++, ms, "SCHRAFFUR");
        g.str(100, "AcDbHatch");
        g.point(10, 0.0, 0.0, 0.0);
        g.point(210, 0.0, 0.0, 1.0);
        g.str(2, solid ? "SOLID" : "ANSI31");
        g.int16(70, solid ? 1 : 0);
        g.int16(71, 0);
        g.int32(91, 1);
        const double c[4][2] = {{hx, hy}, {hx + 0.24, hy}, {hx + 0.24, hy + d}, {hx, hy + d}};
        if (solid) {
            // Path type 3 is 1 (external) plus 2 (polyline), a bare list of corners with a closed
            // flag. The other branch has only the 1 and lists each edge with its type and both
            // ends.
            g.int32(92, 3);
            g.int16(72, 0);
            g.int16(73, 1);
            g.int32(93, 4);
            for (const auto& p : c) {
                g.real(10, p[0]);
                g.real(20, p[1]);
            }
        } else {
            g.int32(92, 1);
            g.int32(93, 4);
            for (int e = 0; e < 4; ++e) {
                g.int16(72, 1);
                g.real(10, c[e][0]);
                g.real(20, c[e][1]);
                // The % 4 leads the last edge back to corner 0, so the boundary closes.
                g.real(11, c[(e + 1) % 4][0]);
                g.real(21, c[(e + 1) % 4][1]);
            }
        }
        g.int32(97, 0);
        g.int16(75, 0);
        g.int16(76, 1);
        if (!solid) {
            g.real(52, 0.0);
            g.real(41, 1.0);
            g.int16(77, 0);
            g.int16(78, 1);
            g.real(53, 45.0);
            g.real(43, 0.0);
            g.real(44, 0.0);
            // The step from one pattern line to the next: 2.245 in each direction makes 3.175
            // across lines at 45 degrees.
            g.real(45, -2.245064030267288);
            g.real(46, 2.245064030267288);
            g.int16(79, 0);
        }
        g.int32(98, 0);
        ++count;
    }
    // The room's width as a rotated dimension.
    g.entity("DIMENSION", h++, ms, "BEMASSUNG");
    g.str(100, "AcDbDimension");
    char name[32];
    dimensionBlockName(name, index);
    g.str(2, name);
    g.point(10, x + w, y - 2.0, 0.0);
    g.point(11, x + w / 2, y - 1.375, 0.0);
    g.int16(70, 32);
    g.str(3, "Standard");
    g.str(100, "AcDbAlignedDimension");
    g.point(13, x, y, 0.0);
    g.point(14, x + w, y, 0.0);
    g.real(50, 0.0);
    g.str(100, "AcDbRotatedDimension");
    ++count;
    return count;
}

}  // namespace

// With cells 0 the number is worked out from minBytes; otherwise minBytes is not looked at. Memory
// holds the frame and one buffer, not the whole drawing. A marker missing from the frame or a
// failed write throws Error.
GeneratedDrawing generateDrawing(const QString& path, uint64_t cells, uint64_t minBytes)
{
    // The frame as the kit saves it in R2018, with no dimension blocks and an empty ENTITIES
    // section; the cells' records, blocks and entities go in at three places.
    const std::string frameText = frameDrawing();
    const std::unique_ptr<Database> frame = Database::readDxf(frameText.data(), frameText.size());
    std::string framed;
    SaveOptions options;
    frame->writeDxf(framed, Version::AC1032, options);
    // Returns the position just past the text it finds, so calls can be nested: first a heading,
    // then the next end mark behind it.
    const auto after = [&framed](std::string_view what, size_t from) {
        const size_t at = framed.find(what, from);
        if (at == std::string::npos)
            throw Error(ErrorCode::BadDxf, QStringLiteral("the frame drawing has no \"%1\"").arg(QLatin1StringView(what)));
        return at + what.size();
    };
    const size_t seedValue = after("$HANDSEED\r\n  5\r\n", 0);
    // The - 2 steps back over the line end, so seedValue to seedEnd covers just the digits.
    const size_t seedEnd = after("\r\n", seedValue) - 2;
    // Both end marks are 13 characters long, and the - 13 goes back in front of them, so the
    // records land inside the table and the blocks inside their section. The copying below relies
    // on the cut positions rising from seed to records, blocks and entities.
    const size_t recordsAt = after("  0\r\nENDTAB\r\n", after("  2\r\nBLOCK_RECORD\r\n", 0)) - 13;
    const size_t blocksAt = after("  0\r\nENDSEC\r\n", after("  2\r\nBLOCKS\r\n", 0)) - 13;
    const size_t entitiesAt = after("  2\r\nENTITIES\r\n", blocksAt);
    // The cells' handles follow those the frame gave out (saving in R2018 adds some).
    uint64_t first = 0;
    const std::string_view seedText(framed.data() + seedValue, seedEnd - seedValue);
    if (std::from_chars(seedText.data(), seedText.data() + seedText.size(), first, 16).ec != std::errc() || first == 0)
        throw Error(ErrorCode::BadDxf, QStringLiteral("the frame drawing's $HANDSEED is not a handle"));
    const uint64_t ms = frame->modelSpace()->handle();

    GeneratedDrawing result;
    std::string buffer;
    GroupText g(buffer);
    Random rnd;
    if (cells == 0) {
        // As many cells as reach the size: the size of a cell away from the origin (its
        // coordinates have as many digits as most) tells.
        const uint64_t sample = 5000;
        // This trial cell is only measured. Handles and names of other cells can have more or
        // fewer digits, so the resulting size is an estimate.
        writeCellRecord(g, first, sample);
        writeCellBlock(g, first, sample);
        writeCell(g, first, ms, sample, rnd);
        const uint64_t rest = minBytes > framed.size() ? minBytes - framed.size() : 0;
        // Rounds up: 10000 bytes still to fill with cells of 3000 give (10000 + 2999) / 3000 = 4.
        // At least one cell is written.
        cells = std::max<uint64_t>(1, (rest + buffer.size() - 1) / buffer.size());
        buffer.clear();
        // The trial used up random numbers; starting afresh gives the same drawing as asking for
        // this cell count directly.
        rnd = Random();
    }

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(ErrorCode::CannotWriteFile, path);
    // 8 MiB. The loops flush once less than 65536 bytes are free, which leaves room for the next
    // cell without the buffer growing.
    constexpr size_t kChunk = size_t(1) << 23;
    buffer.reserve(kChunk);
    const auto flush = [&] {
        if (file.write(buffer.data(), qint64(buffer.size())) != qint64(buffer.size()))
            throw Error(ErrorCode::CannotWriteFile, path);
        result.bytes += buffer.size();
        buffer.clear();
    };
    const auto copy = [&](size_t from, size_t to) { buffer.append(framed, from, to - from); };
    // Each pass works out a cell's handles from its index, so its record, block and entities
    // agree: with first = 512, cell 2 starts at 594.
    const auto handleOf = [first](uint64_t i) { return first + i * kCellHandles; };
    copy(0, seedValue);
    char seed[17];
    // The new seed is the first handle after the last cell, so handles given out later do not meet
    // those of the cells. The 17 bytes hold 16 hex digits and the terminator.
    std::snprintf(seed, sizeof seed, "%llX", (unsigned long long)handleOf(cells));
    buffer.append(seed);
    copy(seedEnd, recordsAt);
    for (uint64_t i = 0; i < cells; ++i) {
        writeCellRecord(g, handleOf(i), i);
        if (buffer.size() > kChunk - 65536)
            flush();
    }
    copy(recordsAt, blocksAt);
    for (uint64_t i = 0; i < cells; ++i) {
        writeCellBlock(g, handleOf(i), i);
        if (buffer.size() > kChunk - 65536)
            flush();
    }
    copy(blocksAt, entitiesAt);
    // Of the three passes only this one draws from rnd, in cell order.
    for (uint64_t i = 0; i < cells; ++i) {
        result.entities += writeCell(g, handleOf(i), ms, i, rnd);
        if (buffer.size() > kChunk - 65536)
            flush();
    }
    copy(entitiesAt, framed.size());
    // Writes out the rest below the flush limit; result.bytes is complete only after this.
    flush();
    file.close();
    result.cells = cells;
    return result;
}

}  // namespace kit::bench
