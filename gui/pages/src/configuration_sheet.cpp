// The sheet "Konfiguration ...": the CAD and script configuration pages shown, the address and
// start-script pages built and filled but not shown.
#include "pages/configuration_sheet.h"

#include "helpers/gui_helpers.h"
#include "platform/messages.h"
#include "settings/settings_globals.h"
#include "settings/settings_writer.h"

ConfigurationSheet::ConfigurationSheet(QWidget* parent) : PropertySheet(QStringLiteral("Konfiguration ..."), parent)
{
    addPage(&page01);
    addPage(&page03);
    setActivePage(0);
    setApplyButtonShown(false);
}

void ConfigurationSheet::copyIn(SConversionSettings& document)
{
    // The default goes into the record itself, before copyBack takes its snapshot, so filling it
    // in doesn't count as a change by the user.
    if (document.m_strEBK25_3.isEmpty())
        document.m_strEBK25_3 = GetTempFolder();
    page01.CopyFrom(document);
    page02.CopyFrom(document);
    page03.CopyFrom(document);
}

bool ConfigurationSheet::copyBack(const settings::SettingsTarget& document)
{
    // A full copy is needed here, because the pages write straight into the record that is
    // compared with it afterwards.
    const SConversionSettings before = document.record;
    page01.CopyTo(document.record);
    page02.CopyTo(document.record);
    page03.CopyTo(document.record);
    page04.SaveStartScripts();
    const bool changed = !(before == document.record);
    // The question comes up only after a change. Answering no skips the file but not the record:
    // it keeps the new values, and the result is still true.
    if (changed &&
        platform::showMessage(QStringLiteral("Änderungen in der Konfiguration abspeichern ?"), QString(),
                              platform::MessageIcon::Question, platform::MessageButtons::YesNo) ==
            platform::MessageAnswer::Yes)
        settings::WriteSettingsFromTemplate(document,
                                            settings::ProgramFile(QString::fromUtf16(settings::kConfigurationTemplate)),
                                            settings::ConfigurationFilePath());
    return changed;
}

void RunConfigurationSheet(QWidget* parent, const settings::SettingsTarget& document)
{
    ConfigurationSheet sheet(parent);
    sheet.copyIn(document.record);
    // On cancel the pages' values are dropped with the sheet, and nothing is copied back.
    if (sheet.exec() == QDialog::Accepted)
        sheet.copyBack(document);
}
