#pragma once
// CPrototyp: the prototype dialog (dialog 183 "Prototypdatei "). The user chooses the prototype
// drawing (a supplied one by its name, or a file from disk) and what the conversion takes over
// from it; OK ("OK und Start Analyse") first analyses the prototype through the start module
// and fills the program's prototype lists, then closes.
#include <QDialog>
#include <QString>

#include <memory>

#include "launcher/prototype_analysis.h"

struct SConversionSettings;

namespace Ui {
class CPrototyp;
}

class CPrototyp : public QDialog {
    Q_OBJECT
public:
    explicit CPrototyp(QWidget* parent = nullptr);
    ~CPrototyp() override;

    // Take-over bits 0..9: header variables, add/replace layers, add/replace linetypes,
    // add/replace text styles, add blocks, remove old definitions, take over blocks.
    enum TakeOverBit : quint16 {
        kHeader = 1 << 0, kAddLayers = 1 << 1, kReplaceLayers = 1 << 2, kAddLinetypes = 1 << 3,
        kReplaceLinetypes = 1 << 4, kAddStyles = 1 << 5, kReplaceStyles = 1 << 6, kAddBlocks = 1 << 7,
        kRemoveOld = 1 << 8, kTakeOverBlocks = 1 << 9,
    };

    QString m_strPrototype;       // a supplied name or a path; after reading the controls a path
    quint16 m_wTakeOver = 0;
    quint8 m_nExample = 1;        // 1 or 2: the example program of the hidden example button
    launcher::PrototypeChoices m_choices;
    // The start module the analysis calls (a recording stand-in in tests).
    launcher::StartModuleFunction m_module = launcher::CallStartModule;

    // The opener's copy in and out: prototype "[IDC_EBK21_DXFNAME]", the ten switches
    // "[IDC_TGK21_11]" .. "[IDC_TGK21_61]" and the example kind "[IDC_RDK26_21]"/"[IDC_RDK26_22]".
    void CopyFromSettings(const SConversionSettings& s);
    void CopyToSettings(SConversionSettings& s) const;

    // Controls to members (toMembers) or members to controls.
    void DoDataExchange(bool toMembers);
    // The supplied prototypes into the list.
    void LoadPrototypeList();
    // Chooses a file as the prototype (what the file button does after its dialog).
    void ChoosePrototypeFile(const QString& path);
    // A name chosen from the list: the seven usual switches go on.
    void OnSelectionChange();
    // The analysis of the prototype; the program's prototype lists get its results.
    void RunPrototypeAnalysis();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void OnChooseFile();
    void OnOK();
    void OnExample();
    void showBits();

    std::unique_ptr<Ui::CPrototyp> ui_;
    bool initialised_ = false;
};
