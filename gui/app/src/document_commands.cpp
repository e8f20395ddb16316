// The document's command table, its conversion and analysis starts and its side commands.
#include <QFileInfo>

#include "app/document.h"
#include "app/document_runs.h"
#include "helpers/gui_helpers.h"
#include "helpers/manual.h"
#include "launcher/analysis_start.h"
#include "launcher/cancel_marker.h"
#include "launcher/conversion_pass.h"
#include "launcher/cviewerstarter.h"
#include "launcher/script_runs.h"
#include "launcher/registry.h"
#include "launcher/result_file_switches.h"
#include "launcher/run_state.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/textfile.h"
#include "settings/program_options.h"
#include "settings/settings_globals.h"
#include "helpers/startup_values.h"

namespace {

// Reports a failed start to the user itself and returns nothing, so callers carry on either way.
void startDetached(const QString& program, const QStringList& arguments)
{
    const platform::StartResult started = platform::startProgram(program, arguments);
    if (!started.ok())
        platform::showMessage(QString::fromUtf8("Programm konnte nicht gestartet werden:\n") + program +
                                  u'\n' + started.error,
                              QString(), platform::MessageIcon::Warning);
}

}  // namespace

// Commands from the menu and from the wizard's runDocumentCommand meet here. True means that the
// number is known, not that the action succeeded: a failed conversion returns true as well.
// Unknown numbers give false.
bool CMavrin01Doc::OnCommand(int command)
{
    switch (command) {
    case 32824: OnStartConversion(); return true;
    case 32878: OnStartAnalysis(); return true;
    case 32879: OnCompareDrawings(*this); return true;
    case 32889: OnBinaryDxfCorrection(*this); return true;
    case 32797: OnSelectFiles(); return true;
    case 32856: OnPrototype(); return true;
    case 32826: OnProtocols(); return true;
    // The three viewer commands share one call, which gets the number to tell them apart.
    case 32880: case 32858: case 32882:
        RunViewerCommand(command, m_settings.m_arrLBK22_SSELECT, m_settings.m_strEBK22_D, nullptr);
        return true;
    // The page index does not follow the command numbers: 32886 opens page 0, 32887 page 1 and
    // 32885 page 2.
    case 32886: OnSettingsSheet(SettingsSheet::Tables, 0); return true;
    case 32887: OnSettingsSheet(SettingsSheet::Tables, 1); return true;
    case 32885: OnSettingsSheet(SettingsSheet::Tables, 2); return true;
    case 32793: OnSettingsSheet(SettingsSheet::Tools1); return true;
    case 32782: OnSettingsSheet(SettingsSheet::Tools2); return true;
    case 32788: OnSettingsSheet(SettingsSheet::Tools3); return true;
    case 32850: OnSettingsSheet(SettingsSheet::Tools4); return true;
    case 32836: OnSettingsSheet(SettingsSheet::Scripts); return true;
    case 32813: OnConfigurationSheet(); return true;
    case 32815: OnSingleAnalysis(); return true;
    case 32816: OnCompareAnalysis(); return true;
    case 32805: OnLoadSettings(); return true;
    case 32860: OnSaveSettings(); return true;
    case 32861: OnResetSettings(); return true;
    case 32862: OnSaveAsDefaults(); return true;
    case 32846: OnReadDefaults(false); return true;
    case 32849: OnReadDefaults(true); return true;
    case 32818: case 32852: case 32847: OnDeactivate(command); return true;
    case 32817: OpenActiveElements(1); return true;
    case 32851: OpenActiveElements(2); return true;
    case 32859: OpenActiveElements(3); return true;
    // The help commands open the manual (never the online one).
    case 32876: OpenManualTopic(0, false); return true;
    case 32897: OpenManualTopic(9999111, false); return true;
    case 57666: OpenManualTopic(33025, false); return true;
    case 32900: OnTranslationSettings(); return true;
    case 32799: OnRasterToVector(); return true;
    case 32863: OnRunScriptsInCad(); return true;
    default: break;
    }
    return false;
}

// Collects what a conversion or analysis run needs from the document, the program options and the
// startup values. The fields are positional. A start function set on the document replaces
// launcher::CallStartModule, which lets a caller run the passes without the real module.
launcher::PassContext DocumentPassContext(CMavrin01Doc& doc)
{
    const StartupValues& values = startupValues();
    return launcher::PassContext{doc.m_settings,
                                 settings::programOptions(),
                                 settings::SettingsOwner::Document,
                                 g_szProgramFolder,
                                 values.batch,
                                 values.suppressMessages,
                                 doc.m_startModule ? doc.m_startModule : launcher::CallStartModule};
}

// Runs the passes and, in the callback after each one, refreshes the views, tries the viewer and
// runs the scripts. Result file switches, the message and the batch summary follow once, after all
// passes.
bool CMavrin01Doc::OnStartConversion()
{
    launcher::PassContext context = DocumentPassContext(*this);
    launcher::PassResult lastPass;
    launcher::RunResult run = launcher::RunConversionPasses(context, true, [&](const launcher::PassResult& pass) {
        // Overwritten by each pass, so after the run it holds the last one, which the result
        // switches below use.
        lastPass = pass;
        emit viewsChanged();
        ViewerAutoStart(*this);
        emit viewsChanged();
        // The scripts the library wrote for this pass run in the configured CAD program.
        OnRunScriptsInCad();
    });
    // If no run was started there are no results to act on, but the message below is still shown.
    if (run.started) {
        const StartupValues& values = startupValues();
        // One entry per drawing in the order of the pass; it is handed over beside the run's input
        // list, so the order must not be changed.
        std::vector<bool> converted;
        for (const launcher::DrawingResult& d : lastPass.drawings)
            converted.push_back(d.converted);
        launcher::ApplyResultFileSwitches(launcher::runState().LastRunInputs, converted, values.flagD, values.flagR);
    }
    launcher::ShowDocumentResultMessage(context, run);
    // The summary is printed in batch mode only, in addition to the result message.
    if (context.batch)
        launcher::PrintBatchSummary(context, run);
    return run.success();
}

// Uses the same context as a conversion, so both see the same settings, folder and batch state.
void CMavrin01Doc::OnStartAnalysis()
{
    launcher::PassContext context = DocumentPassContext(*this);
    launcher::StartAnalysis(context, m_settings.m_arrLBK22_SSELECT, startupValues().batch);
}

// Called after each conversion pass. It opens the converted file in the chosen viewer, but only
// for a run with exactly one input, a target folder, the switch turned on and m_nRDK27 at 0. In
// all other cases it returns without a message.
void ViewerAutoStart(CMavrin01Doc& doc)
{
    const SConversionSettings& s = doc.m_settings;
    const settings::ProgramOptions& o = settings::programOptions();
    const launcher::ConversionRunState& state = launcher::runState();
    if (!s.m_bTGK25_2 || state.LastRunInputs.size() != 1 || s.m_strEBK22_D.isEmpty() || s.m_nRDK27 != 0)
        return;
    // With either layout switch on, the user is told why no viewer opens.
    if (s.m_bTGK57_6 || o.m_bRV_SECURE_XY) {
        platform::showMessage(QString::fromUtf8("Bei Zerlegung einer Zeichnung in Layouts wird der Viewer nicht "
                                                "automatisch gestartet!"),
                              QString(), platform::MessageIcon::Information);
        return;
    }
    // The prefix comes from an option file: only a plain name is joined into the path, as for
    // the output names of the pass.
    const QString prefix = launcher::OutputNamePrefix(o);
    // value(0) yields an empty string for an empty list, where indexing would be invalid.
    const QString first = s.m_arrLBK22_SSELECT.value(0);
    // The output path is rebuilt here and not taken from the pass, so it must follow the same
    // naming. With folder "D:\out", no prefix, base name "plan" and target kind 0 it is
    // "D:\out\plan.dwg"; any other kind gives ".dxf".
    const QString output = platform::withTrailingSeparator(s.m_strEBK22_D) + prefix + GetFileBaseName(first) +
                           (state.LastTargetKind == 0 ? QStringLiteral(".dwg") : QStringLiteral(".dxf"));
    const StartupValues& values = startupValues();
    QString program;
    // Choice 1 is a program in the program folder, 2 and 3 are configured paths. Any other choice,
    // or a path of blanks, leaves the name empty and ends in the message below. With
    // m_bRV_DGN_TARGET set, choices 1 and 2 start nothing; 3 does.
    switch (values.viewerChoice) {
    case 1: program = platform::joinPath(g_szProgramFolder, QStringLiteral("Scopell-2016-german.exe")); break;
    case 2: program = values.acadViewerProgram.trimmed(); break;
    case 3: program = values.gradexViewerProgram.trimmed(); break;
    default: break;
    }
    if (program.isEmpty()) {
        platform::showMessage(QStringLiteral("Viewer konnte nicht gefunden werden. Siehe Konfiguration!"));
        return;
    }
    // Program starts take an argument list, so the output name needs no quotes.
    if ((values.viewerChoice == 2 && !o.m_bRV_DGN_TARGET) || values.viewerChoice == 3)
        startDetached(program, {output});
    else if (values.viewerChoice == 1 && !o.m_bRV_DGN_TARGET)
        startDetached(program, {output});
}

// Writes a one-line script into the temp folder and starts the viewer with it. The document is not
// used: as the message says, the user opens the two files in the viewer.
void OnCompareDrawings(CMavrin01Doc&)
{
    const QString script = platform::joinPath(g_strTempFolder, QStringLiteral("script.dvs"));
    platform::writeTextLines(script, {QStringLiteral("COMPARE")}, platform::TextWriteMode::Windows1252, true);
    platform::showMessage(QString::fromUtf8("Um Dateien zu vergleichen wählen Sie\n\nim Viewer mit \"Datei öffnen\" "
                                            "zwei Dateien aus \n\nund starten Sie die Funktion \"Vergleich\"."));
    bool currentUser = true;
    QString folder = launcher::ReadRegistryString(QStringLiteral("SOFTWARE\\Marquell\\Gradex YR"), QStringLiteral("PrgrPath"),
                                        &currentUser);
    // Blanks at the end of the registry value would otherwise end up in the middle of the program
    // path.
    while (folder.endsWith(u' '))
        folder.chop(1);
    startDetached(platform::joinPath(folder, QStringLiteral("zeze.exe")), {script});
}

// Passes the selected files to the external program through a list file beside it, which is
// overwritten on each call.
void OnBinaryDxfCorrection(CMavrin01Doc& doc)
{
    platform::showMessage(QString::fromUtf8("Achtung!\n\nBinäre korrektur des DXF-Formats.\n\nBitte dann anwenden, "
                                            "wenn z.B. Viewer beim Einlesen von DXF abbricht."));
    const QString program = platform::joinPath(g_szProgramFolder, QStringLiteral("transfor.exe"));
    const QString list = platform::joinPath(g_szProgramFolder, QStringLiteral("transfor.txt"));
    // If the list cannot be written, the program still starts, but without arguments, so it is not
    // pointed at a list from an earlier call.
    if (!platform::writeTextLines(list, doc.m_settings.m_arrLBK22_SSELECT, platform::TextWriteMode::Windows1252)) {
        startDetached(program, {});
        return;
    }
    // One argument: "-f " and the list's path.
    startDetached(program, {QStringLiteral("-f ") + list});
}
