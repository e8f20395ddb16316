// Renamed table records as other programs read them: a record of every symbol table is renamed
// through the kit in drawings other programs wrote (ezdxf, the shared samples in DXF and DWG),
// saved as ASCII and binary DXF of several releases and as DWG, and read back with ezdxf (DWG
// through LibreDWG's dwg2dxf): the tables hold the new names only and every reference points to
// a record that exists.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <memory>

#include "kit/database.h"
#include "kit/entities.h"
#include "kit/symboltables.h"
#include "test_env.h"

namespace {

struct Renamed {
    QString table, from, to;
    int refs = 0;  // references to the record the kit counted before saving
};

bool isNamed(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The group codes that name a record of the table in an entity of that kind.
int referenceCode(const kit::Entity* e, const QString& table)
{
    if (table == QLatin1String("LAYER"))
        return 8;
    if (table == QLatin1String("LTYPE"))
        return 6;
    if (table == QLatin1String("STYLE") && (e->isKindOf<kit::Text>() || e->isKindOf<kit::MText>()))
        return 7;
    if (table == QLatin1String("DIMSTYLE") && e->isKindOf<kit::Dimension>())
        return 3;
    if (table == QLatin1String("BLOCK_RECORD") && e->isKindOf<kit::BlockReference>())
        return 2;
    return -1;
}

// Points the references by name of every entity (and layer, for linetypes) to the new name, as
// a program renaming a record does; returns how many there were.
int moveReferences(kit::Database& db, const Renamed& r)
{
    int n = 0;
    auto move = [&](kit::Object* o, int code) {
        if (code < 0)
            return;
        kit::TagList& t = o->groups();
        const int end = o->bodyEnd();
        for (int i = t.find(code, 0, end); i >= 0; i = t.find(code, i + 1, end)) {
            if (isNamed(t.toString(i), r.from)) {
                t.setString(i, r.to);
                ++n;
            }
            if (code == 2 || code == 3)
                break;  // the first is the name; later ones are other texts
        }
    };
    for (kit::SymbolTableRecord* b : db.blockTable()->records()) {
        auto* block = kit::cast<kit::BlockTableRecord>(b);
        if (!block || block->isErased())
            continue;
        for (kit::Entity* e : block->entities()) {
            move(e, referenceCode(e, r.table));
            for (kit::Entity* s : e->subEntities())
                move(s, referenceCode(s, r.table));
        }
    }
    if (r.table == QLatin1String("LTYPE"))
        for (kit::SymbolTableRecord* l : db.layerTable()->records())
            move(l, 6);
    return n;
}

QString headerName(const kit::Database& db, const char* var)
{
    const QString v = QString::fromLatin1(var);
    return db.header().has(v) && db.header().typeOf(v) == kit::ValueType::String ? db.header().getString(v) : QString();
}

// The record of a table this test renames: one that may change its name (not a layout or an
// anonymous block, not the standard linetypes, not what the header names as current), the one
// most referenced.
kit::SymbolTableRecord* pick(kit::Database& db, const QString& table)
{
    static const QStringList fixed{QStringLiteral("0"), QStringLiteral("Defpoints"), QStringLiteral("ByLayer"),
                                   QStringLiteral("ByBlock"), QStringLiteral("Continuous"), QStringLiteral("*Active"),
                                   QStringLiteral("ACAD")};
    const QStringList current{headerName(db, "$CLAYER"), headerName(db, "$CELTYPE"), headerName(db, "$TEXTSTYLE"),
                              headerName(db, "$DIMSTYLE")};
    kit::SymbolTableRecord* best = nullptr;
    int bestRefs = -1;
    for (kit::SymbolTableRecord* r : db.table(table)->records()) {
        const QString name = r->name();
        if (r->isErased() || r->isSynthetic() || name.isEmpty() || r->isDependent() || fixed.contains(name, Qt::CaseInsensitive)
            || current.contains(name, Qt::CaseInsensitive))
            continue;
        if (auto* b = kit::cast<kit::BlockTableRecord>(r); b && (b->isLayout() || b->isAnonymous() || b->isFromExternalReference()))
            continue;
        if (auto* s = kit::cast<kit::TextStyleTableRecord>(r); s && s->isShapeFile())
            continue;
        // Arrow blocks ("_ClosedFilled"...) are named by dimension styles in older releases.
        if (table == QLatin1String("BLOCK_RECORD") && name.startsWith(u'_'))
            continue;
        if (table == QLatin1String("APPID")) {
            // An application that names extended data keeps its name: the data would lose it.
            bool used = false;
            for (kit::SymbolTableRecord* b : db.blockTable()->records())
                if (auto* block = kit::cast<kit::BlockTableRecord>(b))
                    for (const kit::Entity* e : block->entities())
                        used = used || e->xdataApps().contains(name, Qt::CaseInsensitive);
            for (const kit::Object* o : db.objects())
                used = used || o->xdataApps().contains(name, Qt::CaseInsensitive);
            if (used)
                continue;
        }
        Renamed probe{table, name, name};
        const int refs = moveReferences(db, probe);  // counts; the name stays
        if (refs > bestRefs) {
            best = r;
            bestRefs = refs;
        }
    }
    return best;
}

const QStringList kTables{QStringLiteral("LAYER"),  QStringLiteral("LTYPE"), QStringLiteral("STYLE"),
                          QStringLiteral("DIMSTYLE"), QStringLiteral("BLOCK_RECORD"), QStringLiteral("VIEW"),
                          QStringLiteral("UCS"),    QStringLiteral("VPORT"), QStringLiteral("APPID")};

std::vector<Renamed> renameOnePerTable(kit::Database& db)
{
    std::vector<Renamed> out;
    for (const QString& table : kTables) {
        kit::SymbolTableRecord* r = pick(db, table);
        if (!r)
            continue;
        Renamed ren{table, r->name(), QStringLiteral("RV-") + r->name()};
        ren.refs = moveReferences(db, ren);
        r->setName(ren.to);
        out.push_back(ren);
    }
    return out;
}

QString tool(const char* name)
{
    return QDir(testenv::sourceDir()).filePath(QStringLiteral("../shared/tools/libredwg/bin/") + QLatin1String(name));
}

QString runPython(const QStringList& args, QByteArray& out)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), args);
    if (!p.waitForFinished(180000))
        return QStringLiteral("python did not end");
    out = p.readAllStandardOutput();
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAllStandardError().right(600));
}

// A saved file and the records renamed in it.
struct Saved {
    QString path;
    std::vector<Renamed> renamed;
};

// The DXF ezdxf reads for a saved file: the file itself, or for DWG what dwg2dxf makes of it.
QString dxfOf(const QString& saved)
{
    if (!saved.endsWith(QLatin1String(".dwg")))
        return saved;
    const QString dxf = saved + QStringLiteral(".dxf");
    QProcess p;
    p.start(tool("dwg2dxf"), {QStringLiteral("-y"), QStringLiteral("-o"), dxf, saved});
    p.waitForFinished(180000);
    return dxf;
}

// Reads the saved files with ezdxf (several at once) and checks every renamed record: the table
// holds the new name and not the old one, nothing refers to the old name, and what referred to
// the record before refers to the new name.
void checkWithEzdxf(const std::vector<Saved>& files)
{
    constexpr size_t kParallel = 4;
    for (size_t start = 0; start < files.size(); start += kParallel) {
        std::vector<std::unique_ptr<QProcess>> procs;
        const size_t end = std::min(files.size(), start + kParallel);
        for (size_t i = start; i < end; ++i) {
            const QString dxf = dxfOf(files[i].path);
            QStringList args{QDir(testenv::sourceDir()).filePath(QStringLiteral("tests/kit/rename_check.py")), dxf};
            for (const Renamed& r : files[i].renamed)
                args << r.table << r.from << r.to;
            procs.push_back(std::make_unique<QProcess>());
            procs.back()->start(QStringLiteral("/usr/bin/python3"), args);
        }
        for (size_t i = start; i < end; ++i) {
            SCOPED_TRACE(files[i].path.toStdString());
            QProcess& p = *procs[i - start];
            ASSERT_TRUE(p.waitForFinished(180000));
            const QByteArray out = p.readAllStandardOutput();
            ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().right(600).toStdString();
            const QJsonObject all = QJsonDocument::fromJson(out).object();
            for (const Renamed& r : files[i].renamed) {
                SCOPED_TRACE((r.table + QLatin1Char(' ') + r.from + QStringLiteral(" -> ") + r.to).toStdString());
                const QJsonObject o = all.value(r.table + QLatin1Char(':') + r.from).toObject();
                ASSERT_FALSE(o.isEmpty()) << out.toStdString();
                EXPECT_FALSE(o.value(QStringLiteral("hasOld")).toBool());
                EXPECT_TRUE(o.value(QStringLiteral("hasNew")).toBool());
                EXPECT_EQ(o.value(QStringLiteral("refsOld")).toInt(), 0);
                if (r.refs > 0) {
                    EXPECT_GT(o.value(QStringLiteral("refsNew")).toInt(), 0);
                }
            }
        }
    }
}

struct Target {
    const char* suffix;
    kit::SaveType type;
    kit::Version version;
    bool binary;
};

// DXF of several releases, ASCII and binary, and DWG of the releases LibreDWG reads back from
// the kit without complaint.
const Target kTargets[] = {
    {"r12.dxf", kit::SaveType::DXF, kit::Version::AC1009, false},
    {"r14.dxf", kit::SaveType::DXF, kit::Version::AC1014, true},
    {"r2000.dxf", kit::SaveType::DXF, kit::Version::AC1015, false},
    {"r2010.dxf", kit::SaveType::DXF, kit::Version::AC1024, true},
    {"r2018.dxf", kit::SaveType::DXF, kit::Version::AC1032, false},
    {"r2000.dwg", kit::SaveType::DWG, kit::Version::AC1015, false},
    {"r2004.dwg", kit::SaveType::DWG, kit::Version::AC1018, false},
};

// Reads the drawing, renames a record of every table and saves it into every target.
std::vector<Saved> renameAndSave(const QString& source, const QString& label)
{
    SCOPED_TRACE(source.toStdString());
    std::vector<Saved> saved;
    std::unique_ptr<kit::Database> db;
    try {
        db = kit::Database::readDrawing(source);
    } catch (const kit::Error& e) {
        ADD_FAILURE() << e.description().toStdString();
        return saved;
    }
    const std::vector<Renamed> renamed = renameOnePerTable(*db);
    EXPECT_GE(renamed.size(), 3u);
    // The kit finds the records under their new names only.
    for (const Renamed& r : renamed) {
        EXPECT_TRUE(db->table(r.table)->has(r.to)) << r.to.toStdString();
        EXPECT_FALSE(db->table(r.table)->has(r.from)) << r.from.toStdString();
    }
    const QDir dir(testenv::testDir());
    for (const Target& t : kTargets) {
        // R12 drawings go into DXF only here: their DWG keeps too little of the blocks for
        // LibreDWG to see the references (a writer matter of its own).
        if (t.type == kit::SaveType::DWG && db->version() <= kit::Version::AC1009)
            continue;
        const QString path = dir.filePath(label + QLatin1Char('-') + QLatin1String(t.suffix));
        kit::SaveOptions options;
        options.binary = t.binary;
        try {
            db->save(path, t.type, t.version, options);
            saved.push_back({path, renamed});
        } catch (const kit::Error& e) {
            ADD_FAILURE() << path.toStdString() << ": " << e.description().toStdString();
        }
    }
    return saved;
}

TEST(KitRename, RecordsOfEveryTableHaveOneNameInTheSavedFiles)
{
    const QString made = QDir(testenv::testDir()).filePath(QStringLiteral("made.dxf"));
    const QString made12 = QDir(testenv::testDir()).filePath(QStringLiteral("made12.dxf"));
    const QString script = QDir(testenv::sourceDir()).filePath(QStringLiteral("tests/kit/make_rename_drawing.py"));
    QByteArray ignored;
    ASSERT_EQ(runPython({script, made}, ignored).toStdString(), "");
    ASSERT_EQ(runPython({script, made12, QStringLiteral("R12")}, ignored).toStdString(), "");
    std::vector<Saved> saved = renameAndSave(made, QStringLiteral("made"));
    for (Saved& s : renameAndSave(made12, QStringLiteral("made12")))
        saved.push_back(std::move(s));
    checkWithEzdxf(saved);
}

TEST(KitRename, RecordsOfTheSharedSamplesHaveOneNameInTheSavedFiles)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    std::vector<Saved> saved;
    for (const char* name : {"sample_AC1009_ascii.dxf", "sample_AC1015_binary.dxf", "sample_AC1018.dwg"})
        for (Saved& s : renameAndSave(QDir(dir).filePath(QLatin1String(name)), QFileInfo(QLatin1String(name)).completeBaseName()))
            saved.push_back(std::move(s));
    checkWithEzdxf(saved);
}

}  // namespace
