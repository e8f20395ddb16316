#pragma once
// The program-wide start-up values of the GUI program: set once at start-up (and by the start-up
// configuration reader), read by the document, the launcher and the dialogs.
#include <QString>

struct StartupValues {
    bool batch = false;             // slot A was given on the command line
    bool suppressMessages = false;  // "[IDC_TGK25_3]" of the configuration file
    int viewerChoice = 1;           // 1 to 3: "[IDC_RDK25_1]" to "[IDC_RDK25_3]"
    QString acadViewerProgram;      // "[IDC_EBK25_4]"
    QString gradexViewerProgram;    // "[IDC_EBK25_5]"
    QString userTableFolder;        // "[IDC_EBK25_1]"
    QString fileSelectionFolder;    // "[IDC_EBK25_2]"
    QString cadProgramFolder;       // "[IDC_EBK27_1]"
    bool flagD = false;             // command-line flags, applied after a document conversion
    bool flagR = false;
};

StartupValues& startupValues();

// Reads the start-up keys of norvane-2019.cfg in the user's temp folder into startupValues().
// True when the file sets "[IDC_TGK25_1]" to 1 (the main window starts minimised in batch mode);
// a missing file changes nothing.
bool ReadStartupConfig();
