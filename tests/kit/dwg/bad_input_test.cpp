// Damaged and hostile files: a small well-formed R2000 file is built here, then broken in one
// place at a time. Errors must be FormatError with a readable text; tolerable damage (checksums,
// single bad objects) must become findings.
#include <gtest/gtest.h>

#include <QByteArray>
#include <functional>
#include <vector>

#include "bit_writer.h"
#include "kit/dwg/crc.h"
#include "kit/dwg/file.h"
#include "kit/dwg/format_error.h"
#include "kit/dwg/read_database.h"

using namespace kit::dwg;

namespace {

const char kHeaderSentinel[] = "\xCF\x7B\x1F\x23\xFD\xDE\x38\xA9\x5F\x7C\x68\xB8\x4E\x6D\x33\x5F";
const char kHeaderEnd[] = "\x30\x84\xE0\xDC\x02\x21\xC7\x56\xA0\x83\x97\x47\xB1\x92\xCC\xA0";
const char kClassesSentinel[] = "\x8D\xA1\xC4\xB8\xC4\xA9\xF8\xC5\xC0\xDC\xF4\x5F\xE7\xCF\xB6\x8A";
const char kClassesEnd[] = "\x72\x5E\x3B\x47\x3B\x56\x07\x3A\x3F\x23\x0B\xA0\x18\x30\x49\x75";
const char kFileHeaderEnd[] = "\x95\xA0\x4E\x28\x99\x82\x1A\xE5\x5E\x41\xE0\x5F\x9D\x3A\x4D\x00";

void le16(QByteArray& b, unsigned v)
{
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}
void le32(QByteArray& b, uint32_t v)
{
    le16(b, v & 0xffff);
    le16(b, v >> 16);
}
uint16_t crcOf(const QByteArray& b, uint16_t seed)
{
    return crc8(seed, reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size()));
}

QByteArray framed(const char* begin, const char* end, const QByteArray& data)
{
    QByteArray sized;
    le32(sized, uint32_t(data.size()));
    sized += data;
    QByteArray out(begin, 16);
    out += sized;
    le16(out, crcOf(sized, 0xC0C1));
    out += QByteArray(end, 16);
    return out;
}

// One DICTIONARY object with handle 1, owner 0xC, no reactors: type, bit size, handle, no
// extended data, no reactors, then the owner and a null extension dictionary in the handle stream.
QByteArray dictionaryObject()
{
    const QString bits = "01" + byteBits(42)                                   // type
                         + byteBits(62) + byteBits(0) + byteBits(0) + byteBits(0)  // RL bit size
                         + byteBits(0x01) + byteBits(0x01)                     // handle 1
                         + "10"                                               // no extended data
                         + "10"                                               // no reactors
                         + byteBits(0x41) + byteBits(0x0C)                    // owner 0xC
                         + byteBits(0x30);                                    // no dictionary
    const QByteArray data = bitsToBytes(bits);
    QByteArray out;
    le16(out, unsigned(data.size()));
    out += data;
    le16(out, crcOf(out, 0xC0C1));
    return out;
}

// One object-map section: (handle, offset) pairs counted up from the section's start, its
// big-endian size (or sizeOverride) in front and its CRC behind.
QByteArray mapSection(const std::vector<std::pair<uint64_t, qint64>>& pairs, int sizeOverride = -1)
{
    QByteArray body;
    uint64_t handle = 0;
    qint64 offset = 0;
    for (const auto& [h, o] : pairs) {
        for (uint64_t v = h - handle; ; v >>= 7) {  // unsigned modular char
            if (v < 0x80) {
                body.append(char(v));
                break;
            }
            body.append(char(0x80 | (v & 0x7f)));
        }
        qint64 v = o - offset;  // signed modular char, not negative here
        while (v >= 0x40) {
            body.append(char(0x80 | (v & 0x7f)));
            v >>= 7;
        }
        body.append(char(v));
        handle = h;
        offset = o;
    }
    QByteArray section;
    const int size = sizeOverride >= 0 ? sizeOverride : int(body.size() + 2);
    section.append(char(size >> 8));
    section.append(char(size & 0xff));
    section += body;
    const uint16_t crc = crcOf(section, 0xC0C1);
    section.append(char(crc >> 8));
    section.append(char(crc & 0xff));
    return section;
}

// The closing empty section of an object map.
const QByteArray kMapEnd("\0\2", 2);

// Object-map section with one (handle, offset) pair, then the closing empty section.
QByteArray objectMap(qint64 offset, int sectionSizeOverride = -1)
{
    return mapSection({{1, offset}}, sectionSizeOverride) + kMapEnd;
}

// An object map of several sections (offsets must not fall within a section).
QByteArray objectMapSections(const std::vector<std::vector<std::pair<uint64_t, qint64>>>& sections)
{
    QByteArray out;
    for (const auto& pairs : sections)
        out += mapSection(pairs);
    return out + kMapEnd;
}

struct Parts {
    QByteArray header = framed(kHeaderSentinel, kHeaderEnd, QByteArray(8, '\0'));
    QByteArray classes = framed(kClassesSentinel, kClassesEnd, QByteArray());
    QByteArray object = dictionaryObject();
    std::function<QByteArray(qint64)> map = [](qint64 offset) { return objectMap(offset); };
    uint32_t locatorCount = 3;
};

// Layout: file header, the object, header section, classes section, object map.
QByteArray build(const Parts& p)
{
    const qint64 fileHeaderSize = 0x19 + 9 * 3 + 2 + 16;
    const qint64 objectAt = fileHeaderSize;
    const qint64 headerAt = objectAt + p.object.size();
    const qint64 classesAt = headerAt + p.header.size();
    const qint64 mapAt = classesAt + p.classes.size();
    const QByteArray map = p.map(objectAt);

    QByteArray f("AC1015");
    f += QByteArray(5, '\0');
    f.append(char(0x0F));  // maintenance release
    f.append(char(0x01));
    le32(f, 0);           // preview address
    le16(f, 0);
    le16(f, 30);          // code page ANSI_1252
    le32(f, p.locatorCount);
    const qint64 locs[3][2] = {{headerAt, p.header.size()}, {classesAt, p.classes.size()}, {mapAt, map.size()}};
    for (int i = 0; i < 3; ++i) {
        f.append(char(i));
        le32(f, uint32_t(locs[i][0]));
        le32(f, uint32_t(locs[i][1]));
    }
    le16(f, crcOf(f, 0) ^ 0xA598);
    f += QByteArray(kFileHeaderEnd, 16);
    return f + p.object + p.header + p.classes + map;
}

ErrorCode errorOf(const QByteArray& bytes)
{
    try {
        File f = File::open(bytes);
        f.forEachObject([](const ObjectInfo&) {});
    } catch (const FormatError& e) {
        EXPECT_GT(std::strlen(e.what()), 10u);
        return e.code();
    }
    ADD_FAILURE() << "no error";
    return ErrorCode::Truncated;
}

}  // namespace

TEST(DwgBadInput, TheBuiltFileIsSound)
{
    const File f = File::open(build({}));
    EXPECT_EQ(f.version(), Version::R2000);
    EXPECT_EQ(f.codepage(), 30);
    EXPECT_EQ(f.objectCount(), 1);
    const std::optional<ObjectInfo> o = f.objectInfo(1);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->typeName, QString("DICTIONARY"));
    EXPECT_EQ(o->owner, 0xCu);
    EXPECT_TRUE(o->crcOk);
    EXPECT_TRUE(f.findings().isEmpty()) << f.findings().join("\n").toStdString();
}

// A handle the map lists twice is found at its last entry, whether the map is in handle order
// or not, and the repeat is reported once per extra entry.
TEST(DwgBadInput, AHandleListedTwiceIsFoundAtItsLastEntry)
{
    struct Case {
        const char* name;
        // The map's sections, from the object's offset (an offset before it holds no object).
        std::function<std::vector<std::vector<std::pair<uint64_t, qint64>>>(qint64)> sections;
        std::vector<uint64_t> found;
        std::vector<uint64_t> missing;
    };
    const Case cases[] = {
        {"in order", [](qint64 at) { return std::vector<std::vector<std::pair<uint64_t, qint64>>>{{{1, at - 4}, {1, at}, {3, at}}}; },
         {1, 3}, {2, 4}},
        {"out of order", [](qint64 at) { return std::vector<std::vector<std::pair<uint64_t, qint64>>>{{{5, at}}, {{1, at - 4}, {1, at}}}; },
         {1, 5}, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parts p;
        p.map = [&c](qint64 at) { return objectMapSections(c.sections(at)); };
        const File f = File::open(build(p));
        EXPECT_TRUE(f.findings().contains("object map lists 1 handles more than once (the last entry wins)"))
            << f.findings().join("\n").toStdString();
        for (uint64_t h : c.found) {
            const std::optional<ObjectInfo> o = f.objectInfo(h);
            ASSERT_TRUE(o) << h;
            EXPECT_EQ(o->typeName, QString("DICTIONARY"));
            EXPECT_EQ(o->handle, 1u);
        }
        for (uint64_t h : c.missing)
            EXPECT_FALSE(f.objectInfo(h)) << h;
    }
}

TEST(DwgBadInput, BrokenStructuresAreErrors)
{
    struct Case {
        const char* what;
        std::function<QByteArray()> bytes;
        ErrorCode code;
    } cases[] = {
        {"empty", [] { return QByteArray(); }, ErrorCode::NotDwg},
        {"text file", [] { return QByteArray("hello, world"); }, ErrorCode::NotDwg},
        {"R12 drawing", [] { return QByteArray("AC1009") + QByteArray(200, '\0'); }, ErrorCode::UnsupportedVersion},
        {"cut file header", [] { return build({}).left(30); }, ErrorCode::Truncated},
        {"huge locator count", [] { Parts p; p.locatorCount = 0x7fffffff; return build(p); }, ErrorCode::BadHeader},
        {"file cut before the map", [] { const QByteArray b = build({}); return b.left(b.size() - 12); },
         ErrorCode::BadSection},
        {"classes without sentinel", [] { Parts p; p.classes[3] = 'x'; return build(p); }, ErrorCode::BadSection},
        {"classes size beyond the section",
         [] {
             Parts p;
             p.classes[16] = char(0xff);
             return build(p);
         },
         ErrorCode::BadSection},
        {"map section too large", [] { Parts p; p.map = [](qint64 o) { return objectMap(o, 3000); }; return build(p); },
         ErrorCode::BadObjectMap},
        {"map without its closing section",
         [] {
             Parts p;
             p.map = [](qint64 o) { return objectMap(o).chopped(2); };
             return build(p);
         },
         ErrorCode::BadObjectMap},
        {"R2004 header that does not decrypt", [] { return QByteArray("AC1018") + QByteArray(0x200, '\x5a'); },
         ErrorCode::BadSection},
        {"R2004 cut", [] { return QByteArray("AC1018") + QByteArray(0x60, '\0'); }, ErrorCode::Truncated},
        {"R2007 cut", [] { return QByteArray("AC1021") + QByteArray(0x100, '\0'); }, ErrorCode::Truncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf(c.bytes()), c.code);
    }
}

// Read into a database, a broken structure is a kit error of its own, named as a DWG fault.
TEST(DwgBadInput, BrokenStructuresAreKitErrors)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        kit::ErrorCode code;
        const char* prefix;
    } cases[] = {
        {"text file", QByteArray("hello, world"), kit::ErrorCode::UnsupportedFormat, "Not a drawing file"},
        {"classes without sentinel", [] { Parts p; p.classes[3] = 'x'; return build(p); }(), kit::ErrorCode::BadDwg,
         "Invalid DWG structure: "},
        {"map section too large", [] { Parts p; p.map = [](qint64 o) { return objectMap(o, 3000); }; return build(p); }(),
         kit::ErrorCode::BadDwg, "Invalid DWG structure: "},
        {"cut file header", build({}).left(30), kit::ErrorCode::Truncated, "Unexpected end of file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            kit::dwg::readDatabase(c.bytes);
            ADD_FAILURE() << "read";
        } catch (const kit::Error& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_TRUE(e.description().startsWith(QLatin1String(c.prefix))) << e.description().toStdString();
        }
    }
}

TEST(DwgBadInput, TolerableDamageBecomesFindings)
{
    struct Case {
        const char* what;
        std::function<QByteArray()> bytes;
        const char* finding;
        int visited;
    } cases[] = {
        {"file header CRC", [] { QByteArray b = build({}); b[0x19 + 27] = char(b[0x19 + 27] ^ 1); return b; },
         "file header CRC", 1},
        {"header section CRC",
         [] {
             Parts p;
             p.header[20] = 1;  // a data byte, the stored CRC stays
             return build(p);
         },
         "header variables section CRC", 1},
        {"object CRC",
         [] {
             Parts p;
             p.object[p.object.size() - 1] = char(p.object[p.object.size() - 1] ^ 0x40);
             return build(p);
         },
         "CRC mismatch", 1},
        {"map entry outside the objects", [] { Parts p; p.map = [](qint64) { return objectMap(5000000); }; return build(p); },
         "outside the object data", 0},
        {"object size beyond the data",
         [] {
             Parts p;
             p.object[0] = char(0xff);
             p.object[1] = char(0x7f);
             return build(p);
         },
         "runs past", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        File f;
        ASSERT_NO_THROW(f = File::open(c.bytes()));
        const qsizetype visited = f.forEachObject([](const ObjectInfo&) {});
        EXPECT_EQ(visited, c.visited);
        EXPECT_TRUE(f.findings().join("\n").contains(c.finding)) << f.findings().join("\n").toStdString();
    }
}
