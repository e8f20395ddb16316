#pragma once
// The values the document and the conversion wizard hand each other: the settings record and
// the members beside it. The wizard works on a copy; the copy sets below say what travels in
// which direction (into the wizard, back on OK, push before and pull after a document command).
#include <QString>
#include <QStringList>

#include <array>

#include "app/document.h"
#include "settings/conversion_settings.h"

using AnalysisListArray = std::array<QStringList, kAnalysisListCount>;

// References to one side's values (the document's or the wizard's).
struct WizardValues {
    SConversionSettings& settings;
    QString& SelectionLabel;
    QString& AnalysisDrawing;
    QString& AnalysisResultFolder;
    QString& AnalysisResultText;
    QString& AnalysisTimeText;
    float& AnalysisRate;
    quint8& WizardHelpMode;
    QString& SaveName;
    QString& SettingsName;
    AnalysisListArray& AnalysisLists;
};

WizardValues ValuesOf(CMavrin01Doc& doc);

// The keys of the configuration pages 25 to 27, and those of them that travel into the wizard.
inline constexpr char kConfigurationPageKeys[] = "TGK25_* TGK26_* TGK27_* RDK25_* RDK26_* RDK27_* EBK25_* EBK26_* EBK27_*";
inline constexpr char kConfigurationKeysCopied[] =
    "TGK25_1-3 EBK25_1-5 TGK26_1 TGK26_2 RDK26_21 TGK27_1-5 RDK27_1 EBK27_1 EBK27_2";
// Taken from the wizard by a push on top of the copy-back set.
inline constexpr char kPushedConfigurationKeys[] = "TGK25_1-3 TGK26_1 TGK26_2";
// Never taken back from the wizard.
inline constexpr char kNotCopiedBack[] = "CL1K51_2";

// Before the wizard opens: the copy set, lists copied whole.
void CopyIntoWizard(WizardValues doc, WizardValues wizard);
// After OK: the copy-back set; table rows with an empty old value dropped.
void CopyBackToDocument(WizardValues wizard, WizardValues doc);
// Before a document command run from the wizard: the copy-back set and the switches of pages
// 25 and 26; tables without empty-old-value rows, the selection and analysis lists whole.
void PushSettingsToDocument(WizardValues wizard, WizardValues doc);
// After it: the copy set without the help kind; every list whole.
void PullSettingsFromDocument(WizardValues doc, WizardValues wizard);
