#pragma once
// CAssistent1: the conversion wizard, the program's working window. It works on its own copy of
// the document's settings (wizard_copy.h): its picture buttons open the settings sheets, the file
// selection, the viewers and the prototype dialog, start conversion and analysis runs, and go
// through the document for configuration, loading and resetting. In batch mode its timers run
// the file selection and the conversion and end the program without a question.
#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

#include "app/wizard_copy.h"
#include "app/wizard_layout.h"
#include "settings/conversion_settings.h"
#include "launcher/start_module_call.h"
#include "settings/settings_reader.h"

class CMavrin01Doc;
class CMouseOverBitmapButton;
namespace Ui {
class CAssistent1;
}

class CAssistent1 : public QDialog {
    Q_OBJECT
public:
    // wizardFlag: the application's wizard flag (profile value "Assistent").
    explicit CAssistent1(int wizardFlag = 1, QWidget* parent = nullptr);
    ~CAssistent1() override;

    // OnInitDialog, then the modal loop.
    int exec() override;
    void OnInitDialog();

    // The values this wizard's copy consists of.
    WizardValues values();
    settings::SettingsTarget target();

    // Picture buttons and the other controls.
    void OnSelectFiles();
    void OnViewInput();
    void OnViewOutput();
    void OnViewerDialog();
    void OnPrototype();
    void OnSaveSettings();
    void OnConfiguration();
    void OnLoadSettings();
    void OnResetSettings();
    void OnExitProgram();
    void OnHelp();
    void OnVideo();
    void OnHelpKind(int kind);
    void OnChangeWizard();
    void OnStartConversion();
    void OnStartAnalysis();
    void OnSingleAnalysis();
    void OnDxf2Dwg();
    void OnProtocols();
    void OnTranslation();
    void OnStepHelp(int control);
    // The settings sheets.
    void OnPropertyTableSheet();
    void OnTextTableSheet();
    void OnFontTableSheet();
    void OnToolsSheet1();
    void OnToolsSheet2();
    void OnToolsSheet3();
    void OnToolsSheet4();
    void OnScriptsSheet();

    // The document's settings commands run on the wizard's copy: push, command, pull.
    void PushSettingsToDocument();
    void PullSettingsFromDocument();
    // The controls into the members (the dialog's data exchange).
    void UpdateData();

    // The wizard's timers (222, 444, 555), in milliseconds.
    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);
    bool TimerPending(int id) const;

    CMouseOverBitmapButton* pictureButton(int control) const;
    const WizardGrid& grid() const { return m_grid; }
    double scale() const { return m_dScale; }

    // Members.
    CMavrin01Doc* m_pDoc = nullptr;
    int m_nMode = kExpert;
    quint8 WizardHelpMode = 0;
    int m_nChangeWizard = 0;
    int m_nShowWizard = 1;
    SConversionSettings m_settings;
    QString SelectionLabel;
    QString AnalysisDrawing;
    QString AnalysisResultFolder;
    QString AnalysisResultText;
    QString AnalysisTimeText;
    float AnalysisRate = 0.0f;
    QString SaveName;
    QString SettingsName;
    AnalysisListArray AnalysisLists;
    QString m_strSavedFolder;

    // What the last conversion run of this wizard gave (the batch exit code follows it).
    bool m_bConversionRan = false;
    bool m_bConversionSucceeded = false;

    // The start module the wizard's runs call (the document's; a recording fake in tests).
    launcher::StartModuleFunction m_startModule;

    // The display scale for tests: when set (> 0) OnInitDialog takes it instead of the screen's.
    double m_dForcedScale = 0.0;

protected:
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createPictureButtons();
    void placePictureButtons();
    void paintBackground(QWidget* canvas);
    // The sheet openers' common first steps: false when the wizard mode does not allow the button.
    bool sheetAllowed(int control);
    void runDocumentCommand(int command);
    void onTimer(int id);

    std::unique_ptr<Ui::CAssistent1> ui_;
    std::map<int, CMouseOverBitmapButton*> m_buttons;
    std::map<int, int> m_timers;  // our id -> Qt's id
    QPixmap m_background;
    WizardGrid m_grid;
    double m_dScale = 1.0;
    int m_ptOriginX = 0;
    int m_ptOriginY = 0;
};

// The question and the messages of the wizard.
inline constexpr char kExitQuestion[] = "Möchten Sie das Programm Norvane 2020 beenden?";
inline constexpr char kRestartWizard[] = "Assistent muss neu gestarter werden.";
inline constexpr char kBitmapsFailed[] = "Failed to load bitmaps for buttons\n";
