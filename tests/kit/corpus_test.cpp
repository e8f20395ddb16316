// The test drawings of ../shared/testdata: every DXF reads, counts agree with ezdxf, and a
// read-write-read round trip gives the same drawing, which ezdxf loads without audit errors.
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>
#include <map>

#include "kit/database.h"
#include "kit_compare.h"
#include "ezdxf_check.h"
#include "test_env.h"

namespace {

QStringList dxfFiles(const QString& dir)
{
    QStringList out;
    for (const QString& f : QDir(dir).entryList({QStringLiteral("*.dxf")}, QDir::Files, QDir::Name))
        out << QDir(dir).filePath(f);
    if (out.isEmpty())
        ADD_FAILURE() << "no DXF drawings in " << dir.toStdString();  // a test of nothing passes
    return out;
}


QJsonObject kitCounts(const kit::Database& db)
{
    std::map<QString, int> kinds;
    for (const kit::SymbolTableRecord* r : db.blockTable()->records()) {
        auto* b = kit::cast<kit::BlockTableRecord>(r);
        if (!b || b->isErased())
            continue;
        for (const kit::Entity* e : b->entities()) {
            if (!e->isErased())
                ++kinds[QString::fromLatin1(e->dxfName())];
        }
    }
    QJsonObject entities;
    for (const auto& [k, n] : kinds)
        entities.insert(k, n);
    QJsonObject tables;
    // ezdxf keeps one record per name (a second STYLE without a name is dropped), so the
    // records are counted by distinct name here.
    for (const char* t : {"LAYER", "LTYPE", "STYLE", "DIMSTYLE", "VIEW", "UCS", "VPORT", "APPID", "BLOCK_RECORD"}) {
        QSet<QString> names;
        for (const kit::SymbolTableRecord* r : db.table(QLatin1StringView(t))->records()) {
            if (!r->isErased())
                names.insert(r->name().toCaseFolded());
        }
        tables.insert(QLatin1StringView(t), int(names.size()));
    }
    QJsonObject out;
    out.insert(QStringLiteral("entities"), entities);
    out.insert(QStringLiteral("tables"), tables);
    out.insert(QStringLiteral("version"), kit::versionName(db.version()));
    return out;
}

}  // namespace

TEST(KitCorpus, EveryDrawingReadsWithTheCountsEzdxfReports)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    const QStringList files = dxfFiles(dir);
    ASSERT_FALSE(files.isEmpty());
    const auto checks = testenv::runEzdxfCheck(files, true);
    for (int i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].toStdString());
        std::unique_ptr<kit::Database> db;
        try {
            db = kit::Database::readDrawing(files[i]);
        } catch (const kit::Error& e) {
            ADD_FAILURE() << e.description().toStdString();
            continue;
        }
        const testenv::EzdxfResult& r = checks[size_t(i)];
        ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
        const QJsonObject expected = QJsonDocument::fromJson(r.output.trimmed()).object();
        const QJsonObject actual = kitCounts(*db);
        EXPECT_EQ(actual.value(QStringLiteral("version")), expected.value(QStringLiteral("version")));
        EXPECT_EQ(QJsonDocument(actual.value(QStringLiteral("entities")).toObject()).toJson(QJsonDocument::Compact).toStdString(),
                  QJsonDocument(expected.value(QStringLiteral("entities")).toObject()).toJson(QJsonDocument::Compact).toStdString());
        EXPECT_EQ(QJsonDocument(actual.value(QStringLiteral("tables")).toObject()).toJson(QJsonDocument::Compact).toStdString(),
                  QJsonDocument(expected.value(QStringLiteral("tables")).toObject()).toJson(QJsonDocument::Compact).toStdString());
    }
}

// Reads, writes, reads again and compares; then ezdxf checks every written file.
static void checkRoundTrips(const QStringList& files)
{
    QStringList written;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        try {
            const auto first = kit::Database::readDrawing(file);
            const QString out = QDir(testenv::testDir()).filePath(QFileInfo(file).fileName());
            first->save(out, kit::SaveType::DXF, first->version());
            const auto second = kit::Database::readDrawing(out);
            EXPECT_EQ(kittest::firstDifference(*first, *second).toStdString(), "");
            written << out;
        } catch (const kit::Error& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
    }
    const auto checks = testenv::runEzdxfCheck(written, false);
    for (int i = 0; i < written.size(); ++i)
        EXPECT_EQ(checks[size_t(i)].exitCode, 0) << written[i].toStdString() << ": " << checks[size_t(i)].output.toStdString();
}

TEST(KitCorpus, RoundTripGivesTheSameDrawingAndEzdxfLoadsIt)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    checkRoundTrips(dxfFiles(dir));
}

// Drawings of another writer (ezdxf), every version in ASCII and binary: they read with the
// counts ezdxf reports and round-trip the same way.
TEST(KitCorpus, DrawingsOfAnotherWriterReadAndRoundTrip)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    const QString made = QDir(testenv::testDir()).filePath(QStringLiteral("ezdxf"));
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QDir(testenv::sourceDir()).filePath(QStringLiteral("tests/kit/make_ezdxf_drawings.py")), made});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList files = dxfFiles(made);
    ASSERT_EQ(files.size(), 14);
    const auto checks = testenv::runEzdxfCheck(files, true);
    for (int i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].toStdString());
        try {
            const auto db = kit::Database::readDrawing(files[i]);
            const QJsonObject expected = QJsonDocument::fromJson(checks[size_t(i)].output.trimmed()).object();
            EXPECT_EQ(QJsonDocument(kitCounts(*db).value(QStringLiteral("entities")).toObject()).toJson(QJsonDocument::Compact).toStdString(),
                      QJsonDocument(expected.value(QStringLiteral("entities")).toObject()).toJson(QJsonDocument::Compact).toStdString());
        } catch (const kit::Error& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
    }
    checkRoundTrips(files);
}
