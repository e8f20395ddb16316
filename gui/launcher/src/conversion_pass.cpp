// The conversion pass: the work files of each slice of chosen entries, the start module's call and
// the result of the run.
#include "launcher/conversion_pass.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include "launcher/cancel_marker.h"
#include "launcher/failure_texts.h"
#include "startmodule/file_list.h"
#include "launcher/file_list_writer.h"
#include "startmodule/map_file.h"
#include "launcher/pass_inputs.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "launcher/run_state.h"
#include "settings/configuration_file.h"
#include "settings/settings_globals.h"
#include "settings/settings_writer.h"
#include "startmodule/target_values.h"
#include "launcher/target_text.h"

namespace launcher {

QString OutputNamePrefix(const settings::ProgramOptions& o)
{
    if (!o.m_bRV_SECURE_WARNUNG || o.m_strLO_DCFVYU_SXXG.isEmpty())
        return QString();
    const QString& prefix = o.m_strLO_DCFVYU_SXXG;
    // Only a plain name may be joined into a path.
    if (prefix.contains(u'/') || prefix.contains(u'\\') || prefix.contains(QStringLiteral("..")))
        return QString();
    return prefix;
}

namespace {

QString name(const char16_t* text) { return QString::fromUtf16(text); }

settings::SettingsTarget targetOf(PassContext& c) { return {c.settings, c.options, c.owner}; }

void removeIfPresent(const QString& path)
{
    if (QFileInfo::exists(path))
        QFile::remove(path);
}

// The work folder W: the setting, else the user's temp folder, else the program folder; with
// its trailing separator.
QString workFolderOf(PassContext& c)
{
    if (c.settings.m_strEBK25_3.isEmpty())
        c.settings.m_strEBK25_3 = settings::GetTempFolder();
    QString folder = c.settings.m_strEBK25_3;
    if (folder.isEmpty())
        folder = c.programFolder;
    return platform::withTrailingSeparator(folder);
}

QString outputPrefix(const settings::ProgramOptions& o) { return OutputNamePrefix(o); }

// Protection values are cleared when the protection is off; the warning when the coordinate
// change is active.
void protectionWarning(PassContext& c)
{
    settings::ProgramOptions& o = c.options;
    if (!o.m_bRV_SECURE_ACTIVE) {
        o.m_bRV_SECURE_FEHLER_ACTIVE = false;
        o.m_bRV_SECURE_LINETOSOLID = false;
        o.m_bRV_SECURE_WARNUNG = false;
        o.m_strRV_SECURE_FEHLER.clear();
        o.m_strLO_DCFVYU_SXXG.clear();
        o.m_strRV_SECURE_TXT_WARNUNG.clear();
    }
    const bool coordinateChange = c.settings.m_bTGK57_6 || (o.m_bRV_DGN_TARGET && o.m_bRV_DGN_LAYOUTS) ||
                                  o.m_bRV_SECURE_XY;
    if (coordinateChange && o.m_bRV_SECURE_FEHLER_ACTIVE && !c.suppressMessages)
        platform::showMessage(QString::fromUtf8("Achtung! Die Varnisk-Funktion zur Veränderung der Koordinaten ist aktiv!"));
}

// The frame-split protocol of an earlier run. Its name comes from an option file, so only a
// file inside the temp folder is deleted.
void deleteLayoutProtocol(const PassContext& c)
{
    if (!c.options.m_bRV_BVK_LAYOUT)
        return;
    const QString stored = c.options.m_strRV_BVK_LAYOUTPRO_TXT.trimmed();
    if (stored.isEmpty() || g_strTempFolder.isEmpty())
        return;
    const QFileInfo info(stored.contains(u'/') ? stored : platform::joinPath(g_strTempFolder, stored));
    if (QDir(info.absolutePath()) == QDir(g_strTempFolder) && info.isFile() && !info.isSymLink())
        QFile::remove(info.absoluteFilePath());
}

}  // namespace

int RunResult::convertedCount() const
{
    int n = 0;
    for (const DrawingResult& d : drawings)
        n += d.converted ? 1 : 0;
    return n;
}

bool RunResult::success() const
{
    return started && !cancelled && !moduleFailed && refused.isEmpty() && !drawings.empty() &&
           convertedCount() == int(drawings.size());
}

std::vector<int> PassOffsets(int count)
{
    std::vector<int> offsets;
    for (int offset = 0; offset < count; offset += kPassSize)
        offsets.push_back(offset);
    return offsets;
}

PassResult RunConversion(PassContext& c, const QString& listPath, const QString& tempFolder,
                         const QString& optionPath)
{
    PassResult result;
    ConversionRunState& state = runState();
    protectionWarning(c);

    QString outputFolder;
    QStringList readInputs;
    ReadFileList(listPath, outputFolder, readInputs);
    state.LastOutputFolder = outputFolder;
    const QString T = platform::withTrailingSeparator(tempFolder);
    const QString O = platform::withTrailingSeparator(outputFolder);

    const QString prefix = outputPrefix(c.options);
    const FinalInputs final = FilterInputs(ExpandInputs(readInputs), O, prefix);
    state.LastRunInputs = final.inputs;
    state.LastRunOutputs = final.outputs;
    result.refused = final.refused;
    for (const QString& refused : final.refused)
        platform::showMessage(QString::fromUtf8("Der Dateiname enthält einen Zeilenumbruch und kann nicht "
                                                "konvertiert werden:\n") + refused);
    for (qsizetype i = 0; i < final.inputs.size(); ++i)
        result.drawings.push_back({final.inputs[i], final.outputs[i], false});
    if (final.outputs.isEmpty())
        return result;

    const QString targetText = GetTargetText(c.options);
    const TargetValues target = TargetValuesOf(targetText, c.programFolder);
    state.LastTargetText = targetText;
    state.LastTargetKind = state.SimplifierMode ? 0 : target.kind;

    // In simplifier mode the start module splits the final inputs: it writes the simplifier list
    // T + "dwgsimplifirer.map" (the temporary drawings) while it runs, converts those drawings
    // and fills the output list T + "dwgsimplifirerout.map" with what it saved. The map therefore
    // carries the final inputs in both modes; the output list is created empty here, so that a
    // module that converts nothing leaves no list of an earlier pass behind.
    const MapFile map = ConversionMap(listPath, optionPath, target.kind, target.version,
                                      ScriptCadVersion(settings::ConfigurationFilePath()), O, T,
                                      g_strTempFolder, c.programFolder, c.suppressMessages, c.batch,
                                      final.inputs, final.outputs);
    const QString mapPath = MapFilePath(T);
    QString error;
    const bool mapWritten = WriteMapFile(mapPath, map, &error);
    removeIfPresent(T + name(kSimplifierMapName));
    platform::writeTextLines(T + name(kSimplifierOutputName), {}, platform::TextWriteMode::Utf16LE, true);
    if (!mapWritten) {
        // Calling the module now would run the map of an earlier pass.
        platform::showMessage(QString::fromUtf8("Die Steuerdatei der Konvertierung konnte nicht geschrieben "
                                                "werden:\n") + mapPath + u'\n' + error);
        result.moduleSuccess = false;
        return result;
    }

    removeIfPresent(T + name(kTranslationCounterName));
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    const ModuleResult module = c.module(mapPath, c.batch);
    result.called = true;
    result.moduleSuccess = module.success;

    platform::TextFileReader counter;
    if (counter.open(T + name(kTranslationCounterName), platform::TextEncoding::Utf16LE)) {
        QString first;
        counter.readLine(first);
    }
    removeIfPresent(T + name(kSimplifierTextName));
    QString runFolder = T;
    result.cancelled = IsConversionCancelled(runFolder);

    // Which drawings were converted: the module's outcome for each input (in simplifier mode a
    // drawing is converted when all its layouts are); without one (a module that does not report
    // them) a saved output newer than the call and a module that reported success.
    const bool perInput = module.outcomes.size() == size_t(final.inputs.size());
    for (size_t i = 0; i < result.drawings.size(); ++i) {
        DrawingResult& d = result.drawings[i];
        if (perInput) {
            d.converted = module.outcomes[i];
            d.notReached = i < module.notReached.size() && module.notReached[i];
            if (!d.converted && i < module.failures.size())
                d.reason = FailureText(module.failures[i].first, module.failures[i].second);
        } else {
            const QFileInfo out(d.output);
            d.converted = module.success && (state.SimplifierMode || (out.exists() && out.lastModified() >= started));
        }
    }
    return result;
}

PassResult RunPassAt(PassContext& c, int offset, bool documentRoad)
{
    settings::ProvideConfigurationFile(targetOf(c), true);
    const QString W = workFolderOf(c);
    const QString T = platform::withTrailingSeparator(g_strTempFolder.isEmpty() ? W : g_strTempFolder);
    // The pass's own files (lists, option file, map, counter, marker) go into the run's folder.
    const QString R = c.runFolder && c.runFolder->valid() ? c.runFolder->path() : T;

    const auto target = targetOf(c);
    settings::WriteSettingsFromTemplate(target, settings::ProgramFile(name(settings::kStartTemplate)),
                                        W + name(settings::kStartSettingsFileName));
    settings::WriteSettingsFromTemplate(target, settings::ProgramFile(name(settings::kScriptTemplate)),
                                        W + name(settings::kScriptSettingsFileName));

    // The slice of this pass: the entries from the offset on, at most one pass's worth, so that
    // every chosen entry is converted once.
    SConversionSettings slice = c.settings;
    if (slice.m_arrLBK22_SSELECT.size() > offset + kPassSize)
        slice.m_arrLBK22_SSELECT = slice.m_arrLBK22_SSELECT.mid(0, offset + kPassSize);
    WriteFileList(R + name(kFileListName), slice, QString(), c.settings.m_strEBK22_D, offset);
    WriteFileList(R + name(kFileListCopyName), slice, QString(), c.settings.m_strEBK22_D, offset);

    removeIfPresent(W + QStringLiteral("AUFLAYER.TMP"));
    if (!documentRoad)
        removeIfPresent(W + QStringLiteral("AUFLAY.TMP"));
    removeIfPresent(W + QStringLiteral("MTEXT.TMP"));
    removeIfPresent(W + name(kCancelMarkerName));

    // The document road takes the simplifier mode from its layout-extraction switch alone.
    runState().SimplifierMode = c.settings.m_bTGK57_6 || (!documentRoad && c.options.m_bRV_SECURE_XY);
    const QString optionPath = R + name(settings::kTempOptionFileName);
    settings::WriteOptionFile(target, optionPath);
    PassResult result = RunConversion(c, R + name(kFileListName), R, optionPath);
    if (c.runFolder)
        c.runFolder->publish(T);
    return result;
}

RunResult RunConversionPasses(PassContext& c, bool documentRoad,
                              const std::function<void(const PassResult&)>& afterPass)
{
    RunResult run;
    deleteLayoutProtocol(c);
    if (c.settings.m_strEBK25_3.isEmpty())
        c.settings.m_strEBK25_3 = settings::GetTempFolder();
    if (c.settings.m_strEBK25_3.isEmpty())
        platform::showMessage(QString::fromUtf8("Es lohnt sich das Programm zuerst zu konfigurieren (Pfad für "
                                                "temporäre Dateien)!"),
                              QString(), platform::MessageIcon::Information);
    const QStringList& chosen = c.settings.m_arrLBK22_SSELECT;
    if (chosen.isEmpty()) {
        platform::showMessage(QString::fromUtf8("Keine DWG- bzw. DXF-Dateien gewählt!"), QString(),
                              platform::MessageIcon::Information);
        return run;
    }
    // Without a target folder the outputs would land wherever the process happens to run.
    if (c.settings.m_strEBK22_D.trimmed().isEmpty()) {
        platform::showMessage(QStringLiteral("Kein Zielverzeichnis angegeben!"), QString(),
                              platform::MessageIcon::Information);
        return run;
    }
    if (!CheckConversionFolders(chosen, c.settings.m_strEBK22_D, c.settings.m_strEBK25_3))
        return run;
    run.started = true;
    const RunFolder folder(g_strTempFolder.isEmpty() ? workFolderOf(c) : g_strTempFolder);
    c.runFolder = &folder;
    for (int offset : PassOffsets(int(chosen.size()))) {
        const PassResult pass = RunPassAt(c, offset, documentRoad);
        ++run.passes;
        run.moduleFailed = run.moduleFailed || !pass.moduleSuccess;
        run.cancelled = run.cancelled || pass.cancelled;
        run.drawings.insert(run.drawings.end(), pass.drawings.begin(), pass.drawings.end());
        run.refused.append(pass.refused);
        if (afterPass)
            afterPass(pass);
        // The user's cancel ends the run, not only its pass.
        if (pass.cancelled)
            break;
    }
    c.runFolder = nullptr;
    return run;
}

void ShowDocumentResultMessage(const PassContext& c, const RunResult& result)
{
    if (c.batch || c.suppressMessages || result.cancelled || !result.started)
        return;
    if (!result.success()) {
        // One dialog for the whole run: each drawing not converted, with its reason.
        QStringList failed;
        for (const DrawingResult& d : result.drawings)
            if (!d.converted)
                failed.append(EscapeUnprintable(d.input) + (d.reason.isEmpty() ? QString() : QStringLiteral(": ") + d.reason));
        for (const QString& refused : result.refused)
            failed.append(EscapeUnprintable(refused));
        const QString text = result.drawings.empty() && result.refused.isEmpty()
                                 ? QString::fromUtf8("Keine DWG- bzw. DXF-Dateien gefunden!")
                                 : QString::fromUtf8("DWG-, DXF-Konvertierung mit Fehlern beendet.\n"
                                                     "Nicht konvertiert:\n") + failed.join(u'\n');
        platform::showMessage(text, QString(), platform::MessageIcon::Warning);
        return;
    }
    const QString& D = c.settings.m_strEBK22_D;
    const bool scripts = c.settings.m_nRDK27 >= 1 && c.settings.m_nRDK27 <= 3;
    const QString done = QString::fromUtf8("DWG-, DXF-Konvertierung wurde erfolgreich durchgeführt.\n");
    QString text;
    if (c.settings.m_bTGK26_1)
        text = scripts ? done + QStringLiteral("Konvertierte Dateien wurden im Verzeichnis:\n") + D + QStringLiteral("\nabgespeichert.")
                       : done + QStringLiteral("Konvertierte Dateien wurden abgespeichert im Verzeichnis ") + D + QStringLiteral("\nabgespeichert.");
    else
        text = done + QStringLiteral("Konvertierte Datei wurde im Verzeichnis:\n") + D + QStringLiteral("\nabgespeichert.");
    platform::showMessage(text, QString(), platform::MessageIcon::Information);
}

namespace {

// A file name on the one summary line: its line breaks written as "\n" and "\r".
QString onOneLine(QString name)
{
    name.replace(u'\n', QStringLiteral("\\n"));
    name.replace(u'\r', QStringLiteral("\\r"));
    return name;
}

// Why a chosen entry gave no drawing to convert.
QString whyNoDrawing(const QString& entry)
{
    const QFileInfo info(entry);
    if (info.isDir())
        return onOneLine(entry) + QStringLiteral(" holds no drawing (.dxf, .dwg)");
    if (!info.exists())
        return onOneLine(entry) + QStringLiteral(" does not exist");
    return onOneLine(entry) + QStringLiteral(" is no drawing (its name does not end in .dxf or .dwg)");
}

}  // namespace

void PrintBatchSummary(const PassContext& c, const RunResult& result)
{
    QStringList failed, cancelled;
    for (const DrawingResult& d : result.drawings)
        if (!d.converted)
            (d.notReached ? cancelled : failed).append(onOneLine(d.input));
    for (const QString& refused : result.refused)
        failed.append(onOneLine(refused));
    QString line;
    if (!result.started)
        line = QStringLiteral("Norvane: nothing converted");
    else
        line = QStringLiteral("Norvane: %1%2 of %3 drawings converted into %4")
                   // The cancel marker is the user's cancel alone: a failed drawing leaves none.
                   .arg(result.cancelled ? QStringLiteral("cancelled, ") : QString())
                   .arg(result.convertedCount())
                   .arg(result.drawings.size())
                   .arg(c.settings.m_strEBK22_D);
    if (!failed.isEmpty())
        line += QStringLiteral("; failed: ") + failed.join(QStringLiteral(", "));
    if (!cancelled.isEmpty())
        line += QStringLiteral("; cancelled before: ") + cancelled.join(QStringLiteral(", "));
    if (result.started && result.drawings.empty() && result.refused.isEmpty()) {
        QStringList reasons;
        for (const QString& entry : c.settings.m_arrLBK22_SSELECT)
            reasons.append(whyNoDrawing(entry));
        line += QStringLiteral("; nothing to convert: ") + reasons.join(QStringLiteral(", "));
    }
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

}  // namespace launcher
