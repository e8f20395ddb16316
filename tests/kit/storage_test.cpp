// Where a drawing keeps its data: the arena its objects and their groups are made in, group
// lists lent by it (changed, copied and moved like any other), and a save that hands the text
// to the file in parts writing exactly what the same save into memory gives.
#include <QDir>
#include <QFile>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "kit/arena.h"
#include "kit/database.h"
#include "kit/entities.h"
#include "kit/handle_map.h"
#include "test_env.h"

namespace {

// A list with every kind of value, strings among them.
kit::TagList sampleList()
{
    kit::TagList t;
    t.appendString(100, std::string_view("AcDbEntity"));
    t.appendString(8, std::string_view("Walls"));
    t.appendHandle(330, 0x1F);
    t.appendDouble(10, 1.5);
    t.appendInt(70, 3);
    t.appendBinary(310, std::string_view("\x01\x02\x03", 3));
    t.appendString(1, std::string_view("a text long enough to need its own room"));
    return t;
}

TEST(ArenaStorage, PiecesAreAlignedAndKeepTheirBytes)
{
    kit::detail::Arena arena;
    std::vector<std::pair<unsigned char*, size_t>> pieces;
    // Small pieces over several blocks, and pieces too large for any usual block.
    for (size_t i = 0; i < 20000; ++i) {
        const size_t n = i % 997 == 0 ? (size_t(3) << 20) + i : 1 + i % 200;
        const size_t align = size_t(1) << (i % 5);
        auto* p = static_cast<unsigned char*>(arena.allocate(n, align));
        ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u);
        std::memset(p, int(i & 0xFF), n);
        pieces.emplace_back(p, n);
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        const auto [p, n] = pieces[i];
        ASSERT_EQ(p[0], (unsigned char)(i & 0xFF)) << i;
        ASSERT_EQ(p[n - 1], (unsigned char)(i & 0xFF)) << i;
    }
}

TEST(ArenaStorage, LentListsChangeCopyAndMoveLikeOwnOnes)
{
    const kit::TagList expected = sampleList();
    auto arena = std::make_unique<kit::detail::Arena>();
    kit::TagList lent;
    lent.assignIn(expected, *arena);
    EXPECT_EQ(lent, expected);

    kit::TagList copied(lent);
    kit::TagList assigned;
    assigned.appendInt(62, 1);
    assigned = lent;
    kit::TagList toMove;
    toMove.assignIn(expected, *arena);
    kit::TagList moved(std::move(toMove));
    kit::TagList moveAssigned;
    moveAssigned.appendInt(62, 1);
    kit::TagList toMoveAssign;
    toMoveAssign.assignIn(expected, *arena);
    moveAssigned = std::move(toMoveAssign);
    kit::TagList grown;
    grown.assignIn(expected, *arena);
    grown.appendString(3, std::string_view("added"));  // leaves the arena for memory of its own
    grown.setString(6, std::string_view("a longer text than the one the list was lent, stored anew"));
    grown.setString(6, std::string_view("short"));  // in place
    grown.insert(0, grown, 0, grown.size());          // from itself
    kit::TagList shrunk;
    shrunk.assignIn(expected, *arena);
    shrunk.remove(1, 3);
    shrunk.setInt(2, 7);
    shrunk.setString(0, std::string_view("AcDbLine"));
    // Changed in place, in the arena's memory.
    ASSERT_EQ(shrunk.size(), expected.size() - 2);
    EXPECT_EQ(shrunk.toUtf8(0), "AcDbLine");
    EXPECT_EQ(shrunk.toDouble(1), 1.5);
    EXPECT_EQ(shrunk.toInt(2), 7);
    EXPECT_EQ(shrunk.toUtf8(4), "a text long enough to need its own room");

    // The arena's memory goes to the next arena, which overwrites it.
    arena.reset();
    kit::detail::Arena next;
    for (int i = 0; i < 64; ++i)
        std::memset(next.allocate(1000, 8), 0xAB, 1000);

    EXPECT_EQ(copied, expected);
    EXPECT_EQ(assigned, expected);
    EXPECT_EQ(moved, expected);
    EXPECT_EQ(moveAssigned, expected);
    const int n = expected.size() + 1;
    ASSERT_EQ(grown.size(), 2 * n);
    for (int base : {0, n}) {
        EXPECT_EQ(grown.toUtf8(base + 1), "Walls");
        EXPECT_EQ(grown.toHandle(base + 2), 0x1Fu);
        EXPECT_EQ(grown.toDouble(base + 3), 1.5);
        EXPECT_EQ(grown.toUtf8(base + 5), std::string_view("\x01\x02\x03", 3));
        EXPECT_EQ(grown.toUtf8(base + 6), "short");
        EXPECT_EQ(grown.toUtf8(base + 7), "added");
    }
}

TEST(ArenaStorage, ListsLentByADrawingSurviveItWhenCopiedOrMoved)
{
    NORVANE_REQUIRE_TESTDATA(drawings);
    const QString path = QDir(drawings).filePath(QStringLiteral("sample_AC1015_ascii.dxf"));
    std::vector<kit::TagList> copies, moved;
    std::vector<kit::TagList> expected;
    {
        auto db = kit::Database::readDrawing(path);
        for (const kit::Entity* e : db->modelSpace()->entities()) {
            expected.push_back(e->groups());
            copies.push_back(e->groups());
        }
        for (kit::Entity* e : db->modelSpace()->entities())
            moved.push_back(std::move(e->groups()));
        ASSERT_FALSE(expected.empty());
    }
    // A drawing read next reuses the memory of the first one.
    auto again = kit::Database::readDrawing(path);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(copies[i], expected[i]) << i;
        EXPECT_EQ(moved[i], expected[i]) << i;
    }
}

TEST(ArenaStorage, ReservedHandleTableFindsDenseAndScatteredHandles)
{
    kit::detail::HandleTable<uint32_t> table;
    table.reserve(5000);
    std::vector<uint64_t> handles;
    for (uint64_t h = 1; h < 4000; h += 7)
        handles.push_back(h);
    for (uint64_t h : {uint64_t(4999), uint64_t(5000), uint64_t(1) << 40, uint64_t(123456789)})
        handles.push_back(h);
    for (size_t i = 0; i < handles.size(); ++i)
        ASSERT_TRUE(table.insert(handles[i], uint32_t(i + 1))) << handles[i];
    EXPECT_FALSE(table.insert(8, 99));
    for (size_t i = 0; i < handles.size(); ++i)
        EXPECT_EQ(table.find(handles[i]), uint32_t(i + 1)) << handles[i];
    EXPECT_EQ(table.find(2), 0u);
    EXPECT_EQ(table.size(), handles.size());
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A save writes the text to the file in parts: the file holds what a save into memory gives,
// for drawings of many parts, ASCII and binary, in the drawing's version and converted.
TEST(ArenaStorage, SavedFileIsTheTextWrittenIntoMemory)
{
    NORVANE_REQUIRE_TESTDATA(drawings);
    auto db = kit::Database::readDrawing(QDir(drawings).filePath(QStringLiteral("sample_AC1015_ascii.dxf")));
    kit::BlockTableRecord* ms = db->modelSpace();
    for (int i = 0; i < 20000; ++i) {
        auto* line = db->create<kit::Line>();
        line->setStartPoint({i * 0.1, i * 0.3, 0.0});
        line->setEndPoint({i * 0.7, -i * 1.1, 2.5});
        ms->appendEntity(line);
    }
    struct Case {
        kit::Version version;
        bool binary;
    };
    for (const Case c : {Case{kit::Version::AC1015, false}, Case{kit::Version::AC1015, true}, Case{kit::Version::AC1009, false},
                         Case{kit::Version::AC1032, true}}) {
        kit::SaveOptions options;
        options.binary = c.binary;
        std::string text;
        db->writeDxf(text, c.version, options);
        ASSERT_GT(text.size(), size_t(1) << 20);  // several parts
        const QString path = QDir(testenv::testDir()).filePath(QStringLiteral("parts-%1%2.dxf").arg(int(c.version)).arg(c.binary));
        db->save(path, kit::SaveType::DXF, c.version, options);
        const QByteArray saved = fileBytes(path);
        ASSERT_EQ(size_t(saved.size()), text.size()) << int(c.version) << c.binary;
        EXPECT_TRUE(std::memcmp(saved.constData(), text.data(), text.size()) == 0) << int(c.version) << c.binary;
    }
}

}  // namespace
