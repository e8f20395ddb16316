// SHAPE names from compiled shape files, and the lineweight codes of DWG entities.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "kit/database.h"
#include "kit/dwg/read_database.h"
#include "kit/dwg/write_database.h"
#include "kit/entity.h"
#include "kit/services.h"
#include "map/shape_names.h"
#include "parsers.h"

using namespace kit::dwg::detail;

namespace {

// Appends the low byte first, so 7 becomes the bytes 07 00. The masks keep only the lower 16 bits,
// and a larger value would lose the rest.
void u16(QByteArray& b, int v)
{
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}

// A shape file with shape 1 "BOX" and shape 7 "DOT".
QByteArray shapeFile()
{
    // The header text takes 24 bytes and the three words after it 6, so the table of number and
    // size pairs starts at byte 30. The tests that cut the file short depend on these offsets.
    QByteArray b("AutoCAD-86 shapes 1.0\r\n\x1a");
    // The explicit lengths keep the zero bytes inside the literals; without them QByteArray would
    // stop at the zero after the name. Change a literal and its length together.
    const QByteArray box("BOX\0\x01\x2c\x0", 7), dot("DOT\0\x01\x0", 6);
    // The values 1, 7 and 2 match the lowest shape number, the highest and the count of shapes.
    // Each table entry then gives a number and the size of its definition, in the order the
    // definitions follow.
    u16(b, 1);
    u16(b, 7);
    u16(b, 2);
    u16(b, 1);
    u16(b, int(box.size()));
    u16(b, 7);
    u16(b, int(dot.size()));
    return b + box + dot;
}

// Finds files by plain name in one folder and answers with an empty string when the file is not
// there. A search with any hint other than that of a compiled shape file fails the running test.
class FolderSearch : public kit::HostServices {
public:
    explicit FolderSearch(QString folder) : m_folder(std::move(folder)) {}
    QString findFile(const QString& name, const kit::Database*, kit::FindFileHint hint) override
    {
        EXPECT_EQ(hint, kit::FindFileHint::CompiledShapeFile);
        const QString path = m_folder + u'/' + name;
        return QFile::exists(path) ? path : QString();
    }

private:
    QString m_folder;
};

}  // namespace

TEST(ShapeNames, NamesByNumberAndDamagedFiles)
{
    const QHash<int, QByteArray> names = shapeNames(shapeFile());
    EXPECT_EQ(names.value(1), QByteArray("BOX"));
    EXPECT_EQ(names.value(7), QByteArray("DOT"));
    EXPECT_EQ(names.size(), 2);
    EXPECT_TRUE(shapeNames(QByteArray("AutoCAD-86 unifont 1.0\r\n\x1a")).isEmpty());
    // These 30 bytes end right after the count, which promises two entries where none follow.
    EXPECT_TRUE(shapeNames(shapeFile().left(30)).isEmpty());        // the table cut off
    // Dropping 3 of the 6 bytes of the last definition leaves the letters DOT without their ending
    // zero, so just one name is expected.
    EXPECT_EQ(shapeNames(shapeFile().chopped(3)).size(), 1);         // the last definition cut off
    EXPECT_TRUE(shapeNames(QByteArray()).isEmpty());
}

TEST(ShapeNames, ShapesGetTheNamesOfTheirFilesOrKeepTheirNumbers)
{
    // Both styles have an empty name and flag 1 in group 70, and differ in their file: sym.shx for
    // handle 40, missing.shx for 41. The shapes hold their numbers as text in group 2.
    const std::string dxf =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n"
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n5\n3\n70\n2\n"
        "0\nSTYLE\n5\n40\n100\nAcDbSymbolTableRecord\n100\nAcDbTextStyleTableRecord\n2\n\n70\n1\n40\n0.0\n41\n1.0\n50\n0.0\n71\n0\n42\n1.0\n3\nsym.shx\n4\n\n"
        "0\nSTYLE\n5\n41\n100\nAcDbSymbolTableRecord\n100\nAcDbTextStyleTableRecord\n2\n\n70\n1\n40\n0.0\n41\n1.0\n50\n0.0\n71\n0\n42\n1.0\n3\nmissing.shx\n4\n\n"
        "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
        "0\nSHAPE\n5\n50\n100\nAcDbEntity\n8\n0\n100\nAcDbShape\n10\n0.0\n20\n0.0\n30\n0.0\n40\n1.0\n2\n7\n"
        "0\nSHAPE\n5\n51\n100\nAcDbEntity\n8\n0\n100\nAcDbShape\n10\n0.0\n20\n0.0\n30\n0.0\n40\n1.0\n2\n9\n"
        "0\nSHAPE\n5\n52\n100\nAcDbEntity\n8\n0\n100\nAcDbShape\n10\n0.0\n20\n0.0\n30\n0.0\n40\n1.0\n2\n1\n"
        "0\nENDSEC\n0\nEOF\n";
    auto db = kit::Database::readDxf(dxf.data(), dxf.size());
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("sym.shx")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(shapeFile());
    // Closing flushes the data to disk before the search leads a reader to the file.
    f.close();
    FolderSearch search(dir.path());
    // Each entry gives the handle of the shape, the handle of its style and the shape number.
    // Handles in DXF are hexadecimal, hence 0x50 for the text 50. The first entry goes through
    // style 0x40 to sym.shx, where number 7 is DOT.
    nameShapes(*db, {{0x50, 0x40, 7}, {0x51, 0x40, 9}, {0x52, 0x41, 1}}, search);
    // The cast is unchecked and a missing object is not caught, so pass only handles of entities
    // in the drawing.
    auto nameOf = [&](uint64_t h) { return static_cast<kit::Entity*>(db->object(h))->getString(2); };
    EXPECT_EQ(nameOf(0x50), QStringLiteral("DOT"));
    EXPECT_EQ(nameOf(0x51), QStringLiteral("9"));  // not in the file
    EXPECT_EQ(nameOf(0x52), QStringLiteral("1"));  // the file is not found
}

// Written as DWG (from an R12 drawing, which gets the tables DWG needs), a shape named in a shape file the host finds is stored by its number there; a
// shape known by its number only keeps it (in the style of a shape file); a name no file holds
// cannot be stored and is counted as left out.
TEST(ShapeNames, WrittenShapesAreStoredByTheirNumbers)
{
    const std::string dxf =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n"
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n5\n3\n70\n1\n"
        "0\nSTYLE\n5\n40\n2\n\n70\n1\n40\n0.0\n41\n1.0\n50\n0.0\n71\n0\n42\n1.0\n3\nsym.shx\n4\n\n"
        "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
        "0\nSHAPE\n5\n50\n8\n0\n10\n1.0\n20\n2.0\n30\n0.0\n40\n2.0\n2\nDOT\n50\n30.0\n"
        "0\nSHAPE\n5\n51\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n40\n1.0\n2\n1\n"
        "0\nSHAPE\n5\n52\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n40\n1.0\n2\nNOPE\n"
        "0\nENDSEC\n0\nEOF\n";
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("sym.shx")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(shapeFile());
    f.close();
    FolderSearch search(dir.path());
    auto db = kit::Database::readDxf(dxf.data(), dxf.size());
    // The database gets a pointer to a local object; search is declared before db and so is
    // destroyed after it.
    db->setHostServices(&search);
    // Both passes write the same database, so the second also relies on the first leaving its
    // shapes as they were.
    for (const kit::Version v : {kit::Version::AC1015, kit::Version::AC1032}) {
        // A new report for each pass keeps the count of left out shapes at 1 instead of adding up
        // over the versions.
        kit::dwg::WriteReport report;
        const QByteArray bytes = kit::dwg::writeDatabase(*db, v, {}, &report);
        EXPECT_EQ(report.droppedByKind.value(QStringLiteral("SHAPE")), 1);
        kit::ReadOptions options;
        // The reader needs the same search to turn the stored numbers back into names.
        options.services = &search;
        const auto back = kit::dwg::readDatabase(bytes, options);
        const auto* dot = static_cast<kit::Entity*>(back->object(0x50));
        const auto* box = static_cast<kit::Entity*>(back->object(0x51));
        ASSERT_TRUE(dot && box);
        EXPECT_EQ(back->object(0x52), nullptr);
        EXPECT_EQ(dot->getString(2), QStringLiteral("DOT"));
        // This shape was called 1 before writing; it comes back as BOX because the number is
        // looked up in sym.shx on reading.
        EXPECT_EQ(box->getString(2), QStringLiteral("BOX"));
        EXPECT_DOUBLE_EQ(dot->getDouble(50), 30.0);
        EXPECT_DOUBLE_EQ(dot->getDouble(40), 2.0);
    }
}

TEST(DwgLineweights, CodesAsTheDxfOfTheSameDrawingShowsThem)
{
    // Lineweights are in hundredths of a millimetre, so code 23 gives 211, or 2.11 mm. The
    // negative values are the DXF ones for by layer (-1), by block (-2) and default (-3); codes 28
    // and 29 both give -1.
    const struct { int code, lineweight; } cases[] = {
        {0, 0}, {1, 5}, {23, 211}, {28, -1}, {29, -1}, {30, -2}, {31, -3}};
    for (const auto& c : cases)
        EXPECT_EQ(lineweightFromCode(c.code), c.lineweight) << c.code;
}
