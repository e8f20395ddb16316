// Every shared test drawing (DXF and DWG) through the conversion driver with a rule table that
// renames every layer by a pattern, puts every colour to ByLayer and replaces texts: the run
// does not fail, ezdxf loads every output without audit errors, and no entity is lost. Then
// families that rename layers, linetypes and text styles by rule, by font rule and by text
// table: ezdxf finds every renamed record under its new name only.
#include <gtest/gtest.h>

#include "corpus_run.h"
#include "ezdxf_check.h"
#include "kit/database.h"
#include "kit/symboltables.h"
#include "platform/textfile.h"
#include "test_env.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include <functional>

namespace {

// Live top-level entities of all block records.
int EntityCount(const QString& path)
{
    const std::unique_ptr<kit::Database> db = kit::readDrawing(path);
    int count = 0;
    for (const kit::SymbolTableRecord* r : db->blockTable()->records())
        if (const auto* record = kit::cast<kit::BlockTableRecord>(r); record && !record->isErased())
            for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step())
                ++count;
    return count;
}

}  // namespace

TEST(CdxlRulesCorpus, EveryDrawingThroughTheRuleStepIsCleanAndKeepsItsEntities)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    CorpusRun run;
    const QString options = run.work + QStringLiteral("rules.opt");
    QDir().mkpath(run.work);
    ASSERT_TRUE(platform::writeTextLines(
        options, {"TRMX2010950", "[2010-g_bDWG]", "0", "[2010-g_bOriginVersion]", "1", "[IDC_TGK92_1]", "1",
                  "[IDC_TGK92_2]", "1", "[IDC_LBK71_LISTA]", "&lay:*\t&lay:RV-*&obj:11", "&lay:*\t&far:256", "@",
                  "[IDC_LBK72_LISTA]", "(e) (E)", "[A] (Ab)", "@"}));
    run.switches = [&](ZelTheigaConversion& job) {
        job.m_strOutputFolder = run.out;
        job.m_strOptionFile = options;
        job.m_bReadOptionFile = true;
    };
    run.check = [](const ZelTheigaConversion& job, const std::string& name) {
        EXPECT_EQ(EntityCount(job.m_strOutputFile), EntityCount(job.m_strInputFile)) << name;
        const std::unique_ptr<kit::Database> db = kit::readDrawing(job.m_strOutputFile);
        for (const kit::SymbolTableRecord* r : db->layerTable()->records())
            if (!r->isErased() && r->name() != u"0" && r->name().compare(u"Defpoints", Qt::CaseInsensitive) != 0 &&
                !r->name().contains(u'|'))
                EXPECT_TRUE(r->name().startsWith(u"RV-")) << name << " " << r->name().toStdString();
    };
    RunCorpusThroughDriver(dir, run);
}

namespace {

// The names of a table's records ("LAYER", "LTYPE" or "STYLE") as the kit reads them.
QStringList KitNames(const kit::Database& db, const QString& table)
{
    const kit::SymbolTable* t = table == u"LAYER" ? db.layerTable()
                                : table == u"LTYPE" ? db.linetypeTable()
                                                    : db.textStyleTable();
    QStringList names;
    for (const kit::SymbolTableRecord* r : t->records())
        if (!r->isErased() && !r->name().isEmpty())
            names << r->name();
    return names;
}

bool HasName(const QStringList& names, const QString& name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

struct RenameFamily {
    const char* name;
    QStringList options;
    // The name a record of the table should have after the run (its own when the family leaves
    // it).
    std::function<QString(const QString& table, const QString& name)> renamed;
    int minRenames = 100;  // renames over all drawings at least
    // Text styles over all drawings at least that the run added under "RV-" and an old name
    // (TrueType styles given an SHX font keep their name; their texts move to the copy).
    int minStyleCopies = 0;
};

bool KeepsItsName(const QString& name)
{
    return name == u"0" || name.compare(u"Defpoints", Qt::CaseInsensitive) == 0 || name.contains(u'|');
}

// Text-table rows and the renames they make: a part of a name replaced wherever it stands.
const std::pair<const char*, const char*> kTextRows[] = {
    {"Layer", "Ebene"},   {"LAYER", "EBENE"},  {"GAS_LINE", "GASLEITUNG"}, {"TRACKS", "GLEISE"},
    {"ZIGZAG", "ZICKZACK"}, {"custom_text_style", "eigener_stil"}, {"CUSTOM_TEXT_STYLE", "EIGENER_STIL"},
    {"MyTextStyle", "MeinStil"}, {"MYTEXTSTYLE", "MEINSTIL"},
};

QStringList TextTableOptions()
{
    QStringList options{"[IDC_TGK92_4]", "1", "[IDC_TGK92_5]", "1", "[IDC_TGK92_6]", "1", "[IDC_LBK72_LISTA]"};
    for (const auto& [from, to] : kTextRows)
        options << QStringLiteral("(%1) (%2)").arg(QLatin1StringView(from), QLatin1StringView(to));
    return options << QStringLiteral("@");
}

const RenameFamily kRenameFamilies[] = {
    // Element-property rows rename layer records (the obj flags); linetypes and text styles
    // keep their names there.
    {"rename-by-rule",
     {"[IDC_LBK71_LISTA]", "&lay:*\t&lay:RV-*&obj:11", "@"},
     [](const QString& table, const QString& name) {
         if (table != u"LAYER" || KeepsItsName(name))
             return name;
         return QStringLiteral("RV-") + name;
     },
     100,
     0},
    // Every font row: TrueType styles given an SHX font are copied, not renamed.
    {"rename-by-font-rule",
     {"[IDC_LBK73_LISTA]", "& txt.shx*1/1", "@"},
     [](const QString&, const QString& name) { return name; },
     0,
     20},
    // The pseudo linetypes ByLayer and ByBlock keep their names.
    {"rename-by-text-table", TextTableOptions(),
     [](const QString& table, const QString& name) {
         if (table == u"LTYPE" && (name.compare(u"ByLayer", Qt::CaseInsensitive) == 0 ||
                                   name.compare(u"ByBlock", Qt::CaseInsensitive) == 0))
             return name;
         QString out = name;
         for (const auto& [from, to] : kTextRows)
             out.replace(QLatin1StringView(from), QLatin1StringView(to));
         return out;
     },
     100,
     0},
};

class RenameCorpus : public ::testing::TestWithParam<int> {};

}  // namespace

// Every shared drawing with layers, linetypes and text styles renamed: ezdxf finds every record
// its entities name (the corpus walk's check), and every renamed record under its new name only.
TEST_P(RenameCorpus, RenamedRecordsAreFoundUnderTheirNewNamesOnly)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    const RenameFamily& family = kRenameFamilies[GetParam()];
    const QString tag = QString::fromLatin1(family.name);
    CorpusRun run{.label = family.name,
                  .work = testenv::testDir() + QStringLiteral("/work-%1/").arg(tag),
                  .out = testenv::testDir() + QStringLiteral("/out-%1/").arg(tag),
                  .switches = {},
                  .check = {}};
    QDir().mkpath(run.work);
    const QString options = run.work + QStringLiteral("rename.opt");
    ASSERT_TRUE(platform::writeTextLines(
        options, QStringList{"TRMX2010950", "[2010-g_bDWG]", "0", "[2010-g_bOriginVersion]", "1"} + family.options));
    run.switches = [&](ZelTheigaConversion& job) {
        job.m_strOutputFolder = run.out;
        job.m_strOptionFile = options;
        job.m_bReadOptionFile = true;
    };
    int renames = 0, copies = 0;
    run.check = [&](const ZelTheigaConversion& job, const std::string& name) {
        QString error;
        const QJsonObject tables = testenv::ezdxfEntities(job.m_strOutputFile, &error).value(u"tables").toObject();
        ASSERT_FALSE(tables.isEmpty()) << name << ": " << error.toStdString();
        const std::unique_ptr<kit::Database> input = kit::readDrawing(job.m_strInputFile);
        for (const char* t : {"LAYER", "LTYPE", "STYLE"}) {
            const QString table = QString::fromLatin1(t);
            const QStringList before = KitNames(*input, table);
            QStringList after;
            for (const QJsonValue& v : tables.value(table).toArray())
                after << v.toString();
            if (table == u"STYLE")
                for (const QString& name : after)
                    copies += name.startsWith(u"RV-") && HasName(before, name.mid(3)) && !HasName(before, name);
            for (const QString& old : before) {
                const QString now = family.renamed(table, old);
                // A name that is taken is not given again.
                if (now == old || HasName(before, now))
                    continue;
                ++renames;
                EXPECT_TRUE(HasName(after, now)) << family.name << " " << name << " " << table.toStdString() << " "
                                                 << old.toStdString() << " -> " << now.toStdString();
                EXPECT_FALSE(HasName(after, old)) << family.name << " " << name << " " << table.toStdString()
                                                  << " still holds " << old.toStdString();
            }
        }
    };
    RunCorpusThroughDriver(dir, run);
    EXPECT_GE(renames, family.minRenames) << family.name;
    EXPECT_GE(copies, family.minStyleCopies) << family.name;
}

INSTANTIATE_TEST_SUITE_P(Families, RenameCorpus, ::testing::Range(0, int(std::size(kRenameFamilies))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return CorpusTestName(kRenameFamilies[info.param].name);
                         });
