// The document runs the conversion wizard on a copy of its values.
#include "app/cassistent1.h"
#include "app/document.h"
#include "helpers/gui_helpers.h"
#include "app/wizard_copy.h"

WizardOutcome CMavrin01Doc::RunWizard(int level, QWidget* parent)
{
    // Without a flag to point to, the wizard starts with 1, and nothing is written back later.
    CAssistent1 wizard(AppWizardFlag ? *AppWizardFlag : 1, parent);
    wizard.m_pDoc = this;
    wizard.m_nMode = level;
    wizard.m_startModule = m_startModule;
    if (m_settings.m_strEBK25_3.isEmpty())
        m_settings.m_strEBK25_3 = GetTempFolder();
    CopyIntoWizard(ValuesOf(*this), wizard.values());

    WizardOutcome outcome;
    outcome.result = wizard.exec();
    // Both conversion results are taken before the check for OK, so the caller learns of a
    // conversion even when the wizard was cancelled. The values themselves return to the document
    // only after OK.
    outcome.conversionRan = wizard.m_bConversionRan;
    outcome.conversionSucceeded = wizard.m_bConversionSucceeded;
    if (outcome.result != QDialog::Accepted)
        return outcome;
    if (AppWizardFlag)
        *AppWizardFlag = wizard.m_nShowWizard;
    CopyBackToDocument(wizard.values(), ValuesOf(*this));
    emit viewsChanged();
    return outcome;
}
