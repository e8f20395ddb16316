#pragma once
// The run state a conversion pass leaves for the parts that look at the last run (the document's
// result-file switches, the viewer starter, the protocol list); each pass overwrites it.
#include <QString>
#include <QStringList>

namespace launcher {

struct ConversionRunState {
    bool SimplifierMode = false;
    QStringList LastRunInputs;    // the final inputs of the last pass
    QStringList LastRunOutputs;   // the output path of each of them, as the pass handed it on
    QString LastOutputFolder;     // the output folder of the last pass as its file list holds it
    QString LastTargetText;       // "DXF 2002", ...
    int LastTargetKind = 0;       // 0 DWG, 1 DXF, 2 binary DXF; 0 in simplifier mode
};

ConversionRunState& runState();

}  // namespace launcher
