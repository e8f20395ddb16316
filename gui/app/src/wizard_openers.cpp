#include "app/wizard_openers.h"

#include "app/cassistent1.h"
#include "app/document_runs.h"
#include "app/startup_values.h"

namespace wizardopeners {

bool SelectFiles(CAssistent1&, QStringList&, QString&)
{
    if (startupValues().batch)
        return true;
    ShowNotAvailable(QStringLiteral("Dateiauswahl"));
    return false;
}

void StartViewer(CAssistent1&, int, bool) { ShowNotAvailable(QStringLiteral("Viewer")); }
void OpenPrototype(CAssistent1&) { ShowNotAvailable(QStringLiteral("Prototyp")); }
void OpenProtocols(CAssistent1&) { ShowNotAvailable(QStringLiteral("Protokolle")); }
void OpenTranslation(CAssistent1&) { ShowNotAvailable(QString::fromUtf8("Übersetzungen")); }
void OpenSingleAnalysis(CAssistent1&) { ShowNotAvailable(QStringLiteral("Analyse")); }

}  // namespace wizardopeners
