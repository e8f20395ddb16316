// The rule step through the conversion driver on a small drawing built with the kit: an option
// file with element-property rows and a text table, the saved drawing read back and checked by
// ezdxf.
#include <gtest/gtest.h>

#include "ezdxf_check.h"
#include "job/job.h"
#include "rules/conversion_filter.h"
#include "kit/ops/blocks.h"
#include "kit/symboltables.h"
#include "ops_fixture.h"
#include "options/library_options.h"
#include "platform/textfile.h"
#include "rules/rule_step.h"
#include "test_env.h"

#include <QDir>
#include <QFile>

namespace {

// Sets up one conversion on disk: the drawing is saved as the input, the option rows are written
// to a file, and the job is pointed at both. The constructor runs no conversion, so a test can
// start the whole driver or call a single step. The job holds the address of the store, so the
// store is declared before it and outlives it.
struct RuleJob {
    LibraryOptions store;
    ZelTheigaConversion job{&store};
    RecordingJobView view;
    QString work = testenv::testDir() + QStringLiteral("/work/");
    QString input = testenv::testDir() + QStringLiteral("/in/Plan.dxf");
    QString output = testenv::testDir() + QStringLiteral("/out/Plan.dxf");

    RuleJob(const kit::Database& drawing, const QStringList& options)
    {
        // The folders must exist before the drawing and the option file are written into them.
        QDir().mkpath(work);
        QDir().mkpath(testenv::testDir() + QStringLiteral("/in"));
        QDir().mkpath(testenv::testDir() + QStringLiteral("/out"));
        drawing.save(input, kit::SaveType::DXF, drawing.version());
        ResetOptionGlobals(store);
        job.setView(&view);
        job.m_iLanguage = 1;
        job.m_strWorkFolder = job.m_strWorkPath = work;
        job.m_strInputFile = input;
        job.m_strOutputFile = output;
        job.m_strOutputKind = QStringLiteral("DXF");
        job.m_iOutputVersion = 2222;
        job.m_strOutputFolder = testenv::testDir() + QStringLiteral("/out");
        job.m_strOptionFile = work + QStringLiteral("rules.opt");
        // Options are pairs of lines, a bracketed key and then its value. These fixed lines come
        // first and the caller's options are appended, so an empty list still gives a readable
        // file.
        QStringList lines{QStringLiteral("TRMX2010950"), QStringLiteral("[2010-g_bDWG]"), QStringLiteral("0"),
                          QStringLiteral("[2010-g_bOriginVersion]"), QStringLiteral("1")};
        platform::writeTextLines(job.m_strOptionFile, lines + options);
        job.m_bReadOptionFile = true;
    }
    // The view is declared after the job and so is destroyed before it. Detaching it here, before
    // the members go, keeps the job from holding a pointer to a dead view.
    ~RuleJob() { job.setView(nullptr); }
};

// Compares the whole string, case included, and gives the first match in the record's order, or
// null when there is none. The entity still belongs to the drawing, so the pointer must not be
// used after the database is gone.
kit::Text* TextWithString(const kit::BlockTableRecord* r, const QString& s)
{
    for (kit::EntityIterator it = r->newIterator(); !it.done(); it.step())
        if (auto* t = kit::cast<kit::Text>(it.entity()); t && t->textString() == s)
            return t;
    return nullptr;
}

}  // namespace

TEST(CdxlRuleStep, TablesChangeLayersEntitiesTextsAndNames)
{
    std::unique_ptr<kit::Database> db = opsfix::emptyDrawing();
    kit::Database* d = db.get();
    kit::BlockTableRecord* ms = d->modelSpace();
    opsfix::addLayer(d, QStringLiteral("Doors"))->setColor(kit::Color::fromIndex(3));
    kit::BlockTableRecord* door = kit::createBlockRecord(d, QStringLiteral("DOOR"));
    opsfix::addLine(door, {0, 0, 0}, {1, 0, 0});

    auto* wall = opsfix::addLine(ms, {0, 0, 0}, {10, 0, 0});
    wall->setLayer(QStringLiteral("Walls"));
    // Colour 1 is what the row "&far:1" looks for, so this line ends as 256. The door line below
    // has colour 5, matches no colour row and keeps it.
    wall->setColorIndex(1);
    auto* doorLine = opsfix::addLine(ms, {0, 5, 0}, {10, 5, 0});
    doorLine->setLayer(QStringLiteral("Doors"));
    doorLine->setColorIndex(5);
    auto* hidden = opsfix::addLine(ms, {0, 9, 0}, {10, 9, 0});
    hidden->setLayer(QStringLiteral("Spare"));
    // Invisible before the run, to tell it apart from entities that a lock row hides only while
    // the rules run.
    hidden->setVisible(false);
    opsfix::addText(ms, {0, 1, 0}, 2.5, QStringLiteral("Tuer zum Hof"))->setLayer(QStringLiteral("Walls"));
    // The rotation and height have to survive the change from a text to a multi-line text, which
    // is checked at the end.
    opsfix::addText(ms, {0, 2, 0}, 2.5, QStringLiteral("Fl\u00E4che 5 m2"))->setRotation(0.25);
    opsfix::addText(ms, {0, 3, 0}, 2.5, QStringLiteral("K\u201Eche"));  // DOS "ä" read as Windows-1252
    opsfix::addInsert(ms, QStringLiteral("DOOR"), {3, 3, 0})->setLayer(QStringLiteral("Doors"));

    // The property rows work in order, each on what the earlier ones left: the second finds the
    // layer Wand only because the first has made it. The text rows then change both strings and
    // names. "(ue)" turns "Tuer zum Hof" into "Tür zum Hof" but leaves the new block name TUER
    // alone, since case counts. The systems DOS and Windows bring in the character map for the
    // text with the wrong umlaut.
    RuleJob run(*db, {"[IDC_TGK92_1]", "1", "[IDC_TGK92_4]", "1", "[IDC_TGK92_5]", "1", "[IDC_TGK92_6]", "1",
                      "[IDC_TGK92_7]", "1", "[2010-g_strQuelleBetriebssysten]", "DOS",
                      "[2010-g_strZielBetriebssysten]", "Windows",
                      "[IDC_LBK71_LISTA]",
                      "&lay:Walls\t&lay:Wand&far:2&obj:11",  // the layer record: renamed and recoloured
                      "&lay:Doors\t&lay:Wand",               // its entities moved onto it
                      "&lay:Doors\t&obj:-1",                  // the emptied layer purged
                      "&far:1\t&far:256",                     // red entities by layer
                      "&lay:Wand\t&obj:0",                   // locked for the rest of the run
                      "&lay:*\t&far:6",                       // locked entities are not changed
                      "@",
                      "[IDC_LBK72_LISTA]", "(ue) (\\U+00FC)", "(DOOR) (TUER)", "(Spare) (Reserve)",
                      "(Unused) (Frei)", "(DASHED) (GESTRICHELT)", "(m2) ($Hoch - 2$)", "@"});
    run.job.RunConversionDriver();
    // Stops the test here, since everything below needs the output file; the recorded messages are
    // printed to show the cause.
    ASSERT_FALSE(run.job.m_bFailed) << testenv::recorder().texts().join(u'\n').toStdString();
    EXPECT_EQ(run.job.m_strStepText.isEmpty(), false);
    EXPECT_TRUE(QFile::exists(run.work + QStringLiteral("Layer-Conversion-report.txt")));

    // The checks read the saved file, not the drawing in memory, so they cover the writing as
    // well.
    const std::unique_ptr<kit::Database> out = kit::readDrawing(run.output);
    const kit::BlockTableRecord* oms = out->modelSpace();
    auto* wand = out->layerTable()->getAt(QStringLiteral("Wand")).as<kit::LayerTableRecord>();
    // Must stop the test on null, because the next line uses the pointer.
    ASSERT_TRUE(wand);
    // The 2 comes from "&far:2" in the first row. Doors had colour 3, which does not carry over
    // when its entities move to Wand.
    EXPECT_EQ(wand->color().colorIndex(), 2);
    EXPECT_FALSE(out->layerTable()->has(QStringLiteral("Walls")));
    EXPECT_FALSE(out->layerTable()->has(QStringLiteral("Doors")));
    EXPECT_TRUE(out->layerTable()->has(QStringLiteral("Reserve")));
    EXPECT_TRUE(out->textStyleTable()->has(QStringLiteral("Frei")));
    EXPECT_TRUE(out->linetypeTable()->has(QStringLiteral("GESTRICHELT")));
    EXPECT_TRUE(out->blockTable()->has(QStringLiteral("TUER")));

    int lines = 0, visible = 0;
    for (kit::EntityIterator it = oms->newIterator(); !it.done(); it.step()) {
        kit::Entity* e = it.entity();
        if (auto* line = kit::cast<kit::Line>(e)) {
            ++lines;
            visible += line->isVisible();
            // On Wand a line is 256 (it was red) or still 5. A 6 would mean that the last row had
            // reached a locked entity.
            if (line->layer() == u"Wand")
                EXPECT_TRUE(line->colorIndex() == 256 || line->colorIndex() == 5) << line->colorIndex();
            else
                EXPECT_EQ(line->layer(), QStringLiteral("Reserve"));
        }
        if (auto* ref = kit::cast<kit::BlockReference>(e)) {
            // The reference has to follow its block's new name, and its layer comes from the row
            // that moves Doors to Wand.
            EXPECT_EQ(ref->blockName(), QStringLiteral("TUER"));
            EXPECT_EQ(ref->layer(), QStringLiteral("Wand"));
        }
    }
    // No line was erased; the line that was invisible before the run still is, the locked
    // ones are visible again.
    EXPECT_EQ(lines, 3);
    // The two are the wall and the door line; the one on Reserve stays hidden.
    EXPECT_EQ(visible, 2);
    EXPECT_TRUE(TextWithString(oms, QStringLiteral("T\u00FCr zum Hof")));
    EXPECT_TRUE(TextWithString(oms, QStringLiteral("K\u00E4che")));
    bool superscript = false;
    // "(m2)" takes the m along with the digit, so "5 m2" becomes "5 $Hoch - 2$" and then "5 \S2;".
    // The stacked digit needs a multi-line text, hence the search for that type.
    for (kit::EntityIterator it = oms->newIterator(); !it.done(); it.step())
        if (auto* m = kit::cast<kit::MText>(it.entity()); m && m->contents() == u"Fl\u00E4che 5 \\S2;")
            superscript = std::abs(m->rotation() - 0.25) < 1e-9 && m->textHeight() == 2.5;
    EXPECT_TRUE(superscript);
    // The single-line text must be gone, not kept beside its replacement.
    EXPECT_FALSE(TextWithString(oms, QStringLiteral("Fl\u00E4che 5 m2")));

    const QStringList failures = testenv::ezdxfFailures({run.output});
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

TEST(CdxlRuleStep, AnOptionFileWithoutRulesStillWritesTheReport)
{
    std::unique_ptr<kit::Database> db = opsfix::emptyDrawing();
    opsfix::addLine(db->modelSpace(), {0, 0, 0}, {1, 0, 0});
    RuleJob run(*db, {});
    // Calls the step directly on the drawing in memory, without the driver, so no output file is
    // expected.
    ZelApplyRuleTables(run.job, *db);
    EXPECT_FALSE(run.job.m_bFailed);
    EXPECT_TRUE(QFile::exists(run.work + QStringLiteral("Layer-Conversion-report.txt")));
    EXPECT_EQ(run.job.m_Statistics.modelSpaceEntities, 1);
    EXPECT_EQ(run.job.m_strStepText, QStringLiteral("Conversion of entity properties was succesfull"));
}

TEST(CdxlRuleStep, ReferenceTextFactor)
{
    std::unique_ptr<kit::Database> db = opsfix::emptyDrawing();
    opsfix::addText(db->modelSpace(), {0, 0, 0}, 2.5, QStringLiteral("A-1"));
    opsfix::addText(db->modelSpace(), {0, 0, 0}, 5.0, QStringLiteral("A-2"));
    RuleJob run(*db, {});
    run.job.m_bTGK31_9 = true;
    run.job.m_dCL1K31_10 = 4.0;
    ComputeReferenceTextFactor(run.job, *db);
    // With no reference text set, the factor is 1 / 4.0 = 0.25; the heights 2.5 and 5.0 play no
    // part.
    EXPECT_EQ(run.job.m_Filter.m_dTextHeightFactor, 0.25);

    run.job.m_strTGK31_10 = QStringLiteral(" A ");
    run.job.m_dCL1K31_10 = 2.5;
    CountDrawingObjects(run.job, *db);
    ComputeReferenceTextFactor(run.job, *db);
    // Here the factor is the found text's height divided by the given one: "A-2" gives 5.0 / 2.5 =
    // 2.0, where "A-1" would give 1.0. The blanks around the "A" do not prevent the match.
    EXPECT_EQ(run.job.m_Filter.m_dTextHeightFactor, 2.0);  // the last match wins
}

namespace {

// A view whose progress bar reports the user's cancel at its first move.
struct CancellingView : RecordingJobView {
    // Not owned. While it is null the view only records and cancels nothing.
    ZelTheigaConversion* job = nullptr;
    void setProgressPos(int pos) override
    {
        RecordingJobView::setProgressPos(pos);
        // Position 0 does not count as a move, so setting the bar to its start does not cancel the
        // run.
        if (pos > 0 && job)
            job->m_bUserBreak = true;
    }
};

}  // namespace

TEST(CdxlRuleStep, AUserBreakEndsTheLoopWithoutTheSuccessText)
{
    std::unique_ptr<kit::Database> db = opsfix::emptyDrawing();
    auto* hidden = opsfix::addLine(db->modelSpace(), {0, 0, 0}, {1, 0, 0});
    hidden->setVisible(false);
    for (int i = 0; i < 4; ++i)
        opsfix::addLine(db->modelSpace(), {0, double(i), 0}, {1, double(i), 0});
    // The first row locks everything on layer 0, so the cancel has to leave the loop with the
    // entities' visibility put back. The second row would otherwise recolour them.
    RuleJob run(*db, {"[IDC_LBK71_LISTA]", "&lay:0\t&obj:0", "&lay:0\t&far:3", "@"});
    CancellingView view;
    view.job = &run.job;
    run.job.setView(&view);
    ZelApplyRuleTables(run.job, *db);
    // The local view is destroyed before the job, so the job gets its own view back first.
    run.job.setView(&run.view);
    // A cancel is not a failure: only the break flag and the step text tell of it, and the report
    // is still written.
    EXPECT_FALSE(run.job.m_bFailed);
    EXPECT_TRUE(run.job.m_bUserBreak);
    EXPECT_EQ(run.job.m_strStepText, QStringLiteral("Conversion of properties was cancelled by the user!"));
    EXPECT_TRUE(QFile::exists(run.work + QStringLiteral("Layer-Conversion-report.txt")));
    // The line that was invisible before the run is kept, and invisible.
    EXPECT_FALSE(hidden->isErased());
    EXPECT_FALSE(hidden->isVisible());
}

TEST(CdxlRuleStep, RulesNamingWhatTheDrawingLacksAreReported)
{
    std::unique_ptr<kit::Database> db = opsfix::emptyDrawing();
    kit::Database* d = db.get();
    opsfix::addLayer(d, QStringLiteral("Doors"));
    kit::BlockTableRecord* door = kit::createBlockRecord(d, QStringLiteral("DOOR"));
    opsfix::addLine(door, {0, 0, 0}, {1, 0, 0});
    opsfix::addInsert(d->modelSpace(), QStringLiteral("DOOR"), {3, 3, 0})->setLayer(QStringLiteral("Doors"));
    opsfix::addText(d->modelSpace(), {0, 1, 0}, 2.5, QStringLiteral("Plan"));
    // Neither the block WINDOW nor the text style NOSTYLE is ever created, so both rows match
    // entities but have no target to give them.
    RuleJob run(*db, {"[IDC_LBK71_LISTA]", "&lay:Doors\t&blo:WINDOW", "&lay:0\t&sti:NOSTYLE", "@"});
    // Drops messages from the setup, so that those found below come from the step.
    testenv::recorder().clear();
    ZelApplyRuleTables(run.job, *db);
    // A missing target is only reported; the step goes on, as the message for the second row
    // shows.
    EXPECT_FALSE(run.job.m_bFailed);
    const QString messages = testenv::recorder().texts().join(u'\n');
    EXPECT_TRUE(messages.contains(QStringLiteral("block \"WINDOW\""))) << messages.toStdString();
    EXPECT_TRUE(messages.contains(QStringLiteral("text style \"NOSTYLE\""))) << messages.toStdString();
    // The reference keeps its block.
    for (kit::EntityIterator it = d->modelSpace()->newIterator(); !it.done(); it.step())
        if (auto* ref = kit::cast<kit::BlockReference>(it.entity()))
            EXPECT_EQ(ref->blockName(), QStringLiteral("DOOR"));
}
