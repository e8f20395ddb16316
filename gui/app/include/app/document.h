#pragma once
// CMavrin01Doc: the GUI program's one document. It owns the settings record and the state beside
// it, gives every setting its built-in default, keeps the configuration file, clears left-over
// work files when a new document starts and routes the menu commands.
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

#include "launcher/analysis_lists.h"
#include "app/settings_sheets.h"
#include "settings/conversion_settings.h"
#include "launcher/start_module_call.h"
#include "settings/settings_reader.h"

class QWidget;

// How a run of the conversion wizard ended.
struct WizardOutcome {
    int result = 0;  // QDialog::Accepted when it closed with OK
    bool conversionRan = false;
    bool conversionSucceeded = false;
};

class CMavrin01Doc : public QObject {
    Q_OBJECT
public:
    // Construction steps: defaults, "alles", the configuration file, "default.opt" (or
    // "start.def"). A missing program folder is reported and ends the program with exit code 1.
    CMavrin01Doc();
    ~CMavrin01Doc() override = default;

    // Title "Tolbrek", the temp-folder setting, the clean-up of left-over work files.
    bool OnNewDocument();

    void ResetManipulations();
    void ResetTools();
    void ResetScripts();
    void ResetLists();
    void ResetRemainingSettings();

    // The settings files through the settings store, on this document's record.
    int ReadSettingsFile(const QString& path, bool report);
    void WriteSettingsFromTemplate(const QString& templatePath, const QString& outputPath);
    void WriteOptionFile(const QString& path);
    // Loads a settings file given on the command line (slot C): the four resets, then the name
    // cut at its last dot followed by ".opt"; false when it was not read.
    bool LoadOptionFile(const QString& path);

    // The settings commands: load 32805, save 32860, reset 32861, save as defaults 32862, start
    // and script defaults 32846 / 32849, deactivate 32818 / 32852 / 32847, active settings
    // 32817 / 32851 / 32859 (kind 1 to 3).
    void OnLoadSettings();
    void OnSaveSettings();
    void OnResetSettings();
    void OnSaveAsDefaults();
    void OnReadDefaults(bool scripts);
    void OnDeactivate(int command);
    void OpenActiveElements(int kind);
    // ResetManipulations, ResetTools, ResetScripts and ResetLists, in this order.
    void ResetAllGroups();

    // The launcher's dialogs on the document: the file selection 32797, the prototype dialog
    // 32856 and the protocol list 32826 (the viewer commands 32880, 32858 and 32882 go to the
    // viewer starter directly).
    void OnSelectFiles();
    void OnPrototype();
    void OnProtocols();
    // The program-wide option dialogs: translation settings 32900, raster-to-vector options 32799.
    void OnTranslationSettings();
    void OnRasterToVector();
    // 32863 and after each document pass: the CAD program runs the pass's scripts.
    void OnRunScriptsInCad();

    // Makes one drawing (or folder) the whole selection (command-line slot A).
    void SetBatchInput(const QString& path);
    void SetTargetFolder(const QString& folder);

    // The settings sheets (32886, 32887, 32885 tables at page 0, 1, 2; 32793, 32782, 32788,
    // 32850 tools 1 to 4; 32836 scripts) and the configuration sheet (32813).
    void OnSettingsSheet(SettingsSheet sheet, int startPage = 0);
    void OnConfigurationSheet();
    // 32815 and 32816: the single-drawing and the comparison analysis dialogs.
    void OnSingleAnalysis();
    void OnCompareAnalysis();

    // Commands 32853 to 32855: the conversion wizard at level 1 to 3 on a copy of the document's
    // values, taken back when it closes with OK.
    WizardOutcome RunWizard(int level, QWidget* parent = nullptr);

    // Runs the document's command; false when the command is not one of the document's.
    bool OnCommand(int command);

    // The document's conversion run (command 32824): true when every drawing was converted.
    bool OnStartConversion();
    // The document's analysis start (command 32878).
    void OnStartAnalysis();
    // Takes the results of an input analysis into the document's lists when the marker of new
    // analysis data is in the temp folder (and deletes the marker).
    void LoadNewAnalysisLists();

    settings::SettingsTarget target();

    // Members.
    QString SavedFolder;
    bool AnalysisRan = false;
    SConversionSettings m_settings;
    AnalysisListSet AnalysisLists;
    QString SelectionLabel;
    QString AnalysisDrawing;
    QString AnalysisResultFolder;
    QString AnalysisResultText;
    QString AnalysisTimeText;
    float AnalysisRate = 0.0f;
    quint8 WizardHelpMode = 0;
    QString SaveName;
    QString SettingsName;
    QString Title;
    // The application's wizard flag (profile value "Assistent"), when an application runs.
    int* AppWizardFlag = nullptr;

    // The start module the document's runs call (a recording fake in tests).
    launcher::StartModuleFunction m_startModule;

signals:
    // The views redraw (the document's "update all views").
    void viewsChanged();

private:
    void applyDefaults(int group, bool construction);
};

// The path without everything from its last "." on (a path without a dot stays whole).
QString CutAtLastDot(const QString& path);

// The display form of a path: whole up to 50 characters, else the drive, "\...", and its last
// 40 characters.
QString SelectionLabelOf(const QString& path);

// Sets one key of the record to its empty value (switch off, radio group none, text empty, list
// empty) or to a value text; false when the key is unknown.
bool ClearSettingsKey(SConversionSettings& record, const QString& key);
bool SetSettingsKey(SConversionSettings& record, const QString& key, const QString& value);
