// Damaged DWG files read into a database: every damaged copy either reads (damaged objects kept
// raw with a finding) or fails with kit::Error, never crashes, hangs or throws anything else.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include "kit/drawing_files.h"
#include "kit/dwg/file.h"
#include "kit/dwg/read_database.h"
#include "kit/services.h"
#include "test_env.h"

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads and reports whether the read succeeded; fails the test on anything but kit::Error.
bool readsOrFailsCleanly(const QByteArray& bytes, qint64& slowestMs)
{
    QElapsedTimer t;
    t.start();
    bool ok = false;
    try {
        kit::dwg::readDatabase(bytes);
        ok = true;
    } catch (const kit::Error& e) {
        EXPECT_FALSE(e.description().isEmpty());
    } catch (const std::exception& e) {
        ADD_FAILURE() << "unexpected exception: " << e.what();
    }
    slowestMs = std::max(slowestMs, t.elapsed());
    return ok;
}

// Keeps the lines of the audit report.
class ReportRecorder : public kit::HostServices {
public:
    void auditPrintReport(const QString& text) override { lines << text; }
    QStringList lines;
};

}  // namespace

// A checksum mismatch does not stop the read: the drawing reads whole and the mismatch reaches the
// host's audit report.
TEST(DwgDamagedDatabase, ChecksumMismatchesReachTheAuditReport)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    QByteArray bytes = readAll(dir + "/sample_AC1015.dwg");
    ASSERT_FALSE(bytes.isEmpty());
    const auto clean = kit::dwg::readDatabase(bytes);

    // R2000 objects lie in the file itself: flip the high byte of the first LINE's stored CRC.
    uint64_t handle = 0;
    qint64 crcAt = 0;
    const kit::dwg::File file = kit::dwg::File::open(bytes);
    file.forEachObject([&](const kit::dwg::ObjectInfo& info) {
        if (!handle && info.typeName == QLatin1String("LINE")) {
            handle = info.handle;
            crcAt = qint64(info.dataEnd / 8) + 1;
        }
    });
    ASSERT_NE(handle, 0u);
    bytes[crcAt] = char(bytes[crcAt] ^ 0x5a);
    const QString path = testenv::testDir() + "/crc.dwg";
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();

    ReportRecorder services;
    kit::ReadOptions options;
    options.services = &services;
    std::unique_ptr<kit::Database> db;
    ASSERT_NO_THROW(db = kit::readDrawing(path, options));
    const QString expected = QStringLiteral("object %1 (LINE): CRC mismatch").arg(QString::number(handle, 16).toUpper());
    EXPECT_TRUE(services.lines.contains(expected)) << services.lines.join('\n').toStdString();
    EXPECT_EQ(db->modelSpace()->entities().size(), clean->modelSpace()->entities().size());
}

// 40,000 zeroed bytes in the middle of AutoCAD's own files. R13-R2000 objects lie in the file as
// they are: the read goes on and its findings name each damaged object by handle and kind. From
// R2004 on they lie in compressed pages: the read fails, naming the section and page whose
// checksum fails. The undamaged files have no findings.
TEST(DwgDamagedDatabase, ZeroedBytesAreFindingsThatNameTheDamage)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    const QRegularExpression damagedObject(QStringLiteral("^object [0-9A-F]+ \\([A-Z_0-9]+\\): CRC mismatch$"));
    for (const char* rel : {"AC1014", "AC1015", "AC1018", "AC1021", "AC1024", "AC1027", "AC1032"}) {
        SCOPED_TRACE(rel);
        const QString original = dir + "/sample_" + rel + ".dwg";
        QStringList findings;
        ASSERT_NO_THROW(kit::readDrawing(original, {}, findings));
        EXPECT_TRUE(findings.isEmpty()) << findings.join('\n').toStdString();

        QByteArray bytes = readAll(original);
        bytes.replace(bytes.size() / 2, 40000, QByteArray(40000, '\0'));
        const QString path = testenv::testDir() + QStringLiteral("/zeroed-%1.dwg").arg(QLatin1StringView(rel));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        const bool pages = QLatin1StringView(rel) >= QLatin1StringView("AC1018");
        try {
            kit::readDrawing(path, {}, findings);
            EXPECT_FALSE(pages) << "a damaged compressed page read";
            EXPECT_FALSE(findings.filter(damagedObject).isEmpty()) << findings.join('\n').toStdString();
        } catch (const kit::Error& e) {
            EXPECT_TRUE(pages) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QRegularExpression(
                QStringLiteral("section AcDb:AcDbObjects, page [0-9]+ is damaged \\(its checksum fails\\)"))))
                << e.description().toStdString();
        }
    }
}

TEST(DwgDamagedDatabase, TruncatedFilesFailWithKitErrors)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    for (const char* rel : {"AC1015", "AC1018", "AC1021", "AC1032"}) {
        SCOPED_TRACE(rel);
        const QByteArray full = readAll(dir + "/sample_" + rel + ".dwg");
        for (double part : {0.0, 0.001, 0.1, 0.5, 0.9}) {
            const QByteArray cut = full.left(qsizetype(full.size() * part));
            try {
                kit::dwg::readDatabase(cut);
                ADD_FAILURE() << "a file cut to " << cut.size() << " bytes read";
            } catch (const kit::Error& e) {
                EXPECT_FALSE(e.description().isEmpty());
            }
        }
    }
}

// R13-R2000 files store their objects uncompressed: flipped bits land in object data and reach
// the translation of every kind.
TEST(DwgDamagedDatabase, DamagedObjectsNeverBreakReading)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    uint64_t s = 0x9E3779B97F4A7C15ull;
    auto next = [&] {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    };
    for (const char* rel : {"AC1014", "AC1015"}) {
        SCOPED_TRACE(rel);
        const QByteArray full = readAll(dir + "/sample_" + rel + ".dwg");
        qint64 slowest = 0;
        int read = 0;
        for (int round = 0; round < 60; ++round) {
            QByteArray b = full;
            for (int k = 0; k < 40; ++k) {
                // Past the file header and section locators, into the objects.
                const qsizetype at = 0x100 + qsizetype(next() % uint64_t(b.size() - 0x100));
                b[at] = char(b[at] ^ (1 << (next() % 8)));
            }
            read += readsOrFailsCleanly(b, slowest);
        }
        EXPECT_GT(read, 0);  // most damage stays inside single objects
        EXPECT_LT(slowest, 5000);
    }
}
