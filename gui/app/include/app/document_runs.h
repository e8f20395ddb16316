#pragma once
// The document's commands beside its settings: the run context of its conversion and analysis,
// the viewer start after a one-file pass, and the side programs.
#include <QString>

#include "launcher/conversion_pass.h"

class CMavrin01Doc;

launcher::PassContext DocumentPassContext(CMavrin01Doc& doc);
// After each document pass: opens the converted drawing of a one-file run in the viewer.
void ViewerAutoStart(CMavrin01Doc& doc);
// 32879: compare two drawings in the Gradex editor.
void OnCompareDrawings(CMavrin01Doc& doc);
// 32889: binary DXF correction with transfor.exe over the selection.
void OnBinaryDxfCorrection(CMavrin01Doc& doc);
