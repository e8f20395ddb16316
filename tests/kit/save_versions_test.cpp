// Saving into other DXF versions: version codes, the conversions of older targets, a round trip
// down to R12 and back up, binary DXF, text encodings, failed saves and the progress meter.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <gtest/gtest.h>
#include <map>

#include "kit/audit.h"
#include "kit/database.h"
#include "ezdxf_check.h"
#include "save_fixture.h"
#include "test_env.h"

namespace {

std::unique_ptr<kit::Database> readText(const std::string& text, const kit::ReadOptions& o = {})
{
    return kit::Database::readDxf(text.data(), text.size(), o);
}

std::unique_ptr<kit::Database> saveAndRead(const kit::Database& db, kit::Version v, kit::SaveOptions o = {},
                                           QString* path = nullptr)
{
    const QString file = QDir(testenv::testDir()).filePath(QStringLiteral("out-%1%2.dxf").arg(int(v)).arg(o.binary ? "b" : ""));
    db.save(file, kit::SaveType::DXF, v, o);
    if (path)
        *path = file;
    return kit::Database::readDrawing(file);
}

std::map<QString, int> kinds(const kit::Database& db)
{
    std::map<QString, int> out;
    for (const kit::SymbolTableRecord* r : db.blockTable()->records()) {
        if (auto* b = kit::cast<kit::BlockTableRecord>(r); b && !b->isErased())
            for (const kit::Entity* e : b->entities())
                out[QString::fromLatin1(e->dxfName())] += !e->isErased();
    }
    return out;
}

// Geometry of lines, arcs, circles, texts, inserts and polyline vertices as sorted texts.
std::vector<QString> geometry(const kit::Database& db)
{
    std::vector<QString> out;
    auto pt = [](const kit::Object* o, int c) {
        const kit::Point3d p = o->getPoint(c);
        return QStringLiteral("(%1 %2 %3)").arg(p.x, 0, 'g', 12).arg(p.y, 0, 'g', 12).arg(p.z, 0, 'g', 12);
    };
    for (const kit::SymbolTableRecord* r : db.blockTable()->records()) {
        auto* b = kit::cast<kit::BlockTableRecord>(r);
        if (!b)
            continue;
        for (const kit::Entity* e : b->entities()) {
            QString s = QString::fromLatin1(e->dxfName()) + pt(e, 10);
            for (int c : {11, 40, 41, 50, 51})
                if (e->hasGroup(c))
                    s += QStringLiteral(" %1:%2").arg(c).arg(c == 11 ? pt(e, 11) : QString::number(e->getDouble(c), 'g', 12));
            if (auto* t = kit::cast<kit::Text>(e))
                s += QStringLiteral(" \"%1\"").arg(t->textString());
            for (const kit::Entity* v : e->subEntities())
                s += QStringLiteral(" v%1 %2 %3 %4").arg(pt(v, 10)).arg(v->getDouble(40)).arg(v->getDouble(41)).arg(v->getDouble(42));
            out.push_back(s);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

struct RecordingServices : kit::HostServices {
    struct Meter : kit::ProgressMeter {
        void start(const QString&) override { ++starts; }
        void stop() override { ++stops; }
        void setLimit(int max) override { limit = max; position = 0; }
        void meterProgress() override
        {
            ++position;
            maxPosition = std::max(maxPosition, position);
            calls++;
            beyond = beyond || position > limit;
        }
        int starts = 0, stops = 0, limit = -1, position = 0, maxPosition = 0, calls = 0;
        bool beyond = false;
    } meter;
    kit::ProgressMeter* progressMeter() override { return &meter; }
    void auditPrintReport(const QString& text) override { lines << text; }
    QStringList lines;
};

}  // namespace

TEST(KitSave, EveryVersionCodeWritesItsDxfVersion)
{
    const auto r12 = readText(savetest::R12Parts().text());
    const auto r2000 = saveAndRead(*r12, kit::Version::AC1015);
    const struct {
        int code;
        const char* name;
    } cases[] = {{9, "AC1009"},  {10, "AC1009"}, {11, "AC1009"}, {13, "AC1009"}, {16, "AC1009"},
                 {19, "AC1012"}, {21, "AC1014"}, {23, "AC1015"}, {25, "AC1018"}, {27, "AC1021"},
                 {29, "AC1024"}, {31, "AC1027"}, {33, "AC1032"}};
    for (const kit::Database* source : {r12.get(), r2000.get()}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.code);
            const auto back = saveAndRead(*source, kit::Version(c.code));
            EXPECT_EQ(kit::versionName(back->version()), QLatin1StringView(c.name));
            EXPECT_EQ(kinds(*back), kinds(*r12));
            EXPECT_EQ(geometry(*back), geometry(*r12));
            ASSERT_NE(back->modelSpace(), nullptr);
            if (back->version() > kit::Version::AC1009) {
                EXPECT_NE(back->namedObjectsDictionary(), nullptr);
                EXPECT_TRUE(back->usesHandles());
                for (const char* lt : {"ByLayer", "ByBlock"}) {
                    auto* r = back->linetypeTable()->getAt(QLatin1StringView(lt)).as<kit::SymbolTableRecord>();
                    ASSERT_NE(r, nullptr);
                    EXPECT_FALSE(r->isSynthetic()) << lt;  // listed in the file
                }
            }
        }
    }
    EXPECT_THROW(r12->save(QDir(testenv::testDir()).filePath("x.dxf"), kit::SaveType::DXF, kit::Version(24), {}), kit::Error);
}

// An R12 drawing saved as R2000 gains a block record table; its count leaves out the model and
// paper space, as AutoCAD's own files do (counted in, a DWG's block control shows two erased
// records that never were).
TEST(KitSave, BlockRecordCountOfAnUpgradedR12DrawingLeavesOutTheSpaces)
{
    const auto r12 = readText(savetest::R12Parts().text());
    std::string dxf;
    r12->writeDxf(dxf, kit::Version::AC1015, {});
    const QList<QByteArray> lines = QByteArray::fromStdString(dxf).split('\n');
    int count = -1, records = 0;
    bool inTable = false;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const QByteArray code = lines[i].trimmed(), value = lines[i + 1].trimmed();
        if (code == "2" && value == "BLOCK_RECORD" && lines[i - 1].trimmed() == "TABLE")
            inTable = true;
        else if (inTable && code == "70" && count < 0)
            count = value.toInt();
        else if (inTable && code == "0" && value == "BLOCK_RECORD")
            ++records;
        else if (inTable && code == "0" && value == "ENDTAB")
            break;
    }
    ASSERT_GE(records, 3);
    EXPECT_EQ(count, records - 2);
}

TEST(KitSave, DowngradeToR12AndBackKeepsGeometry)
{
    const auto r12 = readText(savetest::R12Parts().text());
    const auto newest = saveAndRead(*r12, kit::Version::AC1032);
    const auto down = saveAndRead(*newest, kit::Version::AC1009);
    const auto up = saveAndRead(*down, kit::Version::AC1032);
    EXPECT_EQ(geometry(*up), geometry(*r12));
    EXPECT_EQ(kinds(*up), kinds(*r12));
}

// A drawing of R2000 with a light-weight polyline, a multi-line text, a true-colour line and an
// ellipse (which R12 does not have).
std::unique_ptr<kit::Database> r2000WithNewKinds()
{
    const auto r12 = readText(savetest::R12Parts().text());
    auto db = saveAndRead(*r12, kit::Version::AC1015);
    kit::BlockTableRecord* ms = db->modelSpace();
    auto* pl = db->create<kit::Polyline>();
    pl->setVertices({{{0, 0}, 0.1, 0.2, 0.5}, {{5, 0}, 0.0, 0.0, -1.0}, {{5, 5}, 0.3, 0.3, 0.0}});
    pl->setClosed(true);
    pl->setLayer(QStringLiteral("WALLS"));
    ms->appendEntity(pl);
    auto* mt = db->create<kit::MText>();
    mt->setLocation({1, 2, 0});
    mt->setDouble(40, 2.0, "AcDbMText");
    mt->setContents(QStringLiteral("{\\fArial|b1;First} line\\PSecond \\C1;line"));
    ms->appendEntity(mt);
    auto* line = db->create<kit::Line>();
    line->setColor(kit::Color::fromRgb(250, 10, 10));
    line->setPoint(10, {0, 0, 0}, "AcDbLine");
    line->setPoint(11, {1, 1, 0}, "AcDbLine");
    ms->appendEntity(line);
    auto* book = db->create<kit::Circle>();
    kit::Color bookColor = kit::Color::fromRgb(0, 200, 40);
    bookColor.setBookName(QStringLiteral("RAL CLASSIC$RAL 6018"));
    book->setColor(bookColor);
    book->setRadius(7.0);
    ms->appendEntity(book);
    ms->appendEntity(db->create<kit::Ellipse>());
    return db;
}

TEST(KitSave, OlderVersionsGetTheDocumentedConversions)
{
    auto db = r2000WithNewKinds();
    RecordingServices services;
    db->setHostServices(&services);
    kit::SaveReport report;
    kit::SaveOptions o;
    o.report = &report;
    const auto r12 = saveAndRead(*db, kit::Version::AC1009, o);
    EXPECT_EQ(report.entitiesConverted, 2);
    EXPECT_EQ(report.entitiesDropped, 1);  // the ellipse
    EXPECT_TRUE(services.lines.join('\n').contains(QStringLiteral("ELLIPSE"))) << services.lines.join('\n').toStdString();
    const auto k = kinds(*r12);
    EXPECT_EQ(k.count(QStringLiteral("LWPOLYLINE")), 0u);
    EXPECT_EQ(k.count(QStringLiteral("MTEXT")), 0u);
    EXPECT_EQ(k.count(QStringLiteral("ELLIPSE")), 0u);

    // LWPOLYLINE -> POLYLINE: vertices, bulges, widths, closed flag, layer.
    const kit::Entity* poly = nullptr;
    QStringList texts;
    const kit::Entity* red = nullptr;
    for (const kit::Entity* e : r12->modelSpace()->entities()) {
        if (e->isKindOf<kit::Polyline2d>() && e->layer() == QLatin1StringView("WALLS"))
            poly = e;
        if (auto* t = kit::cast<kit::Text>(e); t && t->position().x == 1.0)
            texts << t->textString();
        if (e->isKindOf<kit::Line>() && e->getPoint(11).x == 1.0)
            red = e;
    }
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->getInt(70) & 1, 1);
    ASSERT_EQ(poly->subEntities().size(), 3u);
    const double expected[3][5] = {{0, 0, 0.1, 0.2, 0.5}, {5, 0, 0, 0, -1.0}, {5, 5, 0.3, 0.3, 0}};
    for (int i = 0; i < 3; ++i) {
        const kit::Entity* v = poly->subEntities()[size_t(i)];
        EXPECT_DOUBLE_EQ(v->getPoint(10).x, expected[i][0]);
        EXPECT_DOUBLE_EQ(v->getPoint(10).y, expected[i][1]);
        EXPECT_DOUBLE_EQ(v->getDouble(40), expected[i][2]);
        EXPECT_DOUBLE_EQ(v->getDouble(41), expected[i][3]);
        EXPECT_DOUBLE_EQ(v->getDouble(42), expected[i][4]);
    }
    // MTEXT -> TEXT: one text per paragraph, formatting removed, lines going down.
    EXPECT_EQ(texts, QStringList({QStringLiteral("First line"), QStringLiteral("Second line")}));
    std::vector<double> ys;
    for (const kit::Entity* e : r12->modelSpace()->entities())
        if (auto* t = kit::cast<kit::Text>(e); t && t->position().x == 1.0)
            ys.push_back(t->position().y);
    ASSERT_EQ(ys.size(), 2u);
    EXPECT_GT(ys[0], ys[1]);
    // True colour -> nearest index, for R12 and for R2000 (no true colours before R2004).
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getInt(62), kit::rgbToIndex(0xFA0A0A));
    EXPECT_FALSE(red->hasGroup(420));
    const auto r14 = saveAndRead(*db, kit::Version::AC1014);
    const auto r2004 = saveAndRead(*db, kit::Version::AC1018);
    for (const auto* d : {r14.get(), r2004.get()}) {
        for (const kit::Entity* e : d->modelSpace()->entities()) {
            if (e->isKindOf<kit::Line>() && e->getPoint(11).x == 1.0) {
                EXPECT_EQ(e->hasGroup(420), d == r2004.get());
                if (d == r14.get()) {
                    EXPECT_EQ(e->getInt(62), kit::rgbToIndex(0xFA0A0A));
                }
            }
        }
    }
    // A colour-book colour -> the nearest index of its RGB where the target has no colours.
    for (const auto* d : {r14.get(), r2004.get()}) {
        for (const kit::Entity* e : d->modelSpace()->entities()) {
            if (auto* c = kit::cast<kit::Circle>(e); c && c->radius() == 7.0) {
                EXPECT_EQ(e->hasGroup(430), d == r2004.get());
                if (d == r14.get()) {
                    EXPECT_EQ(e->getInt(62), kit::rgbToIndex(0x00C828));
                }
            }
        }
    }
    EXPECT_EQ(kinds(*r14).count(QStringLiteral("LWPOLYLINE")), 1u);
    const auto r13 = saveAndRead(*db, kit::Version::AC1012);
    EXPECT_EQ(kinds(*r13).count(QStringLiteral("LWPOLYLINE")), 0u);
}

// A multi-line attribute goes into R12 as a single-line one: the groups of its multi-line part
// (text flag 71, lock 72, place 11) are not taken for the R12 text's generation flags,
// justification and alignment point.
TEST(KitSave, MultiLineAttributesIntoR12KeepTheirTextGroups)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    const auto db = kit::Database::readDrawing(dir + "/sample_AC1032_ascii.dxf");
    const auto r12 = saveAndRead(*db, kit::Version::AC1009);
    int seen = 0;
    for (const kit::SymbolTableRecord* r : r12->blockTable()->records()) {
        const auto* b = kit::cast<kit::BlockTableRecord>(r);
        if (!b)
            continue;
        for (const kit::Entity* e : b->entities()) {
            if (qstrcmp(e->dxfName(), "ATTDEF") != 0 || e->getString(2) != QLatin1StringView("MULTI_LINE_ATT"))
                continue;
            ++seen;
            const kit::TagList& t = e->groups();
            int alignments = 0;
            for (int i = 0; i < t.size(); ++i)
                alignments += t.code(i) == 11;
            EXPECT_EQ(alignments, 1);
            EXPECT_EQ(e->getInt(71), 0);  // not upside down
        }
    }
    EXPECT_EQ(seen, 1);
}

TEST(KitSave, TextsAreInTheCodePageBeforeR2007AndUtf8After)
{
    auto db = readText(savetest::R12Parts().text());
    for (kit::Entity* e : db->modelSpace()->entities())
        if (auto* t = kit::cast<kit::Text>(e))
            t->setTextString(QStringLiteral("94\u00B0 \u03A9"));
    QString path;
    saveAndRead(*db, kit::Version::AC1015, {}, &path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains(QByteArray("94\xB0 \\U+03A9")));
    const auto u = saveAndRead(*db, kit::Version::AC1021, {}, &path);
    QFile g(path);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_TRUE(g.readAll().contains(QStringLiteral("94\u00B0 \u03A9").toUtf8()));
    bool found = false;
    for (kit::Entity* e : u->modelSpace()->entities())
        if (auto* t = kit::cast<kit::Text>(e))
            found = found || t->textString() == QStringLiteral("94\u00B0 \u03A9");
    EXPECT_TRUE(found);
}

TEST(KitSave, BinaryDxfReadsBackEqual)
{
    const auto db = r2000WithNewKinds();
    for (kit::Version v : {kit::Version::AC1009, kit::Version::AC1015, kit::Version::AC1032}) {
        SCOPED_TRACE(int(v));
        kit::SaveOptions o;
        o.binary = true;
        QString path;
        const auto bin = saveAndRead(*db, v, o, &path);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.read(22), QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22));
        const auto ascii = saveAndRead(*db, v);
        EXPECT_EQ(kinds(*bin), kinds(*ascii));
        EXPECT_EQ(geometry(*bin), geometry(*ascii));
    }
}

TEST(KitSave, BinaryDxfKeepsHugeRealsAndHoldsRealsUnderIntegerCodesToTheirWidth)
{
    auto db = readText(savetest::R12Parts().text());
    // An empty drawing's extents: reals far beyond any integer width.
    db->header().setPoint(QStringLiteral("$EXTMIN"), {1e20, 1e20, 1e20});
    db->header().setPoint(QStringLiteral("$EXTMAX"), {-1e20, -1e20, -1e20});
    // Reals kept under a 16-bit integer code: cut toward zero, held to the code's range.
    const struct { const char* name; double value; int64_t expected; } cases[] = {
        {"$USERI1", 1e20, 32767}, {"$USERI2", -1e20, -32768}, {"$USERI3", -2.9, -2},
        {"$USERI4", std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        kit::TagList& groups = db->header().groups();
        groups.appendString(9, std::string_view(c.name));
        kit::Tag t;
        t.code = 70;
        t.type = kit::ValueType::Double;
        t.d = c.value;
        groups.appendRaw(t);
    }
    for (kit::Version v : {kit::Version::AC1009, kit::Version::AC1015, kit::Version::AC1032}) {
        SCOPED_TRACE(int(v));
        kit::SaveOptions o;
        o.binary = true;
        const auto back = saveAndRead(*db, v, o);
        EXPECT_EQ(back->header().getPoint(QStringLiteral("$EXTMIN")), (kit::Point3d{1e20, 1e20, 1e20}));
        EXPECT_EQ(back->header().getPoint(QStringLiteral("$EXTMAX")), (kit::Point3d{-1e20, -1e20, -1e20}));
        for (const auto& c : cases)
            EXPECT_EQ(back->header().getInt(QString::fromLatin1(c.name)), c.expected) << c.name;
    }
}

TEST(KitSave, FailedSaveLeavesTheTargetUntouched)
{
    const auto db = readText(savetest::R12Parts().text());
    const QDir dir(testenv::testDir());
    const QString old = dir.filePath(QStringLiteral("drawing.dwg"));
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old drawing");
    }
    // DWG output of a release the kit does not write (R10): a clear error, the old file as it was,
    // no DXF under the .dwg name.
    try {
        db->save(old, kit::SaveType::DWG, kit::Version::R10, {});
        ADD_FAILURE() << "DWG save did not fail";
    } catch (const kit::Error& e) {
        EXPECT_EQ(e.code(), kit::ErrorCode::NotImplemented);
        EXPECT_TRUE(e.description().contains(QStringLiteral("DWG output for this version is not available")));
    }
    // A folder that cannot be made (its parent is a regular file) and a target that is a folder.
    const QString blocked = dir.filePath(QStringLiteral("drawing.dwg/sub/out.dxf"));
    const QString folder = dir.filePath(QStringLiteral("folder.dxf"));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("folder.dxf")));
    for (const QString& target : {blocked, folder}) {
        SCOPED_TRACE(target.toStdString());
        try {
            db->save(target, kit::SaveType::DXF, kit::Version::AC1015, {});
            ADD_FAILURE() << "save did not fail";
        } catch (const kit::Error& e) {
            EXPECT_EQ(e.code(), kit::ErrorCode::CannotWriteFile);
            EXPECT_TRUE(e.description().contains(target)) << e.description().toStdString();
        }
    }
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old drawing"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden).size(), 1) << dir.entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();

    // The kit's own temporary drawings may ask for the best lossless format instead.
    kit::SaveOptions lossless;
    lossless.bestLosslessFormat = true;
    const QString temp = dir.filePath(QStringLiteral("temp.dwg"));
    db->save(temp, kit::SaveType::DWG, kit::Version::AC1009, lossless);
    EXPECT_EQ(kit::Database::readDrawing(temp)->version(), kit::Version::AC1009);
}

TEST(KitSave, ProgressDuringReadAndSaveOfALargeDrawing)
{
    savetest::R12Parts parts;
    std::string many;
    for (int i = 0; i < 20000; ++i)
        many += "0\nLINE\n8\n0\n10\n" + std::to_string(i) + ".0\n20\n0.0\n30\n0.0\n11\n1.0\n21\n1.0\n31\n0.0\n";
    parts.entities += many;
    RecordingServices services;
    kit::ReadOptions o;
    o.services = &services;
    const std::string text = parts.text();
    const auto db = readText(text, o);
    auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(services.meter.starts, 1);
        EXPECT_EQ(services.meter.stops, 1);
        EXPECT_GT(services.meter.limit, 0);
        EXPECT_GT(services.meter.calls, 10);
        EXPECT_FALSE(services.meter.beyond);
        services.meter = RecordingServices::Meter();
    };
    check("read");
    for (kit::Version v : {kit::Version::AC1009, kit::Version::AC1032}) {
        db->save(QDir(testenv::testDir()).filePath(QStringLiteral("large.dxf")), kit::SaveType::DXF, v, {});
        check("save");
    }
    kit::AuditInfo info;
    kit::auditDatabase(*db, info);
    check("audit");
}

TEST(KitSave, KindsAddedAfterReadingThatTheOwnVersionLacksAreConverted)
{
    // An R12 drawing given a lightweight polyline and a multiline text after it was read.
    const auto db = readText(savetest::R12Parts().text());
    auto* pl = db->create<kit::Polyline>();
    pl->setVertices({{{0, 0}}, {{4, 0}}, {{4, 3}}});
    pl->setClosed(true);
    db->modelSpace()->appendEntity(pl);
    auto* mt = db->create<kit::MText>();
    mt->setLocation({1, 2, 0});
    mt->setContents(QStringLiteral("One\\PTwo"));
    db->modelSpace()->appendEntity(mt);

    QString path;
    const auto back = saveAndRead(*db, kit::Version::AC1009, {}, &path);
    const std::map<QString, int> k = kinds(*back);
    EXPECT_EQ(k.count(QStringLiteral("LWPOLYLINE")), 0u);
    EXPECT_EQ(k.count(QStringLiteral("MTEXT")), 0u);
    EXPECT_EQ(k.at(QStringLiteral("POLYLINE")), 2);
    EXPECT_EQ(k.at(QStringLiteral("TEXT")), 3);
    const testenv::EzdxfResult r = testenv::runEzdxfCheck({path}).front();
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
}

TEST(KitSave, TheThumbnailImageIsLeftOutOnRequestAndOtherSectionsStay)
{
    // An R2000 drawing with a thumbnail image and a section the kit does not know after it.
    const auto r12 = readText(savetest::R12Parts().text());
    std::string text;
    r12->writeDxf(text, kit::Version::AC1015, {});
    const size_t eof = text.rfind("EOF");
    ASSERT_NE(eof, std::string::npos);
    const size_t codeLine = text.rfind('\n', eof - 2) + 1;
    text.insert(codeLine, "0\nSECTION\n2\nTHUMBNAILIMAGE\n90\n4\n310\n424D0000\n0\nENDSEC\n"
                          "0\nSECTION\n2\nNORVANETEST\n1\nkept\n0\nENDSEC\n");
    const auto db = readText(text);
    ASSERT_EQ(db->rawSections().size(), 2u);
    for (const bool thumbnail : {true, false}) {
        kit::SaveOptions o;
        o.thumbnail = thumbnail;
        std::string out;
        db->writeDxf(out, kit::Version::AC1015, o);
        EXPECT_EQ(out.find("THUMBNAILIMAGE") != std::string::npos, thumbnail);
        EXPECT_EQ(out.find("424D0000") != std::string::npos, thumbnail);
        const auto back = readText(out);
        ASSERT_EQ(back->rawSections().size(), thumbnail ? 2u : 1u);
        EXPECT_EQ(back->rawSections().back().name, QStringLiteral("NORVANETEST"));
        EXPECT_NE(out.find("kept"), std::string::npos);
    }
}

TEST(KitSave, ALinkAtTheTargetIsReplacedNotWrittenThrough)
{
    const auto db = readText(savetest::R12Parts().text());
    const QDir dir(testenv::testDir());
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.txt"));
    {
        QFile f(elsewhere);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a drawing");
    }
    for (const kit::SaveType type : {kit::SaveType::DXF, kit::SaveType::DWG}) {
        const QString target = dir.filePath(type == kit::SaveType::DXF ? QStringLiteral("link.dxf") : QStringLiteral("link.dwg"));
        ASSERT_TRUE(QFile::link(elsewhere, target));
        db->save(target, type, kit::Version::AC1015, {});
        EXPECT_FALSE(QFileInfo(target).isSymLink()) << target.toStdString();
        EXPECT_TRUE(QFileInfo(target).isFile());
        QFile f(elsewhere);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("not a drawing"));
    }
    EXPECT_EQ(testenv::ezdxfFailures({dir.filePath(QStringLiteral("link.dxf"))}), QStringList());
    EXPECT_EQ(kit::Database::readDrawing(dir.filePath(QStringLiteral("link.dwg")))->version(), kit::Version::AC1015);
}
