#pragma once
// The conversion pass: for every slice of 1000 chosen entries the work files of one pass (the
// configuration file, start.xwi and script.xwi, the two file lists, the temporary option file
// and the map file), the call of the start module, and after the last pass the cancel test and
// the result message.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "settings/conversion_settings.h"
#include "settings/program_options.h"
#include "settings/settings_reader.h"
#include "launcher/run_folder.h"
#include "launcher/start_module_call.h"

namespace launcher {

// Entries of the chosen list that one pass converts.
inline constexpr int kPassSize = 1000;

inline constexpr char16_t kTranslationCounterName[] = u"ZelTempTranslationCount.tmp";
inline constexpr char16_t kSimplifierOutputName[] = u"dwgsimplifirerout.map";
inline constexpr char16_t kSimplifierTextName[] = u"dwgsimplifirer.txt";

// What a run works on: the settings of its entry point and the program-wide values.
struct PassContext {
    SConversionSettings& settings;
    settings::ProgramOptions& options;
    settings::SettingsOwner owner = settings::SettingsOwner::Document;
    QString programFolder;  // held without a trailing separator
    bool batch = false;
    bool suppressMessages = false;
    StartModuleFunction module = CallStartModule;
    // The folder of the run (set by RunConversionPasses); without one a pass works in the temp
    // folder itself.
    const RunFolder* runFolder = nullptr;
};

struct DrawingResult {
    QString input;
    QString output;
    bool converted = false;
    bool notReached = false;  // not converted because the run was cancelled before it
    QString reason;           // why it was not converted, in German (empty when unknown)
};

struct PassResult {
    bool called = false;        // the map was written and the module called
    bool moduleSuccess = true;  // what the module said (true when it was not called)
    bool cancelled = false;     // the run's cancel marker says "cancel" after the call
    std::vector<DrawingResult> drawings;  // the final inputs of this pass
    QStringList refused;        // inputs whose names no work file can carry
};

struct RunResult {
    bool started = false;    // the checks passed
    bool cancelled = false;  // the cancel marker says "cancel"
    int passes = 0;
    bool moduleFailed = false;
    std::vector<DrawingResult> drawings;
    QStringList refused;
    int convertedCount() const;
    // Started, not cancelled, something to convert, and every drawing converted.
    bool success() const;
};

// The output-name prefix of the protection ("[LO-DCFVYU-SXXG]" when "[RV-SECURE-WARNUNG]" is
// on); a text that is not a plain name gives none.
QString OutputNamePrefix(const settings::ProgramOptions& options);

// The offsets of the passes for a chosen list of count entries: 0, 1000, ... below count.
std::vector<int> PassOffsets(int count);

// One pass at offset: the work files, then RunConversion. documentRoad: the document's forms
// (AUFLAY.TMP is left).
PassResult RunPassAt(PassContext& context, int offset, bool documentRoad);

// One pass on the file list listPath with temp folder T and option file P.
PassResult RunConversion(PassContext& context, const QString& listPath, const QString& tempFolder,
                         const QString& optionPath);

// A whole run: the checks, then the passes in a folder of the run's own; afterPass runs after
// each pass. A cancelled pass ends the run (the result says so). The message is left to the
// caller (ShowDocumentResultMessage) so that the document can apply its result-file switches in
// between.
RunResult RunConversionPasses(PassContext& context, bool documentRoad,
                              const std::function<void(const PassResult&)>& afterPass = {});

// The document road's result message (none in batch mode, with suppressed messages or after a
// cancel; none either when a drawing failed: a failure is never reported as success).
void ShowDocumentResultMessage(const PassContext& context, const RunResult& result);

// In batch mode: one summary line on standard error for the run.
void PrintBatchSummary(const PassContext& context, const RunResult& result);

}  // namespace launcher
