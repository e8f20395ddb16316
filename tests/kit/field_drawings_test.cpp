// Drawings as other writers and old releases make them: each case read, saved into its own
// version and into R2018, and read back with nothing lost.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <utility>

#include "kit/database.h"
#include "kit/entities.h"
#include "kit/error.h"
#include "kit/symboltables.h"

namespace {

std::unique_ptr<kit::Database> readText(const std::string& dxf)
{
    kit::ReadOptions options;
    options.audit = true;
    return kit::Database::readDxf(dxf.data(), dxf.size(), options);
}

std::unique_ptr<kit::Database> saveAndRead(const kit::Database& db, kit::Version version)
{
    std::string out;
    db.writeDxf(out, version, kit::SaveOptions());
    EXPECT_EQ(out.find("3DLINE"), std::string::npos);
    return readText(out);
}

QStringList kinds(const kit::BlockTableRecord* space)
{
    QStringList out;
    if (space) {
        for (const kit::Entity* e : space->entities())
            out << QLatin1StringView(e->dxfName());
    }
    return out;
}

// An R14 drawing whose model-space record is called "*U" and whose ENTITIES section holds a
// line and a paper-space circle.
std::string r14WithModelSpaceNamedU()
{
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1014\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n"
           "0\nSECTION\n2\nTABLES\n"
           "0\nTABLE\n2\nBLOCK_RECORD\n5\n1\n70\n2\n"
           "0\nBLOCK_RECORD\n5\n1F\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n2\n*U\n"
           "0\nBLOCK_RECORD\n5\n1B\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n2\n*Paper_Space\n"
           "0\nENDTAB\n0\nENDSEC\n"
           "0\nSECTION\n2\nBLOCKS\n"
           "0\nBLOCK\n5\n20\n330\n1F\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n2\n*U\n70\n1\n10\n0.0\n20\n0.0\n30\n0.0\n3\n*U\n1\n\n"
           "0\nENDBLK\n5\n21\n330\n1F\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n"
           "0\nBLOCK\n5\n1C\n330\n1B\n100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbBlockBegin\n2\n*Paper_Space\n70\n0\n10\n0.0\n20\n0.0\n30\n0.0\n3\n*Paper_Space\n1\n\n"
           "0\nENDBLK\n5\n1D\n330\n1B\n100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbBlockEnd\n"
           "0\nENDSEC\n"
           "0\nSECTION\n2\nENTITIES\n"
           "0\nLINE\n5\n30\n330\n1F\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0.0\n20\n0.0\n30\n0.0\n11\n5.0\n21\n5.0\n31\n0.0\n"
           "0\nCIRCLE\n5\n31\n330\n1F\n100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbCircle\n10\n1.0\n20\n1.0\n30\n0.0\n40\n2.0\n"
           "0\nENDSEC\n0\nEOF\n";
}

}  // namespace

TEST(KitFieldDrawings, EntitiesSectionFillsModelSpaceWhateverItsRecordIsCalled)
{
    auto db = readText(r14WithModelSpaceNamedU());
    ASSERT_NE(db->modelSpace(), nullptr);
    EXPECT_EQ(kinds(db->modelSpace()), QStringList{QStringLiteral("LINE")});
    EXPECT_EQ(kinds(db->paperSpace()), QStringList{QStringLiteral("CIRCLE")});
    EXPECT_FALSE(db->modelSpace()->isAnonymous());
    EXPECT_EQ(db->modelSpace()->handle(), 0x1Fu);  // the record the file used, renamed
    for (kit::Version v : {kit::Version::AC1014, kit::Version::AC1032}) {
        SCOPED_TRACE(int(v));
        auto back = saveAndRead(*db, v);
        EXPECT_EQ(kinds(back->modelSpace()), QStringList{QStringLiteral("LINE")});
        EXPECT_EQ(kinds(back->paperSpace()), QStringList{QStringLiteral("CIRCLE")});
    }
}

TEST(KitFieldDrawings, OldReleasesReadAsR12WithTheir3dLines)
{
    const char* const releases[] = {"AC1006", "AC2.10", "AC1004", "AC1.40"};
    for (const char* release : releases) {
        SCOPED_TRACE(release);
        const std::string dxf = std::string("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n") + release
                                + "\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                                  "0\n3DLINE\n8\n0\n10\n1.0\n20\n2.0\n30\n3.0\n11\n4.0\n21\n5.0\n31\n6.0\n"
                                  "0\nENDSEC\n0\nEOF\n";
        auto db = readText(dxf);
        EXPECT_EQ(db->version(), kit::Version::AC1009);
        EXPECT_EQ(db->header().getString(QStringLiteral("$ACADVER")), QStringLiteral("AC1009"));
        for (kit::Version v : {kit::Version::AC1009, kit::Version::AC1032}) {
            SCOPED_TRACE(int(v));
            auto back = saveAndRead(*db, v);
            ASSERT_EQ(kinds(back->modelSpace()), QStringList{QStringLiteral("LINE")});
            const auto* line = kit::cast<kit::Line>(back->modelSpace()->entities().front());
            ASSERT_NE(line, nullptr);
            EXPECT_DOUBLE_EQ(line->startPoint().z, 3.0);
            EXPECT_DOUBLE_EQ(line->endPoint().z, 6.0);
        }
    }
}

TEST(KitFieldDrawings, DrawingWithoutEntitiesHasAModelSpace)
{
    // An R12 file with an empty ENTITIES section, or none, names no model space; the drawing
    // still has one, also when it is read without audit, and saves it.
    for (const char* entities : {"0\nSECTION\n2\nENTITIES\n0\nENDSEC\n", ""}) {
        SCOPED_TRACE(entities);
        const std::string dxf = std::string("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n") + entities
                                + "0\nEOF\n";
        auto db = kit::Database::readDxf(dxf.data(), dxf.size(), kit::ReadOptions());
        ASSERT_NE(db->modelSpace(), nullptr);
        for (kit::Version v : {kit::Version::AC1009, kit::Version::AC1032}) {
            SCOPED_TRACE(int(v));
            auto back = saveAndRead(*db, v);
            ASSERT_NE(back->modelSpace(), nullptr);
            EXPECT_TRUE(back->modelSpace()->entities().empty());
        }
    }
}

TEST(KitFieldDrawings, DrawingWithoutHeaderIsR12)
{
    auto db = readText("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n");
    EXPECT_EQ(db->version(), kit::Version::AC1009);
    EXPECT_EQ(kinds(db->modelSpace()), QStringList{QStringLiteral("LINE")});
}

TEST(KitFieldDrawings, DwgOfAnUnreadReleaseIsNamedNotTakenForDxf)
{
    // R2.2 is not read; R1.4, R2.1 and R9 are, and a file of theirs cut inside the header says so.
    QTemporaryDir dir;
    const std::pair<const char*, QString> cases[] = {
        {"AC1001", QStringLiteral("DWG release AC1001 is not supported")},
        {"AC1.40", QStringLiteral("ends inside its header")},
        {"AC2.10", QStringLiteral("ends inside its header")},
        {"AC1004", QStringLiteral("ends inside its header")},
    };
    for (const auto& [release, message] : cases) {
        SCOPED_TRACE(release);
        const QString path = dir.filePath(QStringLiteral("old.dwg"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray bytes(release);
        bytes.append(QByteArray(64, '\x01'));
        f.write(bytes);
        f.close();
        try {
            kit::Database::readDrawing(path);
            ADD_FAILURE() << "read";
        } catch (const kit::Error& e) {
            EXPECT_TRUE(e.description().contains(message)) << e.description().toStdString();
        }
    }
}

TEST(KitFieldDrawings, AttributeDefinitionsTakeTheirVerticalAlignmentFrom74)
{
    // Group 73 of an attribute definition is its field length, not an alignment.
    auto db = readText("0\nSECTION\n2\nENTITIES\n"
                       "0\nATTDEF\n8\n0\n10\n0\n20\n0\n40\n1\n1\nx\n72\n1\n11\n0\n21\n0\n3\nP\n2\nT\n70\n0\n73\n12\n74\n2\n"
                       "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n1\ny\n72\n1\n11\n0\n21\n0\n73\n3\n"
                       "0\nENDSEC\n0\nEOF\n");
    const auto& entities = db->modelSpace()->entities();
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(kit::cast<kit::Text>(entities[0])->verticalMode(), 2);
    EXPECT_EQ(kit::cast<kit::Text>(entities[1])->verticalMode(), 3);
}

TEST(KitFieldDrawings, PaperSpaceEntitiesStayThereInEveryVersion)
{
    // An entity a program adds to paper space, saved in R12 (no owner handles) and in R2018.
    auto db = readText(r14WithModelSpaceNamedU());
    auto* text = db->create<kit::Text>();
    text->setDatabaseDefaults();
    text->setTextString(QStringLiteral("added"));
    db->paperSpace()->appendEntity(text);
    EXPECT_TRUE(text->isInPaperSpace());
    for (kit::Version v : {kit::Version::AC1009, kit::Version::AC1032}) {
        SCOPED_TRACE(int(v));
        auto back = saveAndRead(*db, v);
        EXPECT_EQ(kinds(back->paperSpace()), (QStringList{QStringLiteral("CIRCLE"), QStringLiteral("TEXT")}));
    }
    // A paper-space entity whose writer left out group 67 keeps the layout its owner names.
    std::string dxf = r14WithModelSpaceNamedU();
    const std::string circle = "0\nCIRCLE\n5\n31\n330\n1F\n100\nAcDbEntity\n67\n1\n";
    dxf.replace(dxf.find(circle), circle.size(), "0\nCIRCLE\n5\n31\n330\n1B\n100\nAcDbEntity\n");
    EXPECT_EQ(kinds(readText(dxf)->paperSpace()), QStringList{QStringLiteral("CIRCLE")});
}
