// The wizard's conversion and analysis runs and its side program, on the wizard's copy.
#include "app/cassistent1.h"
#include "helpers/startup_values.h"
#include "launcher/analysis_start.h"
#include "launcher/conversion_pass.h"
#include "launcher/result_file_switches.h"
#include "launcher/run_state.h"
#include "launcher/script_runs.h"
#include "launcher/side_programs.h"
#include "platform/messages.h"
#include "settings/program_options.h"
#include "settings/settings_globals.h"

namespace {

launcher::PassContext wizardContext(CAssistent1& wizard)
{
    const StartupValues& values = startupValues();
    return launcher::PassContext{wizard.m_settings,
                                 settings::programOptions(),
                                 settings::SettingsOwner::Wizard,
                                 g_szProgramFolder,
                                 values.batch,
                                 values.suppressMessages,
                                 wizard.m_startModule ? wizard.m_startModule : launcher::CallStartModule};
}

// The wizard's message after a run: none after a cancel, in batch mode, with a script CAD program
// chosen or with suppressed messages. A run in which a drawing failed is never called a success.
void showResultMessage(const launcher::PassContext& c, const launcher::RunResult& run)
{
    if (run.cancelled || c.batch || (c.settings.m_nRDK27 >= 1 && c.settings.m_nRDK27 <= 5) || c.suppressMessages ||
        !run.started)
        return;
    if (!run.success()) {
        launcher::ShowDocumentResultMessage(c, run);
        return;
    }
    const QString done = QString::fromUtf8("DWG-, DXF-Konvertierung wurde erfolgreich durchgeführt.");
    const QString text = c.settings.m_bTGK26_1 ? done + QStringLiteral("\nKonvertierte Dateien wurden abgespeichert im "
                                                                       "Verzeichnis ") +
                                                     c.settings.m_strEBK22_D + QStringLiteral("\nabgespeichert.")
                                               : done;
    platform::showMessage(text, QString(), platform::MessageIcon::Information);
}

}  // namespace

void CAssistent1::OnStartConversion()
{
    launcher::WriteSketchScript(m_settings, m_settings.m_arrLBK22_SSELECT);
    launcher::PassContext context = wizardContext(*this);
    launcher::PassResult lastPass;
    launcher::RunResult run = launcher::RunConversionPasses(context, false, [&](const launcher::PassResult& pass) {
        lastPass = pass;
        launcher::RunScriptsInCad(m_settings, settings::programOptions(), launcher::ScriptRoad::Wizard,
                                  g_strTempFolder);
    });
    const StartupValues& values = startupValues();
    if (context.batch && run.started && (values.flagD || values.flagR)) {
        // The command line's delete and rename switches act on the converted inputs of a batch run.
        std::vector<bool> converted;
        for (const launcher::DrawingResult& d : lastPass.drawings)
            converted.push_back(d.converted);
        launcher::ApplyResultFileSwitches(launcher::runState().LastRunInputs, converted, values.flagD, values.flagR);
    }
    showResultMessage(context, run);
    m_bConversionRan = true;
    m_bConversionSucceeded = run.success();
    if (context.batch) {
        launcher::PrintBatchSummary(context, run);
        SetTimer(444, 50);
    }
}

void CAssistent1::OnStartAnalysis()
{
    launcher::PassContext context = wizardContext(*this);
    launcher::StartAnalysis(context, m_settings.m_arrLBK22_SSELECT, std::nullopt);
}

void CAssistent1::OnDxf2Dwg() { launcher::StartDxf2Dwg(g_szProgramFolder, m_settings.m_strEBK22_D); }
