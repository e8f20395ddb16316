// Every shared test drawing (DXF and DWG) through the conversion driver with a rule table that
// renames every layer by a pattern, puts every colour to ByLayer and replaces texts: the run
// does not fail, ezdxf loads every output without audit errors, and no entity is lost.
#include <gtest/gtest.h>

#include "corpus_run.h"
#include "kit/database.h"
#include "kit/symboltables.h"
#include "platform/textfile.h"
#include "test_env.h"

#include <QDir>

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
