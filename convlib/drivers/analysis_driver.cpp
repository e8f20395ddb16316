// The analysis driver: one drawing loaded and audited, its colours and layers collected by the
// preparation step, the geometry and structure analyses, and the analysis lists in the work
// folder. The drawing is never saved.
#include "drivers/audit_info.h"
#include "drivers/driver_hooks.h"
#include "job/job.h"
#include "host/kit_services.h"
#include "kit/database.h"
#include "platform/messages.h"

namespace {

// Runs an analysis of a later building stage; without it the run fails with a message.
void runAnalysis(ZelTheigaConversion& job, const DriverHooks::Analysis& analysis,
                 const char16_t* german, const char16_t* english)
{
    // An empty hook counts as a failed job, not as a step to skip. The function returns nothing,
    // so m_bFailed is the only sign the caller gets and has to be tested before the next step.
    if (!analysis) {
        job.m_bFailed = true;
        job.ShowJobMessage(
            job.FixedText(u"Dieser Auftrag ist in dieser Programmversion nicht verfügbar: ",
                          u"This job is not available in this version of the program: ") +
            job.FixedText(german, english));
        return;
    }
    // Dereferences m_pDb, so the drawing must be loaded before this is called.
    analysis(job, *job.m_pDb);
}

}  // namespace

// Returns 0 on every path, failures included; the outcome is read from m_bFailed. The drawing is
// held in m_pDb only while the run lasts and is released on each way out.
int ZelTheigaConversion::RunAnalysisDriver()
{
    ResetOptions();
    m_pDb.reset();

    try {
        kit::ReadOptions options;
        options.convertCodePage = false;
        options.services = &kitServices();
        m_pDb = kit::readDrawing(m_strInputFile, options);
    } catch (const std::exception& e) {
        const std::optional<QString> description = kitErrorDescription(e);
        ShowJobMessage(description ? QStringLiteral("Error: %1").arg(*description)
                                   : QStringLiteral("Abort!"));
        // A load that throws sets m_bUserBreak as well as m_bFailed; the later failures in this
        // function set m_bFailed alone.
        m_bFailed = m_bUserBreak = true;
        m_pDb.reset();
        return 0;
    } catch (...) {
        ShowJobMessage(QStringLiteral("Abort!"));
        m_bFailed = m_bUserBreak = true;
        m_pDb.reset();
        return 0;
    }
    // A reader that returns no drawing without throwing ends the run here with no message.
    if (!m_pDb) {
        m_bFailed = true;
        return 0;
    }
    // The checks below test m_bFailed after each step, so a value left from before would end the
    // run early.
    m_bFailed = false;

    const auto end = [this] {
        m_pDb.reset();
        return 0;
    };
    try {
        CAppAuditInfo audit;
        audit.setFixErrors(true);
        audit.setPrintDest(3);
        audit.setHostAppServices(this);
        AuditDrawing(*m_pDb, audit);
        ShowAuditCounts(audit.numEntities, audit.numErrors, audit.numFixes);
        view().repaintNow();

        // This hook is optional: without it the run simply goes on, unlike the two analysis hooks.
        if (m_hooks.zoomExtents)
            m_hooks.zoomExtents(*this, *m_pDb);
        // The return leaves only the lambda, so a failed geometry analysis skips the structure
        // analysis and the driver still has to test m_bFailed itself.
        const auto geometryAndStructure = [this] {
            SetStepText(QStringLiteral("Analysis Step - Geometry"));
            runAnalysis(*this, m_hooks.analyseGeometry, u"Geometrieanalyse", u"geometry analysis");
            if (m_bFailed)
                return;
            SetStepText(QStringLiteral("Analysis Step - Structure"));
            runAnalysis(*this, m_hooks.analyseStructure, u"Strukturanalyse", u"structure analysis");
        };
        // Input analysis wins when both switches are set. A prototype alone is prepared but gets
        // no geometry or structure analysis; with neither switch, both analyses run without the
        // preparation step.
        if (m_bAnalyseInput) {
            SetStepText(QStringLiteral("Analysis Step - Conversion"));
            ZelPrepareConversion(*m_pDb, false, true, false);
            if (m_bFailed)
                return end();
            geometryAndStructure();
        } else if (m_bAnalysePrototype) {
            SetStepText(QStringLiteral("Analysis Step - Protoyp"));
            ZelPrepareConversion(*m_pDb, false, false, true);
        } else {
            geometryAndStructure();
        }
        // Catches failures from the prototype preparation and from the analyses, so no lists are
        // written after a failed step.
        if (m_bFailed)
            return end();
        WriteAnalysisLists();
    } catch (...) {
        platform::showMessage(QStringLiteral("Analysis Error! (6): %1").arg(m_strOutputFile),
                              QString(), platform::MessageIcon::Error);
        m_bFailed = true;
        return end();
    }

    // Shown in silent jobs too. An analysis that writes the prototype lists analysed a prototype.
    const bool prototypeLists = m_bAnalyseInput && m_bPrototypeLists;
    // With m_bAnalyseInput and m_bPrototypeLists both set, only the prototype message appears.
    // With m_bAnalyseInput and m_bAnalysePrototype set but no prototype lists, both messages
    // appear, and with neither analysis switch there is none.
    if (m_bAnalyseInput && !prototypeLists)
        platform::showMessage(FixedText(u"Analyse der Input-Dateien wurde erfolgreich durchgeführt.",
                                        u"Analysis of input files was done successfully."),
                              QString(), platform::MessageIcon::Information);
    if (m_bAnalysePrototype || prototypeLists)
        platform::showMessage(FixedText(u"Analyse der Prototypdatei wurde erfolgreich durchgeführt.",
                                        u"Analysis of prototype file was done successfully."),
                              QString(), platform::MessageIcon::Information);
    return end();
}
