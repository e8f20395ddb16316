// R9 ("AC1004"), R2.6 ("AC1003"), R2.5 ("AC1002"), R2.1 ("AC2.10") and R1.4 ("AC1.40") drawings: files built here
// byte by byte from the description of each release (header, tables, a block, entities), read
// into the database with the entities they were built with; damaged ones give findings or errors.
#include <gtest/gtest.h>

#include <cstring>
#include <numbers>
#include <utility>

#include "kit/dwg/read_database.h"
#include "kit/entities.h"
#include "kit/error.h"
#include "kit/symboltables.h"
#include "ezdxf_check.h"
#include "old_dwg_bytes.h"
#include "test_env.h"

namespace {

using namespace olddwg;

constexpr double kPi = std::numbers::pi;

struct Release {
    const char* code;
    int headerSize;
    int headerVars;  // the count at 0x11, which sets where R2.5's and R2.6's headers end
    bool r21;        // R2.1: 16-bit layer index, no 3D kinds, styles without a big font
};

const Release kReleases[] = {
    {"AC1004", 0x3ef, 129, false},
    {"AC1003", 0x3d5, 122, false},
    {"AC1002", 0x3a1, 114, false},
    {"AC2.10", 0x2e5, 83, true},
};

QByteArray rec(const Release& r, int kind, int mode, int layer, int options, const Bytes& body, int unused = 0)
{
    return r.r21 ? record21(kind, mode, layer, options, body) : record9(kind, mode, layer, options, body, unused);
}

R12File drawing(const Release& r)
{
    R12File f = R12File::release(r.code, r.headerSize, r.headerVars);
    auto layer = [](const char* name, int color, int ltype) {
        return Bytes().u8(0).name(name, 32).i16(color).i16(ltype).b;
    };
    auto style = [&](const char* name, const char* font) {
        Bytes b;
        b.u8(0).name(name, 32).f64(0).f64(1).f64(0).u8(0).f64(2.5).name(font, 64);
        if (!r.r21)
            b.name("", 64);
        return b.b;
    };
    auto ltype = [](const char* name, std::vector<double> dashes) {
        Bytes b;
        b.u8(0).name(name, 32).name("", 48).u8('A').u8(int(dashes.size())).f64(0.75);
        dashes.resize(12, 0.0);
        for (double d : dashes)
            b.f64(d);
        return b.b;
    };
    f.layers = {layer("0", 7, 0), layer("WALLS", -3, 1)};
    f.styles = {style("STANDARD", "txt"), style("ROMANS", "romans")};
    f.ltypes = {ltype("CONTINUOUS", {}), ltype("DASHED", {0.5, -0.25})};
    f.blocks = {r.r21 ? Bytes().u8(0).name("DOOR", 32).i16(0).i16(0).b : Bytes().u8(0).name("DOOR", 32).i32(0).b};

    f.blockEntities += rec(r, 12, 0, 0, 0, Bytes().pt(0, 0));
    f.blockEntities += rec(r, 1, 0, 0, 0, Bytes().pt(0, 0).pt(0, 9));
    f.blockEntities += rec(r, 13, 0, 0, 0, Bytes());

    QByteArray& e = f.entities;
    e += rec(r, 1, kColor | kElevation, 1, 0, Bytes().u8(1).f64(3).pt(0, 0).pt(100, 50), 0x55);
    e += rec(r, 3, kLtype, 0, 0, Bytes().u8(1).pt(10, 20).f64(5));
    e += rec(r, 8, kThickness, 1, 0, Bytes().f64(2).pt(0, 0).f64(10).f64(0).f64(kPi / 2));
    e += rec(r, 7, 0, 0, opt2(8) | opt2(5), Bytes().pt(5, 5).f64(2.5).str("Hallo").f64(kPi / 2).u8(1));
    e += rec(r, 14, 0, 0, opt2(8), Bytes().i16(0).pt(30, 40).f64(2));
    e += rec(r, 19, 0, 1, opt2(8), Bytes().u8(1));
    e += rec(r, 20, 0, 1, 0, Bytes().pt(0, 0));
    e += rec(r, 20, 0, 1, opt2(6), Bytes().pt(10, 0).f64(1.0));
    e += rec(r, 17, 0, 1, 0, Bytes().i32(0));
    if (!r.r21)  // a 3D line with both z values
        e += rec(r, 21, 0, 0, opt2(8) | opt2(7), Bytes().pt(0, 0).f64(1).pt(10, 10).f64(4));
    return f;
}

QStringList kinds(const kit::BlockTableRecord* space)
{
    if (!space)
        return {QStringLiteral("(no such space)")};
    QStringList out;
    for (const kit::Entity* e : space->entities())
        out << QLatin1StringView(e->dxfName());
    return out;
}

template <typename T>
const T* nth(const kit::BlockTableRecord* space, int i)
{
    return kit::cast<T>(space->entities().at(size_t(i)));
}

}  // namespace

TEST(DwgPreR10, EachReleaseIsReadWithItsTablesBlockAndEntities)
{
    QStringList files;
    for (const Release& r : kReleases) {
        SCOPED_TRACE(r.code);
        kit::dwg::ReadReport report;
        auto db = kit::dwg::readDatabase(drawing(r).build(), {}, &report);
        EXPECT_TRUE(report.findings.isEmpty()) << report.findings.join(u'\n').toStdString();

        EXPECT_DOUBLE_EQ(db->header().getDouble(QStringLiteral("$LTSCALE")), 2.5);
        EXPECT_DOUBLE_EQ(db->header().getDouble(QStringLiteral("$DIMTXT")), 3.5);
        EXPECT_DOUBLE_EQ(db->header().getDouble(QStringLiteral("$DIMCEN")), 0.09);
        EXPECT_DOUBLE_EQ(db->header().getPoint(QStringLiteral("$LIMMAX")).y, 297.0);
        EXPECT_EQ(db->header().getString(QStringLiteral("$CLAYER")), QStringLiteral("WALLS"));
        const auto* walls = db->layerTable()->getAt(QStringLiteral("WALLS")).as<kit::LayerTableRecord>();
        ASSERT_NE(walls, nullptr);
        EXPECT_TRUE(walls->isOff());
        EXPECT_EQ(walls->getString(6), QStringLiteral("DASHED"));

        const kit::BlockTableRecord* ms = db->modelSpace();
        QStringList expected{"LINE", "CIRCLE", "ARC", "TEXT", "INSERT", "POLYLINE"};
        if (!r.r21)
            expected << "LINE";
        ASSERT_EQ(kinds(ms), expected);

        const auto* line = nth<kit::Line>(ms, 0);
        EXPECT_EQ(line->layer(), QStringLiteral("WALLS"));
        EXPECT_EQ(line->colorIndex(), 1);
        EXPECT_DOUBLE_EQ(line->endPoint().x, 100.0);
        EXPECT_DOUBLE_EQ(line->endPoint().z, 3.0);  // the elevation
        EXPECT_EQ(nth<kit::Circle>(ms, 1)->linetype(), QStringLiteral("DASHED"));
        EXPECT_DOUBLE_EQ(nth<kit::Circle>(ms, 1)->radius(), 5.0);
        const auto* arc = nth<kit::Arc>(ms, 2);
        EXPECT_DOUBLE_EQ(arc->thickness(), 2.0);
        EXPECT_NEAR(arc->endAngle(), kPi / 2, 1e-12);
        const auto* text = nth<kit::Text>(ms, 3);
        EXPECT_EQ(text->textString(), QStringLiteral("Hallo"));
        EXPECT_NEAR(text->rotation(), kPi / 2, 1e-12);
        EXPECT_EQ(text->getString(7), QStringLiteral("ROMANS"));
        const auto* insert = nth<kit::BlockReference>(ms, 4);
        EXPECT_EQ(insert->blockName(), QStringLiteral("DOOR"));
        EXPECT_DOUBLE_EQ(insert->scaleFactors().x, 2.0);
        const auto* pline = nth<kit::Polyline2d>(ms, 5);
        ASSERT_NE(pline, nullptr);
        EXPECT_TRUE(pline->isClosed());
        ASSERT_EQ(pline->subEntities().size(), 2u);
        EXPECT_DOUBLE_EQ(kit::cast<kit::Vertex2d>(pline->subEntities()[1])->bulge(), 1.0);
        if (!r.r21) {
            const auto* line3d = nth<kit::Line>(ms, 6);
            EXPECT_DOUBLE_EQ(line3d->startPoint().z, 1.0);
            EXPECT_DOUBLE_EQ(line3d->endPoint().z, 4.0);
        }

        const auto* door = db->blockTable()->getAt(QStringLiteral("DOOR")).as<kit::BlockTableRecord>();
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(kinds(door), QStringList{"LINE"});

        const QString path = testenv::testDir() + QStringLiteral("/pre-r10-%1.dxf").arg(QLatin1StringView(r.code));
        db->save(path, kit::SaveType::DXF, kit::Version::AC1009);
        files << path;
    }
    EXPECT_TRUE(testenv::ezdxfFailures(files).isEmpty()) << testenv::ezdxfFailures(files).join(u'\n').toStdString();
}

TEST(DwgPreR10, HeadersOfR25AndR26HaveTwoLengths)
{
    // Without $DIMALTF and $DIMLFAC (R2.6) or the user variables (R2.5) the header is shorter
    // and the first section follows it at once; where the entities start tells the length also
    // when the variable count says otherwise.
    for (const Release& r : {Release{"AC1003", 0x3c5, 120, false}, Release{"AC1002", 0x36f, 104, false},
                             Release{"AC1003", 0x3c5, 122, false}, Release{"AC1002", 0x36f, 114, false}}) {
        SCOPED_TRACE(std::string(r.code) + " " + std::to_string(r.headerVars));
        auto db = kit::dwg::readDatabase(drawing(r).build());
        EXPECT_EQ(kinds(db->modelSpace()).size(), 7);
        EXPECT_DOUBLE_EQ(db->header().getDouble(QStringLiteral("$LTSCALE")), 2.5);
    }
}

TEST(DwgPreR10, DamageIsReportedOrRefused)
{
    for (const Release& r : kReleases) {
        SCOPED_TRACE(r.code);
        // A record whose size runs past its section ends the section with a finding.
        R12File f = drawing(r);
        QByteArray bad = rec(r, 1, 0, 0, 0, Bytes().pt(0, 0).pt(1, 1));
        qToLittleEndian<int16_t>(int16_t(5000), bad.data() + 2);
        f.entities = rec(r, 3, 0, 0, 0, Bytes().pt(1, 1).f64(1)) + bad;
        kit::dwg::ReadReport report;
        auto db = kit::dwg::readDatabase(f.build(), {}, &report);
        EXPECT_EQ(kinds(db->modelSpace()), QStringList{"CIRCLE"});
        EXPECT_TRUE(report.findings.join(u'\n').contains(QStringLiteral("size of 5000 bytes")));

        // Block entities whose end lies before their start are named; the drawing still reads.
        QByteArray swapped = drawing(r).build();
        qToLittleEndian<uint32_t>(16u, swapped.data() + 0x24);
        report = {};
        db = kit::dwg::readDatabase(swapped, {}, &report);
        EXPECT_TRUE(report.findings.join(u'\n').contains(QStringLiteral("block entities section lies outside")));
        EXPECT_TRUE(kinds(db->modelSpace()).contains(QStringLiteral("CIRCLE")));

        // A file cut inside its header is an error.
        EXPECT_THROW(kit::dwg::readDatabase(drawing(r).build().left(r.headerSize - 1)), kit::Error);
    }
}

namespace {

// An R1.4 drawing: a header of 0x202 bytes (byte count at 0x24, entity count at 0x28, layer
// colours from 0xca), then entities as a 16-bit kind, a 16-bit layer and fixed fields.
struct R14File {
    std::vector<QByteArray> entities;

    QByteArray build() const
    {
        QByteArray h(0x202, '\0');
        memcpy(h.data(), "AC1.40", 6);
        auto putF = [&](int at, double v) { qToLittleEndian<double>(v, h.data() + at); };
        auto put16 = [&](int at, int v) { qToLittleEndian<int16_t>(int16_t(v), h.data() + at); };
        putF(0x6a, 420.0);  // $LIMMAX
        putF(0x72, 297.0);
        put16(0xc4, 2);           // $CLAYER
        put16(0xca + 2 * 2, 3);   // layer 2 green
        put16(0xca + 2 * 3, -5);  // layer 3 blue and off
        QByteArray file = h;
        for (const QByteArray& e : entities)
            file += e;
        qToLittleEndian<int32_t>(int32_t(file.size()), file.data() + 0x24);
        qToLittleEndian<int16_t>(int16_t(entities.size()), file.data() + 0x28);
        return file;
    }
};

QByteArray entity14(int kind, int layer, const Bytes& body)
{
    return Bytes().i16(kind).i16(layer).b + body.b;
}

R14File drawing14()
{
    R14File f;
    f.entities = {
        entity14(12, 0, Bytes().str("DOOR").pt(0, 0)),
        entity14(1, 0, Bytes().pt(0, 0).pt(0, 9)),
        entity14(13, 0, Bytes()),
        entity14(1, 2, Bytes().pt(0, 0).pt(100, 50)),
        entity14(3, 3, Bytes().pt(10, 20).f64(5)),
        entity14(8, 2, Bytes().pt(0, 0).f64(10).f64(0).f64(kPi / 2)),
        entity14(7, 2, Bytes().pt(5, 5).f64(2.5).f64(kPi / 2).str("Hallo")),
        entity14(14, 0, Bytes().str("DOOR").pt(30, 40).f64(2).f64(2).f64(0)),
        entity14(10, 0, Bytes().str("shapes")),  // a shape file load: no entity
        entity14(11, 0, Bytes().pt(0, 0).pt(1, 0).pt(0, 1).pt(1, 1)),
        entity14(5, 0, Bytes()),                 // a repeated group, kept once
        entity14(2, 0, Bytes().pt(7, 7)),
        entity14(6, 0, Bytes().i16(3).i16(1).f64(10).f64(0)),
    };
    return f;
}

}  // namespace

TEST(DwgR14, EntitiesBlocksAndNumberedLayersAreRead)
{
    kit::dwg::ReadReport report;
    auto db = kit::dwg::readDatabase(drawing14().build(), {}, &report);
    EXPECT_EQ(report.findings, QStringList{"old DWG: 1 repeated groups (REPEAT/ENDREP) are kept as their first copy"});
    EXPECT_DOUBLE_EQ(db->header().getPoint(QStringLiteral("$LIMMAX")).y, 297.0);
    EXPECT_EQ(db->header().getString(QStringLiteral("$CLAYER")), QStringLiteral("2"));

    const kit::BlockTableRecord* ms = db->modelSpace();
    ASSERT_EQ(kinds(ms), (QStringList{"LINE", "CIRCLE", "ARC", "TEXT", "INSERT", "SOLID", "POINT"}));
    EXPECT_EQ(nth<kit::Line>(ms, 0)->layer(), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(nth<kit::Line>(ms, 0)->endPoint().x, 100.0);
    EXPECT_DOUBLE_EQ(nth<kit::Circle>(ms, 1)->radius(), 5.0);
    EXPECT_NEAR(nth<kit::Arc>(ms, 2)->endAngle(), kPi / 2, 1e-12);
    EXPECT_EQ(nth<kit::Text>(ms, 3)->textString(), QStringLiteral("Hallo"));
    EXPECT_NEAR(nth<kit::Text>(ms, 3)->rotation(), kPi / 2, 1e-12);
    EXPECT_EQ(nth<kit::BlockReference>(ms, 4)->blockName(), QStringLiteral("DOOR"));
    EXPECT_DOUBLE_EQ(nth<kit::BlockReference>(ms, 4)->scaleFactors().y, 2.0);

    const auto* green = db->layerTable()->getAt(QStringLiteral("2")).as<kit::LayerTableRecord>();
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->getInt(62), 3);
    const auto* off = db->layerTable()->getAt(QStringLiteral("3")).as<kit::LayerTableRecord>();
    ASSERT_NE(off, nullptr);
    EXPECT_TRUE(off->isOff());
    const auto* door = db->blockTable()->getAt(QStringLiteral("DOOR")).as<kit::BlockTableRecord>();
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(kinds(door), QStringList{"LINE"});

    const QString path = testenv::testDir() + QStringLiteral("/r14.dxf");
    db->save(path, kit::SaveType::DXF, kit::Version::AC1009);
    EXPECT_TRUE(testenv::ezdxfFailures({path}).isEmpty()) << testenv::ezdxfFailures({path}).join(u'\n').toStdString();
}

TEST(DwgR14, DamageIsReportedOrRefused)
{
    // Records have no sizes: an unknown kind, or a drawing that ends inside an entity, ends the
    // reading with a finding; what came before stays.
    R14File unknown = drawing14();
    unknown.entities.insert(unknown.entities.begin() + 4, entity14(40, 0, Bytes().f64(1)));
    R14File cut = drawing14();
    cut.entities.resize(5);
    QByteArray cutBytes = cut.build();
    cutBytes.chop(8);
    qToLittleEndian<int32_t>(int32_t(cutBytes.size()), cutBytes.data() + 0x24);
    const std::pair<QByteArray, QString> cases[] = {
        {unknown.build(), QStringLiteral("unknown kind 40 at byte")},
        {cutBytes, QStringLiteral("ends inside an entity; 4 of 5 entities are read")},
    };
    for (const auto& [bytes, finding] : cases) {
        SCOPED_TRACE(finding.toStdString());
        kit::dwg::ReadReport report;
        auto db = kit::dwg::readDatabase(bytes, {}, &report);
        EXPECT_EQ(kinds(db->modelSpace()), QStringList{"LINE"});
        EXPECT_TRUE(report.findings.join(u'\n').contains(finding)) << report.findings.join(u'\n').toStdString();
    }
    EXPECT_THROW(kit::dwg::readDatabase(drawing14().build().left(0x201)), kit::Error);
}
