#pragma once
// The sheet "Konfiguration ...": the CAD and script configuration pages shown, the address and
// start-script pages built and filled but not shown. After OK every changed value goes back to
// the document, analyserv.cfg is written, and when anything changed the user is asked whether
// the configuration file is to be written from its template.
#include "pages/czelanalyse01.h"
#include "pages/czelanalyse02.h"
#include "pages/czelanalyse03.h"
#include "pages/czelanalyse04.h"
#include "settings/settings_reader.h"
#include "widgets/property_sheet.h"

class ConfigurationSheet : public PropertySheet {
    Q_OBJECT
public:
    explicit ConfigurationSheet(QWidget* parent = nullptr);

    CZelAnalyse01 page01;
    CZelAnalyse02 page02;
    CZelAnalyse03 page03;
    CZelAnalyse04 page04;

    // Replaces an empty temp folder of the document by the user's temp folder and copies the
    // configuration values into the pages.
    void copyIn(SConversionSettings& document);
    // After OK: the changed values back into the document, analyserv.cfg written, and on "Ja" to
    // "Änderungen in der Konfiguration abspeichern ?" the configuration file written from its
    // template. Returns true when any value changed.
    bool copyBack(const settings::SettingsTarget& document);
};

// Runs the sheet modally on the document's settings; Abbrechen copies nothing back.
void RunConfigurationSheet(QWidget* parent, const settings::SettingsTarget& document);
