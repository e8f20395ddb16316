#pragma once
// What the wizard's buttons open beside its own commands: the batch file selection, the viewer
// starter, the prototype dialog, the protocol list, the translation settings and the
// single-drawing analysis. Each works on the wizard's copy.
#include <QString>
#include <QStringList>

class CAssistent1;
class QWidget;
struct SConversionSettings;

namespace wizardopeners {

// The batch file selection on a copy of the list and the target folder; true when it ended with
// OK. In batch mode the selection confirms itself.
bool SelectFiles(CAssistent1& wizard, QStringList& list, QString& targetFolder);
// The viewer starter in a viewer mode; showDialog false starts the viewer on the first drawing.
void StartViewer(CAssistent1& wizard, int viewerMode, bool showDialog);
void OpenPrototype(CAssistent1& wizard);
void OpenProtocols(CAssistent1& wizard);
void OpenTranslation(CAssistent1& wizard);
void OpenSingleAnalysis(CAssistent1& wizard);

}  // namespace wizardopeners

// The single-drawing analysis dialog on one side's values: the drawing and folders go in (an
// empty temp-folder setting becomes the user's temp folder first), and after OK the drawing,
// result folder, estimate and rate come back with whether the analysis ran.
void RunSingleAnalysis(SConversionSettings& settings, QString& drawing, QString& resultFolder, QString& timeText,
                       float& rate, bool* analysisRan, QWidget* parent);
