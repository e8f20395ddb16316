// The exported run functions: each resets the job, fills it from its arguments and the stored
// settings, runs it in the job dialog and turns the failure flag into its result.
#include "exports/export_runner.h"
#include "exports/export_support.h"
#include "job/job.h"
#include "options/job_store_copy.h"
#include "options/library_option_file.h"
#include "options/library_options.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QFile>

#include <optional>

using namespace exports;

namespace {

// The job mode that runs the analysis driver when the analysis switch is on.
constexpr int kConvertOrAnalyseMode = 8008;
// Name of the text form in the work folder. ZelExtReadCTB deletes this file before the run and
// reads it afterwards, so both steps must use the same name.
const QString kCtbTextFile = QStringLiteral("ZelTempCTBfile.txt");

// Ordinals 2 and 3.
void fillConversionRun(ZelTheigaConversion& j, const QString& optionFile, const QString& input,
                       const QString& programFolder, const QString& workFolder,
                       const QString& outputFolder, int language, ZelSwitch a, ZelSwitch b,
                       ZelSwitch c, ZelSwitch d)
{
    // All run functions share one job object, so the reset comes before the first assignment;
    // otherwise settings of the previous run would mix with these.
    j.ResetSettings();
    setRunFolders(j, programFolder, workFolder);
    // The language goes into the store as well as the job; the other run functions set it in the
    // job alone.
    j.m_iLanguage = store().g_iLanguage = language;
    j.m_strInputFile = input;
    j.m_strOutputFolder = outputFolder;
    j.m_bAnalysisPrepare = on(a);
    // One switch drives both members: with b off the run converts, with b on it analyses the input
    // drawing.
    j.m_bAnalysis = j.m_bAnalyseInput = on(b);
    j.m_bPrototypeLists = on(c);
    // These functions have no audit argument, so the audit is fixed on. ZelNorvaneConversion then
    // copies it into m_bDWGrepair through runWithCallersAudit.
    j.m_bAudit = true;
    j.m_bCtbRead = j.m_bCtbWrite = false;
    j.m_bCtbWriteOption = false;
    j.m_bAnalysePrototype = false;
    j.m_strOptionFile = optionFile;
    j.m_bReadOptionFile = on(d);
    // Needs the work folder that setRunFolders completed above.
    setConvertedList(j);
}

// Ordinals 4 and 5.
int scriptRun(const QString& optionFile, const QString& programFolder, const QString& workFolder,
              const QString& outputFolder, ZelSwitch silent)
{
    // Sets no input drawing: a script job works from the list of converted drawings in the work
    // folder, whose path setConvertedList puts together. The folders must therefore be set before
    // that call.
    ZelTheigaConversion& j = job();
    j.ResetSettings();
    setRunFolders(j, programFolder, workFolder);
    j.m_strOutputFolder = outputFolder;
    j.m_strOptionFile = optionFile;
    j.m_bScriptJob = true;
    setConvertedList(j);
    j.m_bSilent = on(silent);
    RunExportJob(j);
    return succeeded(j);
}

// The start of the version conversions 7, 8, 14, 17 and 18.
ZelTheigaConversion& versionRun(const char* input, const char* output, int version,
                                const char* kind)
{
    // These functions take no folder arguments, so the folders come from the store and the setters
    // must have run before. The caller gets the shared job back, already reset, and adds its own
    // switches; resetting it again would lose what is filled in here.
    ZelTheigaConversion& j = job();
    j.ResetSettings();
    foldersFromStore(j);
    j.m_strInputFile = TextFromAnsi(input);
    j.m_strOutputFile = TextFromAnsi(output);
    j.m_iOutputVersion = version;
    j.m_strOutputKind = TextFromAnsi(kind);
    return j;
}

// A language other than 0 wins over the english switch: language 2 with english on gives 2. With
// language 0 the switch decides, so on gives 1 and off gives 3.
int languageOf(int language, ZelSwitch english)
{
    return language != 0 ? language : (on(english) ? 1 : 3);
}

// Ordinals 8 and 14 up to the switch i.
void fillVersionSwitches(ZelTheigaConversion& j, ZelSwitch english, int language, ZelSwitch audit,
                         ZelSwitch e, ZelSwitch f, ZelSwitch g, ZelSwitch h, ZelSwitch i)
{
    j.m_iLanguage = languageOf(language, english);
    j.m_bAudit = on(audit);
    // e to i are the arguments the header calls bindXrefs, explodeBlocks, splineToPoly,
    // explodeProxies and explodeRegions, in that order. All five are bytes of the same type, so
    // the compiler would not notice two of them swapped in a call.
    j.m_bBindExternalRefs = on(e);
    j.m_bExplodeBlocks = on(f);
    j.m_bSplineToPoly = on(g);
    j.m_bExplodeProxies = on(h);
    j.m_bExplodeRegions = on(i);
}

// The translation record from the store (with the three folders).
void translationFromStore(ZelTheigaConversion& j, const LibraryOptions& s)
{
    j.m_bTranslate = s.g_bTranslate;
    j.m_strTranslateFrom = s.g_strTranslateFrom;
    j.m_strTranslateTo = s.g_strTranslateTo;
    // Only the Path copies of the work and program folders are set here; the callers have already
    // set the Folder copies from the same stored values. For the protocol folder this is the place
    // where the separator is added, since foldersFromStore leaves that folder out.
    j.m_strProgramPath = folder(s.g_strProgramFolder);
    j.m_strWorkPath = folder(s.g_strWorkFolder);
    j.m_strProtocolFolder = folder(s.g_strProtocolFolder);
    j.m_bTranslateOpt1 = s.g_bTranslateOpt1;
    j.m_strTranslateText1 = s.g_strTranslateText1;
    j.m_bTranslateOpt2 = s.g_bTranslateOpt2;
    j.m_strTranslateText2 = s.g_strTranslateText2;
    j.m_bTranslateOpt3 = s.g_bTranslateOpt3;
    j.m_bTranslateOpt4 = s.g_bTranslateOpt4;
    j.m_bTranslateLayerFilter = s.g_bTranslateLayerFilter;
    j.m_strTranslateLayers = s.g_strTranslateLayers;
    j.m_bTranslateOpt5 = s.g_bTranslateOpt5;
    j.m_strTranslateText5 = s.g_strTranslateText5;
    j.m_bTranslateOpt6 = s.g_bTranslateOpt6;
    j.m_strTranslateText6 = s.g_strTranslateText6;
    j.m_bTranslateKind1 = s.g_bTranslateKind1;
    j.m_bTranslateKind2 = s.g_bTranslateKind2;
    j.m_bTranslateKind3 = s.g_bTranslateKind3;
    j.m_bTranslateKind4 = s.g_bTranslateKind4;
    j.m_bTranslateKind5 = s.g_bTranslateKind5;
    j.m_bTranslateArialUnicode = s.g_bTranslateArialUnicode;
    j.m_bTranslateKind7 = s.g_bTranslateKind7;
    j.m_strTranslateText7 = s.g_strTranslateText7;
    j.m_strTranslateText8 = s.g_strTranslateText8;
}

// Ordinals 12 and 13 up to their own switches.
ZelTheigaConversion& ctbRun(const char16_t* file, const char16_t* programFolder,
                            const char16_t* workFolder, int language)
{
    // Leaves the job without a read or write switch: each caller turns on exactly one of
    // m_bCtbRead and m_bCtbWrite after this returns. The analysis and script switches are turned
    // off and the option file is cleared, so the job is left with the plot-style task alone.
    ZelTheigaConversion& j = job();
    j.ResetSettings();
    setRunFolders(j, TextFromUnicode(programFolder), TextFromUnicode(workFolder));
    j.m_strInputFile = TextFromUnicode(file);
    j.m_iLanguage = language;
    j.m_bAnalysis = false;
    j.m_bScriptJob = false;
    j.m_strOptionFile.clear();
    setConvertedList(j);
    return j;
}

// The text form the CTB read job wrote, or nothing when it wrote none.
std::optional<QString> readCtbText(const QString& path)
{
    platform::TextFileReader reader;
    // A file that cannot be opened gives no value, while an empty file gives an empty text.
    // ZelExtReadCTB relies on this difference: only the first counts as a failure.
    if (!reader.open(path, platform::TextEncoding::Utf16LE))
        return std::nullopt;
    QString text, line;
    while (reader.readLine(line)) {
        text += line;
        // Every line gets a line feed, the last one included.
        text += u'\n';
    }
    return text;
}

}  // namespace

extern "C" {

int ZelAnalyseUnicode(const char16_t* drawing, const char16_t* programFolder,
                      const char16_t* workFolder, int language, int, ZelSwitch prepare,
                      ZelSwitch analyseInput, ZelSwitch analysePrototype)
try {
    // Fills the job directly instead of through fillConversionRun, because an analysis has no
    // output folder and no option file. The folders still go into the store through setRunFolders.
    ZelTheigaConversion& j = job();
    j.ResetSettings();
    setRunFolders(j, TextFromUnicode(programFolder), TextFromUnicode(workFolder));
    j.m_strInputFile = TextFromUnicode(drawing);
    j.m_iLanguage = language;
    j.m_bAnalysisPrepare = on(prepare);
    j.m_bAnalyseInput = on(analyseInput);
    j.m_bAnalysePrototype = on(analysePrototype);
    // On whatever the three switches say; they only choose which parts of the analysis are wanted.
    j.m_bAnalysis = true;
    j.m_bCtbRead = j.m_bCtbWrite = false;
    // Cleared together with the read switch below, so the job has neither an option file path nor
    // the order to read one.
    j.m_strOptionFile.clear();
    j.m_bReadOptionFile = false;
    // The job mode in which the analysis switch runs the analysis driver: an analysis that is
    // asked for is done (or fails), never skipped and reported as done.
    j.JobMode = kConvertOrAnalyseMode;
    setConvertedList(j);
    RunExportJob(j);
    return succeeded(j);
} catch (...) {
    return failedRun(0);
}

int ZelNorvaneConversion(const char* optionFile, const char* inputDrawing,
                         const char* programFolder, const char* workFolder,
                         const char* outputFolder, int language, int, ZelSwitch a, ZelSwitch b,
                         ZelSwitch c, ZelSwitch d)
try {
    ZelTheigaConversion& j = job();
    fillConversionRun(j, TextFromAnsi(optionFile), TextFromAnsi(inputDrawing),
                      TextFromAnsi(programFolder), TextFromAnsi(workFolder),
                      TextFromAnsi(outputFolder), language, a, b, c, d);
    // m_bAudit is true at this point, so m_bDWGrepair becomes true as well and job modes 0 and 30
    // keep the audit on.
    return runWithCallersAudit(j);
} catch (...) {
    return failedRun(0);
}

int ZelNorvaneConversionUnicode(const char16_t* optionFile, const char16_t* inputDrawing,
                                const char16_t* programFolder, const char16_t* workFolder,
                                const char16_t* outputFolder, int language, int, ZelSwitch a,
                                ZelSwitch b, ZelSwitch c, ZelSwitch d, ZelSwitch)
try {
    ZelTheigaConversion& j = job();
    fillConversionRun(j, TextFromUnicode(optionFile), TextFromUnicode(inputDrawing),
                      TextFromUnicode(programFolder), TextFromUnicode(workFolder),
                      TextFromUnicode(outputFolder), language, a, b, c, d);
    // Set after fillConversionRun, whose reset would otherwise come later than this value. The
    // ANSI form sets no job mode and runs with the one the reset leaves.
    j.JobMode = kConvertOrAnalyseMode;
    // Runs without runWithCallersAudit: the mode set above is neither 0 nor 30, the two modes that
    // copy m_bDWGrepair into the audit switch.
    RunExportJob(j);
    return j.m_bFailed ? 1 : 0;  // this function reports the failure flag itself
} catch (...) {
    // For this function 1 means failure, so the catch branch passes 1 where the other run
    // functions pass 0.
    return failedRun(1);
}

int ZelNorvaneMakeAcadScripts(const char* optionFile, const char*, const char* programFolder,
                              const char* workFolder, const char* outputFolder, int,
                              ZelSwitch silent)
try {
    // Both script forms differ only in how they decode their texts; the second text argument is
    // ignored.
    return scriptRun(TextFromAnsi(optionFile), TextFromAnsi(programFolder),
                     TextFromAnsi(workFolder), TextFromAnsi(outputFolder), silent);
} catch (...) {
    return failedRun(0);
}

int ZelNorvaneMakeAcadScriptsUnicode(const char16_t* optionFile, const char16_t*,
                                     const char16_t* programFolder, const char16_t* workFolder,
                                     const char16_t* outputFolder, int, ZelSwitch silent)
try {
    return scriptRun(TextFromUnicode(optionFile), TextFromUnicode(programFolder),
                     TextFromUnicode(workFolder), TextFromUnicode(outputFolder), silent);
} catch (...) {
    return failedRun(0);
}

int ZelConvertDwgToVersionUnicode2019(const char16_t* inputDrawing,
                                      const char16_t* outputDrawing, int version,
                                      const char16_t* kind, int language, ZelSwitch audit,
                                      const char16_t*, ZelSwitch qrCode,
                                      const char16_t* qrCodeFile, const char16_t* workFolder,
                                      const char16_t* programFolder, ZelSwitch,
                                      const char16_t* watermark)
try {
    // Works in a fixed order: folders into the store, option file from the work folder into the
    // store, store into the job, arguments over that, then the run. The option file can only be
    // found once the work folder is settled, and the job may only be filled once the file has been
    // read.
    ZelTheigaConversion& j = job();
    LibraryOptions& s = store();
    j.ResetSettings();

    // The folders: a folder argument replaces the stored one; an empty argument keeps it. Both
    // end with the separator, as every name appended to them expects.
    const QString work = TextFromUnicode(workFolder).trimmed();
    const QString program = TextFromUnicode(programFolder).trimmed();
    if (!work.isEmpty())
        s.g_strWorkFolder = work;
    if (!program.isEmpty())
        s.g_strProgramFolder = program;
    // Completes the kept folders as well as the replaced ones, because a setter may have stored
    // them without a separator. The option file path on the next lines is built from this
    // completed work folder.
    s.g_strWorkFolder = folder(s.g_strWorkFolder);
    s.g_strProgramFolder = folder(s.g_strProgramFolder);

    const QString optionFile = VersionOptionFilePath(s.g_strWorkFolder);
    VersionOptionFileReport report;
    // Reads into the store, not into the job, so all copying into the job has to follow. The
    // report collects required keys the file lacks, which are checked before the run.
    const bool optionFileRead = ReadVersionOptionFile(optionFile, s, &report);

    j.m_strWorkFolder = j.m_strWorkPath = s.g_strWorkFolder;
    j.m_strProgramFolder = j.m_strProgramPath = s.g_strProgramFolder;
    j.m_strProtocolFolder = s.g_strProtocolFolder;
    j.m_iLanguage = language;

    // Comes before the arguments are assigned, so that the caller's drawing, version, kind and
    // audit stand last. A watermark argument replaces the text only when it is not empty.
    CopyStoredFileOptions(s, j);  // the job mode among them
    const QString watermarkText = TextFromUnicode(watermark);
    if (!watermarkText.isEmpty())
        j.m_str11_Watermark = watermarkText;

    j.m_strInputFile = TextFromUnicode(inputDrawing);
    j.m_strOutputFile = TextFromUnicode(outputDrawing);
    j.m_iOutputVersion = version;
    j.m_strOutputKind = TextFromUnicode(kind);
    // Unlike the other version conversions, this one does not make m_bDWGrepair follow the
    // argument. In job modes 0 and 30, which copy that switch into the audit switch, the stored
    // options therefore decide.
    j.m_bAudit = on(audit);
    // The job dialog empties the store when it starts, so every stored value the run needs must be
    // in the job before RunExportJob. A setting added to the store but not copied in this function
    // would be lost to the run.
    j.m_bSplineToPoly = s.g_bSplineToPoly;
    j.m_bEllipseToPoly = s.g_bEllipseToPoly;
    j.m_bExplodeMTexts = s.g_bExplodeMTexts;
    j.m_bExplodeLongMTextsOnly = s.g_bExplodeLongMTextsOnly;
    j.m_bExplodeAllBlockRefs = s.g_bExplodeAllBlockRefs;
    j.m_bConvertSwitch10 = s.g_bConvertSwitch10;
    j.m_bBindExternalRefs = s.g_bBindExternalRefs;
    j.m_bExplodeBlocks = s.g_bExplodeBlocks;
    j.m_bExplodeGroups = s.g_bExplodeGroups;
    j.m_bExplodeProxies = s.g_bExplodeProxies;
    j.m_bExplodeRegions = s.g_bExplodeRegions;
    j.m_bRGBToIndex = s.g_bRGBToIndex;
    // Also sets the protocol folder again, this time with its trailing separator, in place of the
    // plain copy made above.
    translationFromStore(j, s);
    j.m_bQRCode = on(qrCode);
    j.m_strQRCodeFile = TextFromUnicode(qrCodeFile);
    // Cleared before the key check below, which may set it and skip the run. The result at the end
    // is read from this flag in either case.
    j.m_bFailed = false;
    j.m_iZoll = s.g_iZoll;
    j.m_iLanguage = s.g_iLanguage;  // the file's language takes the argument's place

    j.m_arrPdfColorOld = s.g_PDF_ColorChangeOld;
    j.m_arrPdfColorNew = s.g_PDF_ColorChangeNew;
    // The loop appends, so the list must start empty. The job holds whole numbers: 25.9 becomes 25
    // and 0.7 becomes 0.
    j.m_arrPdfLineweight.clear();
    for (double lineweight : std::as_const(s.g_PDF_LineweightChangeNew))
        j.m_arrPdfLineweight.append(static_cast<int>(lineweight));  // truncated towards zero
    // Stays on unless both SecCoor switches are on: with g_b10_SecCoor on and g_b10_SecCoor_Lines
    // off it is kept, with both on it is dropped.
    j.m_bLineWeight0 = s.g_bLineWeight0 && !(s.g_b10_SecCoor && s.g_b10_SecCoor_Lines);
    // The driver resets the option members first: it switches these steps on after that.
    j.m_bFormat30Steps = s.g_iOutputFormat == 30;
    j.m_iPRCExport = s.g_iPRCExport;

    // Missing keys count only when a file was read. Without an option file the run goes ahead on
    // the settings already in the store.
    if (optionFileRead && !report.missingRequiredKeys.isEmpty()) {
        // Without its job mode the job would run nothing and pass for a success.
        j.m_bFailed = true;
        j.ShowJobMessage(j.FixedText(u"Der Bibliotheks-Optionsdatei %1 fehlen die Schlüssel %2.",
                                     u"The library option file %1 lacks the keys %2.")
                             .arg(optionFile, report.missingRequiredKeys.join(u", ")));
    } else {
        RunExportJob(j);
    }
    // The file carries passwords: it lives no longer than the run that read it.
    if (optionFileRead)
        DeleteVersionOptionFile(optionFile);
    return succeeded(j);
} catch (...) {
    return failedRun(0);
}

int ZelConvertDwgToVersionX(const char* inputDrawing, const char* outputDrawing, int version,
                            const char* kind, ZelSwitch english, int, ZelSwitch audit,
                            ZelSwitch e, ZelSwitch f, ZelSwitch g)
try {
    ZelTheigaConversion& j = versionRun(inputDrawing, outputDrawing, version, kind);
    // The int argument of this older signature is ignored, so only the english switch chooses the
    // language: 1 when on, 3 when off.
    j.m_iLanguage = on(english) ? 1 : 3;
    j.m_bAudit = on(audit);
    j.m_bBindExternalRefs = on(e);
    j.m_bExplodeBlocks = on(f);
    j.m_bSplineToPoly = on(g);
    // The signature has no arguments for these two steps, so they are switched off explicitly.
    j.m_bExplodeProxies = j.m_bExplodeRegions = false;
    j.m_strConvertedList.clear();
    return runWithCallersAudit(j);
} catch (...) {
    return failedRun(0);
}

int ZelConvertDwgToVersionXXX(const char* inputDrawing, const char* outputDrawing, int version,
                              const char* kind, ZelSwitch english, int language,
                              ZelSwitch audit, ZelSwitch e, ZelSwitch f, ZelSwitch g,
                              ZelSwitch h, ZelSwitch i, ZelSwitch polyToLine,
                              ZelSwitch lineToPoly, double polyToLineValue,
                              ZelSwitch usePolylineOptions)
try {
    ZelTheigaConversion& j = versionRun(inputDrawing, outputDrawing, version, kind);
    fillVersionSwitches(j, english, language, audit, e, f, g, h, i);
    // The three polyline arguments count only with this switch on. When it is off they are
    // ignored, even if polyToLineValue holds a number, and the job keeps what the reset left.
    if (on(usePolylineOptions)) {
        j.m_bPolylineOptions = true;
        j.m_b05_PolyToLine = on(polyToLine);
        j.m_b05_LineToPoly = on(lineToPoly);
        j.m_d05_PolyToLine = polyToLineValue;
    }
    return runWithCallersAudit(j);
} catch (...) {
    return failedRun(0);
}

int ZelExtDWGAudit(void)
try {
    ZelTheigaConversion& j = job();
    // The job is reset although nothing runs, so the failure flag set below describes this call
    // and not an earlier run.
    j.ResetSettings();
    foldersFromStore(j);
    // An audit needs a drawing, and this function is given none: running the job would only
    // fail to open an empty path.
    j.m_bFailed = true;
    j.ShowJobMessage(j.FixedText(u"Keine Zeichnung zum Prüfen angegeben.",
                                 u"No drawing was given to audit."));
    return 0;
} catch (...) {
    return failedRun(0);
}

int ZelExtReadCTB(const char16_t* plotStyleFile, const char16_t* programFolder,
                  const char16_t* workFolder, char16_t* ctbText, int ctbTextCapacity,
                  int language)
try {
    // A capacity of 0 or less becomes 0, with which CopyToCallerBuffer writes nothing. Casting a
    // negative int straight to size_t would turn it into a huge buffer size.
    const std::size_t capacity = ctbTextCapacity > 0 ? static_cast<std::size_t>(ctbTextCapacity) : 0;
    // Empties the caller's buffer before anything can fail, so each failure return leaves an empty
    // text there instead of old contents.
    CopyToCallerBuffer(QString(), ctbText, capacity);
    ZelTheigaConversion& j = ctbRun(plotStyleFile, programFolder, workFolder, language);
    j.m_bCtbRead = true;
    // The text handed back is the one this run writes: an older file must not pass for it.
    const QString textFile = j.m_strWorkFolder + kCtbTextFile;
    // With an empty work folder the path would be the bare file name, looked up in the current
    // directory. The file is then neither deleted here nor read below, and the call ends as a
    // failure.
    if (!j.m_strWorkFolder.isEmpty())
        QFile::remove(textFile);
    RunExportJob(j);
    // A failed job returns before the text is read, so text it may have written in part is not
    // handed back.
    if (j.m_bFailed)
        return 0;
    const std::optional<QString> text =
        j.m_strWorkFolder.isEmpty() ? std::nullopt : readCtbText(textFile);
    // The job can end without its failure flag and still have written no text. That is turned into
    // a failure here, with a message naming the plot-style file.
    if (!text) {
        j.m_bFailed = true;
        j.ShowJobMessage(j.FixedText(u"Die CTB-Datei wurde nicht gelesen: ",
                                     u"The CTB file was not read: ") + j.m_strInputFile);
        return 0;
    }
    // With a capacity of 10, at most 9 units of text and the terminator are written. The returned
    // count is not used, so a text that was cut still gives 1.
    CopyToCallerBuffer(*text, ctbText, capacity);
    return 1;
} catch (...) {
    return failedRun(0);
}

int ZelExtWriteCTB(const char16_t* plotStyleFile, const char16_t* programFolder,
                   const char16_t* workFolder, const char16_t* ctbText, int language,
                   ZelSwitch ctbOption)
try {
    ZelTheigaConversion& j = ctbRun(plotStyleFile, programFolder, workFolder, language);
    // Set after ctbRun, which resets the job. The new contents come from the text argument, so
    // unlike the read function no text file is prepared in the work folder here.
    j.m_bCtbWrite = true;
    j.m_strCtbText = TextFromUnicode(ctbText);
    j.m_bCtbWriteOption = on(ctbOption);
    RunExportJob(j);
    return succeeded(j);
} catch (...) {
    return failedRun(0);
}

int ZelFinalTheigaFunctions(const char* inputDrawing, const char* outputDrawing, int version,
                            const char* kind, ZelSwitch english, int language, ZelSwitch audit,
                            ZelSwitch e, ZelSwitch f, ZelSwitch g, ZelSwitch h, ZelSwitch i,
                            ZelSwitch, ZelSwitch watermark, const char* watermarkText,
                            ZelSwitch hatchesToBack, ZelSwitch registerApp)
try {
    ZelTheigaConversion& j = versionRun(inputDrawing, outputDrawing, version, kind);
    fillVersionSwitches(j, english, language, audit, e, f, g, h, i);
    // With the switch off, watermarkText is ignored and the whole group stays as the reset left
    // it. With it on, the layer, colour, circle and secure-mark members get fixed values, as the
    // signature offers only the text; a null text gives an empty watermark text.
    if (on(watermark)) {
        j.m_b11_Watermark = true;
        j.m_str11_Watermark = TextFromAnsi(watermarkText);
        j.m_str11_Layer.clear();
        j.m_i11_Watermark = 4;
        j.m_b11_Color = j.m_b11_Circle = false;
        j.m_b11_SecureMark = true;
    }
    j.m_bHatchesToBack = on(hatchesToBack);
    j.m_bRegisterApp = on(registerApp);
    // Runs last, after fillVersionSwitches has put the caller's audit choice into m_bAudit.
    return runWithCallersAudit(j);
} catch (...) {
    return failedRun(0);
}

int ZelTheigaExplodeBlocks(const char* inputDrawing, const char* outputDrawing, int version,
                           const char* kind, int language)
try {
    ZelTheigaConversion& j = versionRun(inputDrawing, outputDrawing, version, kind);
    j.m_iLanguage = language;
    // The three steps are fixed on; apart from the folders nothing is taken from the store.
    // m_bAudit keeps its value from the reset, and runWithCallersAudit copies that value.
    j.m_bExplodeBlocks = j.m_bSplineToPoly = j.m_bEllipseToPoly = true;
    return runWithCallersAudit(j);
} catch (...) {
    return failedRun(0);
}

int ZelTheigaGoConvertEntities(const char* inputDrawing, const char* outputDrawing, int version,
                               const char* kind, int language)
try {
    ZelTheigaConversion& j = versionRun(inputDrawing, outputDrawing, version, kind);
    // The settings come from the entity and translation setters. They are copied before the run,
    // because the dialog empties the store at its start; a second call without new setter calls
    // would find it empty.
    const LibraryOptions& s = store();
    j.m_iLanguage = language;
    // No audit argument here: the stored switch takes its place and is passed on by
    // runWithCallersAudit at the end.
    j.m_bAudit = s.g_b01_AuditFile;
    j.m_bReplaceFont = s.g_bReplaceFont;
    j.m_strReplaceFont = s.g_strReplaceFont;
    // Fixed off even when the store asks for it; ZelConvertDwgToVersionUnicode2019 is the function
    // that takes the stored value. The separate switch for all block references, copied below,
    // still follows the store.
    j.m_bExplodeBlocks = false;
    j.m_bSplineToPoly = s.g_bSplineToPoly;
    j.m_bEllipseToPoly = s.g_bEllipseToPoly;
    j.m_bExplodeMTexts = s.g_bExplodeMTexts;
    j.m_bExplodeLongMTextsOnly = s.g_bExplodeLongMTextsOnly;
    j.m_bExplodeAllBlockRefs = s.g_bExplodeAllBlockRefs;
    j.m_bConvertSwitch10 = s.g_bConvertSwitch10;
    j.m_bExplodeGroups = s.g_bExplodeGroups;
    translationFromStore(j, s);
    return runWithCallersAudit(j);
} catch (...) {
    return failedRun(0);
}

}  // extern "C"
