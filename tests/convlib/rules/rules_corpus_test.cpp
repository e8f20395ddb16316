// Every shared test drawing (DXF and DWG) through the conversion driver with a rule table that
// renames every layer by a pattern, puts every colour to ByLayer and replaces texts: the run
// does not fail, ezdxf loads every output without audit errors, and no entity is lost.
#include <gtest/gtest.h>

#include "ezdxf_check.h"
#include "job/job.h"
#include "kit/database.h"
#include "kit/symboltables.h"
#include "options/library_options.h"
#include "platform/textfile.h"
#include "test_env.h"

#include <QDir>
#include <QFileInfo>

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
    const QString work = testenv::testDir() + QStringLiteral("/work/");
    const QString out = testenv::testDir() + QStringLiteral("/out/");
    QDir().mkpath(work);
    QDir().mkpath(out);
    const QString options = work + QStringLiteral("rules.opt");
    ASSERT_TRUE(platform::writeTextLines(
        options, {"TRMX2010950", "[2010-g_bDWG]", "0", "[2010-g_bOriginVersion]", "1", "[IDC_TGK92_1]", "1",
                  "[IDC_TGK92_2]", "1", "[IDC_LBK71_LISTA]", "&lay:*\t&lay:RV-*&obj:11", "&lay:*\t&far:256", "@",
                  "[IDC_LBK72_LISTA]", "(e) (E)", "[A] (Ab)", "@"}));
    const QStringList drawings =
        QDir(dir).entryList({QStringLiteral("*.dxf"), QStringLiteral("*.dwg")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(drawings.isEmpty());
    QStringList outputs;
    for (const QString& name : drawings) {
        LibraryOptions store;
        ResetOptionGlobals(store);
        ZelTheigaConversion job(&store);
        job.m_iLanguage = 1;
        job.m_strWorkFolder = job.m_strWorkPath = work;
        job.m_strInputFile = QDir(dir).filePath(name);
        job.m_strOutputFile =
            out + QFileInfo(name).completeBaseName() + QStringLiteral("-") + QFileInfo(name).suffix() + QStringLiteral(".dxf");
        job.m_strOutputKind = QStringLiteral("DXF");
        job.m_iOutputVersion = 2222;
        job.m_strOutputFolder = out;
        job.m_strOptionFile = options;
        job.m_bReadOptionFile = true;
        job.RunConversionDriver();
        EXPECT_FALSE(job.m_bFailed) << name.toStdString() << " "
                                    << testenv::recorder().texts().join(u'\n').toStdString();
        if (job.m_bFailed)
            continue;
        outputs << job.m_strOutputFile;
        EXPECT_EQ(EntityCount(job.m_strOutputFile), EntityCount(job.m_strInputFile)) << name.toStdString();
        const std::unique_ptr<kit::Database> db = kit::readDrawing(job.m_strOutputFile);
        for (const kit::SymbolTableRecord* r : db->layerTable()->records())
            if (!r->isErased() && r->name() != u"0" && r->name().compare(u"Defpoints", Qt::CaseInsensitive) != 0 &&
                !r->name().contains(u'|'))
                EXPECT_TRUE(r->name().startsWith(u"RV-")) << name.toStdString() << " " << r->name().toStdString();
    }
    const QStringList failures = testenv::ezdxfFailures(outputs);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}
