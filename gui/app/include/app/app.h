#pragma once
// CMavrin01App: the GUI program's start-up (profile, folders, program-wide tables, command line,
// start-up configuration, document, main frame and view, command-line files) and its end.
#include <QObject>
#include <QStringList>
#include <QTranslator>

#include <memory>

#include "app/command_line.h"
#include "helpers/recent_files.h"
#include "launcher/prototype_results.h"

class CMavrin01Doc;
class CMainFrame;

class CMavrin01App : public QObject {
    Q_OBJECT
public:
    CMavrin01App();
    ~CMavrin01App() override;

    // Start-up in its fixed order; arguments without the program name. Posts the command that
    // opens the wizard (in batch mode: that runs the conversion and ends the program). False
    // when the program is to end at once with batchExitCode() (a command line it cannot use).
    bool InitInstance(const QStringList& arguments);

    // The exit code of a command line that cannot be used: a switch without its value, a batch
    // run without an option file.
    static constexpr int kUsageExitCode = 2;

    // Menu command 32893: asks before ending the program.
    void OnAppExit();
    // Command 32855 and its siblings: the conversion wizard. In batch mode the conversion runs
    // directly on the document and the program ends with its result.
    void OnOpenWizard(int level);

    CMavrin01Doc* document() const { return document_.get(); }
    CMainFrame* mainFrame() const { return frame_.get(); }

    int m_iWizardFlag = 1;
    bool m_bFlagD = false;
    bool m_bFlagR = false;
    // The recently used files of the profile (four).
    RecentFileList m_RecentFiles{4};
    // The prototype drawing's analysis results (the program's one set).
    launcher::PrototypeLists& m_protoLists = launcher::prototypeLists();

    // The exit code of a batch run (0 every drawing converted).
    int batchExitCode() const { return batchExitCode_; }
    // True once a batch run has ended (its exit code is then set).
    bool batchFinished() const { return batchFinished_; }

private:
    // False after the error and the usage line on standard error.
    bool CommandLineUsable();
    // The -B folder of a batch run: created when it is missing. False after a message naming
    // it when it cannot be created or lies in a folder of installed programs.
    bool ProvideBatchTargetFolder(const QString& folder);

    std::unique_ptr<QTranslator> qtTranslation_;  // Qt's own German texts
    std::unique_ptr<CMavrin01Doc> document_;
    std::unique_ptr<CMainFrame> frame_;
    TessarCommandLineInfo commandLine_;
    int batchExitCode_ = 0;
    bool batchFinished_ = false;
    bool batchRefused_ = false;  // the option file or the target folder of a batch run is unusable
};

// The profile section and value of the wizard flag.
inline constexpr char kProfileSection[] = "Norvane 2020";
inline constexpr char kWizardFlagEntry[] = "Assistent";
