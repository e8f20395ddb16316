// Solids, regions and bodies and the data-storage section compared with the DXF of the same
// drawing (see dwg_samples.h).
#include <gtest/gtest.h>

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "dwg_samples.h"
#include "kit/dwg/file.h"
#include "kit/dwg/format_error.h"
#include "kit/dwg/read_database.h"
#include "test_env.h"

namespace {

constexpr const char* kKinds[] = {"3DSOLID", "REGION"};

// Differences the DXF writer makes, by release, kind and the place of the first difference.
struct Explained {
    const char* release;
    const char* kind;
    const char* where;
    const char* why;
};
constexpr Explained kExplained[] = {
    {"AC1014", "3DSOLID", "at 0: 102 | 330",
     "the DWG holds the solid's history for newer releases in an ACAD_XREC_ROUNDTRIP extension dictionary, "
     "which the DXF leaves out"},
    {"AC1015", "3DSOLID", "at 0: 102 | 330", "as for AC1014"},
    {"AC1018", "3DSOLID", "at 0: 102 | 330", "as for AC1014"},
    {"AC1014", "REGION", "group 1 at 5",
     "the R14 drawing holds modeler data of the R14 modeler; the R2000 DXF it is compared with holds the "
     "data rewritten by the newer modeler"},
    {"AC1015", "REGION", "group 1 at 6",
     "the DXF writes the region's modeler data header without its save date"},
};

const char* explanation(const char* release, const char* kind, const QString& difference)
{
    for (const Explained& e : kExplained)
        if (QByteArray(e.release) == release && QByteArray(e.kind) == kind
            && difference.contains(QLatin1StringView(e.where)))
            return e.why;
    return nullptr;
}

}  // namespace

// Every solid and region of every sample is decoded, reads its data to the end and holds the
// DXF's groups (from R2004 to R2010 the binary modeler data becomes the DXF's text form).
TEST(DwgStorage, SolidsAndRegionsMatchTheDxf)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    dwgsamples::forEachSampleKind(dir, kKinds, [](const dwgsamples::Sample& s, const dwgsamples::Pair& p, const char* kind) {
        EXPECT_EQ(dwgsamples::countKind(*p.dwg, kind), dwgsamples::countKind(*p.dxf, kind));
        QStringList unexplained;
        for (const QString& d : dwgsamples::kindDifferences(*p.dwg, *p.dxf, kind))
            if (!explanation(s.dwg, kind, d))
                unexplained << d;
        EXPECT_TRUE(unexplained.isEmpty()) << unexplained.join('\n').toStdString();
    });
}

namespace {

// The modeler text of an entity as lines: groups 1 start a line, groups 3 continue it; each
// character above the space is stored mirrored, and the caret this makes of "A" is followed by a
// space in the DXF (a lone caret starts a control character there).
QStringList modelerLines(const kit::TagList& t)
{
    QStringList lines;
    for (int i = 0; i < t.size(); ++i) {
        if (t.code(i) != 1 && t.code(i) != 3)
            continue;
        QString text = t.toString(i).replace(QLatin1StringView("^ "), QLatin1StringView("^"));
        for (QChar& c : text)
            if (c.unicode() > 32 && c.unicode() < 159)
                c = QChar(159 - c.unicode());
        if (t.code(i) == 1 || lines.isEmpty())
            lines << text;
        else
            lines.last() += text;
    }
    return lines;
}

}  // namespace

// From R2004 to R2010 the DWG holds the modeler data in binary form: the text the kit makes of it
// is the text ezdxf reads from the DXF of the same drawing, line by line, for every solid and
// region.
TEST(DwgStorage, BinaryModelerDataReadsAsEzdxfReadsTheDxf)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    for (const char* release : {"AC1018", "AC1021", "AC1024"}) {
        SCOPED_TRACE(release);
        const QString dxf = QStringLiteral("%1/sample_%2_ascii.dxf").arg(dir, QLatin1StringView(release));
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import sys, json, ezdxf\n"
                                "doc = ezdxf.readfile(sys.argv[1])\n"
                                "print(json.dumps({e.dxf.handle: list(e.acis_data) for e in doc.entitydb.values()\n"
                                "                  if e.dxftype() in ('3DSOLID', 'REGION', 'BODY')}))\n"),
                 dxf});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QJsonObject want = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        ASSERT_FALSE(want.isEmpty());

        kit::dwg::ReadReport report;
        const auto dwg = kit::dwg::readDatabase(
            dwgsamples::readAll(QStringLiteral("%1/sample_%2.dwg").arg(dir, QLatin1StringView(release))), {}, &report);
        int compared = 0;
        dwgsamples::forEachObject(*dwg, [&](kit::Object* o) {
            const QByteArray kind(o->dxfName());
            if (kind != "3DSOLID" && kind != "REGION" && kind != "BODY")
                return;
            const QString handle = QString::number(o->handle(), 16).toUpper();
            SCOPED_TRACE(handle.toStdString());
            ASSERT_TRUE(want.contains(handle));
            QStringList lines;
            for (const QJsonValue& v : want.value(handle).toArray())
                lines << v.toString();
            const QStringList have = modelerLines(o->groups());
            EXPECT_EQ(have.size(), lines.size());
            for (qsizetype i = 0; i < std::min(have.size(), lines.size()); ++i)
                if (have[i] != lines[i]) {
                    ADD_FAILURE() << "line " << i << ":\n  dwg " << have[i].toStdString() << "\n  dxf "
                                  << lines[i].toStdString();
                    break;
                }
            ++compared;
        });
        EXPECT_EQ(compared, want.size());
        EXPECT_GT(compared, 0);
    }
}

namespace {

const kit::TagList* dataStorage(const kit::Database& db)
{
    for (const kit::RawSection& s : db.rawSections())
        if (s.name == QLatin1StringView("ACDSDATA"))
            return &s.groups;
    return nullptr;
}

// The records of the section by the handle they belong to: their data (groups 310) and whether
// they are thumbnails.
struct Record {
    std::string data;
    bool thumbnail = false;
};
QHash<uint64_t, Record> records(const kit::TagList& t)
{
    QHash<uint64_t, Record> out;
    Record* r = nullptr;
    for (int i = 0; i < t.size(); ++i) {
        if (t.code(i) == 0)
            r = nullptr;
        else if (t.code(i) == 320)
            r = &out[t.toHandle(i)];
        else if (r && t.code(i) == 2 && t.toString(i) == QLatin1StringView("Thumbnail_Data"))
            r->thumbnail = true;
        else if (r && t.code(i) == 310)
            r->data.append(t.toUtf8(i));
    }
    return out;
}

// Where the schemas end and the records begin.
int firstRecord(const kit::TagList& t)
{
    for (int i = 0; i < t.size(); ++i)
        if (t.code(i) == 0 && t.toString(i) == QLatin1StringView("ACDSRECORD"))
            return i;
    return t.size();
}

}  // namespace

// From R2013 the modeler data lies in the data-storage section: the kit writes it as the DXF's
// ACDSDATA section, with the same schemas and the same modeler data. The DXF writer stamps the
// modeler data's header anew (its save date; for R2018 also the header's format name), renders
// a thumbnail of the current layout anew and leaves out those of the other layouts and views,
// which the kit keeps.
TEST(DwgStorage, DataStorageSectionMatchesTheDxf)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    constexpr size_t kModelerHeader = 100;  // the header with the save date, in every sample
    for (const dwgsamples::Sample& s : dwgsamples::samples()) {
        SCOPED_TRACE(s.dwg);
        const dwgsamples::Pair p = dwgsamples::load(dir, s);
        const kit::TagList* dwg = dataStorage(*p.dwg);
        const kit::TagList* dxf = dataStorage(*p.dxf);
        // The data-storage section exists from R2013.
        ASSERT_EQ(dxf != nullptr, QByteArray(s.dwg) >= "AC1027");
        ASSERT_EQ(dwg != nullptr, dxf != nullptr);
        if (!dxf)
            continue;
        kit::TagList dwgSchemas, dxfSchemas;
        dwgSchemas.append(*dwg, 0, firstRecord(*dwg));
        dxfSchemas.append(*dxf, 0, firstRecord(*dxf));
        EXPECT_EQ(dwgsamples::firstGroupDifference(dwgSchemas, dxfSchemas), QString());
        const QHash<uint64_t, Record> have = records(*dwg);
        const QHash<uint64_t, Record> want = records(*dxf);
        int solids = 0;
        for (auto it = want.cbegin(); it != want.cend(); ++it) {
            SCOPED_TRACE(it.key());
            ASSERT_TRUE(have.contains(it.key()));
            const Record& r = have[it.key()];
            EXPECT_EQ(r.thumbnail, it->thumbnail);
            if (it->thumbnail)
                continue;
            ++solids;
            ASSERT_EQ(r.data.size(), it->data.size());
            ASSERT_GT(r.data.size(), kModelerHeader);
            EXPECT_TRUE(r.data.compare(kModelerHeader, std::string::npos, it->data, kModelerHeader) == 0);
        }
        EXPECT_EQ(solids, 3);
        for (auto it = have.cbegin(); it != have.cend(); ++it)
            EXPECT_TRUE(want.contains(it.key()) || it->thumbnail) << it.key();
    }
}

// A damaged data-storage section is a FormatError, never a crash or an unbounded allocation:
// every byte of the sample's section is broken in turn (one value at a time), and the section is
// cut short.
TEST(DwgStorage, DamagedSectionFailsCleanly)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    const QByteArray file = dwgsamples::readAll(dir + "/sample_AC1027.dwg");
    const QByteArray section = kit::dwg::File::open(file).dataStorageSection();
    ASSERT_GT(section.size(), 1000);
    ASSERT_EQ(kit::dwg::readDataStorage(section).records.size(), 8u);
    int failed = 0;
    auto attempt = [&](const QByteArray& damaged) {
        try {
            const kit::dwg::DataStorage ds = kit::dwg::readDataStorage(damaged);
            for (const kit::dwg::DataStorageRecord& r : ds.records)
                EXPECT_LE(r.data.size(), damaged.size());
        } catch (const kit::dwg::FormatError& e) {
            EXPECT_FALSE(std::string(e.what()).empty());
            ++failed;
        }
    };
    for (qsizetype at = 0; at < section.size(); ++at) {
        for (const char value : {'\xFF', '\x7F'}) {
            QByteArray damaged = section;
            damaged[at] = value;
            attempt(damaged);
        }
    }
    for (qsizetype size = 0; size < section.size(); size += 97)
        attempt(section.left(size));
    EXPECT_GT(failed, 100);
}

// The segment index may point past the section (or at other bytes) while the segments are there,
// each with its number in its header: the records are read from the segments the section
// really holds. Built from the sample's section, with the index entry of every data segment
// moved past the section's end, and with the entry of one emptied.
TEST(DwgStorage, SegmentsAreFoundWhereTheSectionHoldsThem)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    const QByteArray section =
        kit::dwg::File::open(dwgsamples::readAll(dir + "/sample_AC1027.dwg")).dataStorageSection();
    const kit::dwg::DataStorage want = kit::dwg::readDataStorage(section);
    ASSERT_EQ(want.records.size(), 8u);
    auto le32 = [&](const QByteArray& b, qint64 at) {
        uint32_t v = 0;
        for (int k = 3; k >= 0; --k)
            v = v << 8 | uint8_t(b[at + k]);
        return v;
    };
    // The header gives the index's place and length; each entry is an offset (8 bytes) and a size.
    const qint64 index = le32(section, 24);
    const uint32_t segments = le32(section, 32);
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "emptied" : "past the end");
        QByteArray damaged = section;
        int moved = 0;
        for (uint32_t i = 0; i < segments; ++i) {
            const qint64 entry = index + 48 + 12 * qint64(i);
            const qint64 offset = le32(section, entry);
            if (le32(section, entry + 8) == 0 || section.mid(offset + 2, 6) != "_data_")
                continue;
            const uint32_t past = empty ? 0 : uint32_t(section.size() + 0x1000);
            for (int k = 0; k < 4; ++k)
                damaged[entry + k] = char(uint8_t(past >> (8 * k)));
            if (empty)
                for (int k = 8; k < 12; ++k)
                    damaged[entry + k] = 0;
            ++moved;
        }
        ASSERT_GT(moved, 0);
        kit::dwg::DataStorage have;
        ASSERT_NO_THROW(have = kit::dwg::readDataStorage(damaged));
        ASSERT_EQ(have.records.size(), want.records.size());
        for (size_t i = 0; i < want.records.size(); ++i) {
            EXPECT_EQ(have.records[i].handle, want.records[i].handle);
            EXPECT_EQ(have.records[i].data, want.records[i].data);
        }
    }
}
