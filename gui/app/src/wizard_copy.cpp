// The values the document and the conversion wizard hand each other: the settings record and the
// members beside it.
#include "app/wizard_copy.h"

#include <QSet>

#include "app/settings_copy.h"

namespace {

using appsettings::KeyRef;
using appsettings::Rows;

// Settings and the values beside them pass between the document and the wizard through key sets,
// which differ by direction. without and with build those sets from the full key list, comparing
// keys by their table entry; copySet serves the way into the wizard and copyBackSet the way back.
// Each public function copies its keys first and then calls copyMembers for the rest.
std::vector<KeyRef> without(std::vector<KeyRef> keys, const std::vector<KeyRef>& removed)
{
    QSet<const settings::KeyEntry*> drop;
    for (const KeyRef& key : removed)
        drop.insert(key.entry);
    std::erase_if(keys, [&](const KeyRef& key) { return drop.contains(key.entry); });
    return keys;
}

std::vector<KeyRef> with(std::vector<KeyRef> keys, const std::vector<KeyRef>& added)
{
    // Appends without looking for duplicates. In copySet the configuration page's keys have been
    // removed before some are added again.
    keys.insert(keys.end(), added.begin(), added.end());
    return keys;
}

const std::vector<KeyRef>& copySet()
{
    // Built on the first call and then reused, so later calls cost nothing.
    static const std::vector<KeyRef> keys =
        with(without(appsettings::AllKeys(), appsettings::KeysOf(kConfigurationPageKeys)),
             appsettings::KeysOf(kConfigurationKeysCopied));
    return keys;
}

const std::vector<KeyRef>& copyBackSet()
{
    // Unlike copySet, this adds no configuration keys again, and it also leaves out
    // kNotCopiedBack.
    static const std::vector<KeyRef> keys =
        without(without(appsettings::AllKeys(), appsettings::KeysOf(kConfigurationPageKeys)),
                appsettings::KeysOf(kNotCopiedBack));
    return keys;
}

// The two lists that the list reset keeps stay with each side.
bool travels(int list) { return list != m_arrAnaLayerDefRecords && list != m_arrAnaLtypeDashes; }

void copyMembers(const WizardValues& from, WizardValues& to, bool helpMode)
{
    to.SelectionLabel = from.SelectionLabel;
    to.AnalysisDrawing = from.AnalysisDrawing;
    to.AnalysisResultFolder = from.AnalysisResultFolder;
    to.AnalysisResultText = from.AnalysisResultText;
    to.AnalysisTimeText = from.AnalysisTimeText;
    to.AnalysisRate = from.AnalysisRate;
    // PullSettingsFromDocument passes false here, so the wizard keeps its own help mode.
    if (helpMode)
        to.WizardHelpMode = from.WizardHelpMode;
    to.SaveName = from.SaveName;
    to.SettingsName = from.SettingsName;
    for (int i = 0; i < kAnalysisListCount; ++i)
        if (travels(i))
            to.AnalysisLists[i] = from.AnalysisLists[i];
}

}  // namespace

WizardValues ValuesOf(CMavrin01Doc& doc)
{
    // The values are matched by position, so their order must follow the member order of
    // WizardValues.
    return WizardValues{doc.m_settings,      doc.SelectionLabel,  doc.AnalysisDrawing, doc.AnalysisResultFolder,
                        doc.AnalysisResultText, doc.AnalysisTimeText, doc.AnalysisRate, doc.WizardHelpMode,
                        doc.SaveName,        doc.SettingsName,    doc.AnalysisLists};
}

void CopyIntoWizard(WizardValues doc, WizardValues wizard)
{
    appsettings::CopyKeys(copySet(), doc.settings, wizard.settings);
    copyMembers(doc, wizard, true);
}

void CopyBackToDocument(WizardValues wizard, WizardValues doc)
{
    appsettings::CopyKeys(copyBackSet(), wizard.settings, doc.settings, Rows::DropEmptyOld);
    copyMembers(wizard, doc, true);
}

void PushSettingsToDocument(WizardValues wizard, WizardValues doc)
{
    appsettings::CopyKeys(copyBackSet(), wizard.settings, doc.settings, Rows::DropEmptyOld);
    // copyBackSet holds none of the configuration page's keys, so those the document should
    // receive now are copied separately. CopyBackToDocument leaves this step out.
    appsettings::CopyKeys(kPushedConfigurationKeys, wizard.settings, doc.settings);
    copyMembers(wizard, doc, true);
}

void PullSettingsFromDocument(WizardValues doc, WizardValues wizard)
{
    appsettings::CopyKeys(copySet(), doc.settings, wizard.settings);
    copyMembers(doc, wizard, false);
}
