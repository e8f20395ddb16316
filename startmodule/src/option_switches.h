#pragma once
// What the GUI program's files ask of a conversion beyond converting each drawing.
#include <QString>

namespace relay {

// AutoCAD scripts: the GUI program runs the scripts of a pass only when a script CAD program
// is chosen (choices 1 to 3 in the user's configuration file, choice 4 in the option file), so
// the module has them written only then.
bool ScriptsRequested(const QString& configurationFile, const QString& optionFile);

// Simplifier mode: the drawings are to be split into their layouts ("[IDC_TGK57_6]"), or
// simplified down to basic objects ("[RV-SECURE-XY]"), before they are converted.
bool LayoutExtractionRequested(const QString& optionFile);
bool SimplifyingRequested(const QString& optionFile);

// What the simplification does beyond exploding the drawing down to basic objects.
struct SimplifySwitches {
    bool texts = false;      // "[RV-SECURE-XY-TEXT]": texts into lines
    bool arcs = false;       // "[RV-SECURE-XY-BOGEN]": arcs and circles into polylines
    bool linetypes = false;  // "[RV-SECURE-XY-LTYPE]": dashed lines into single objects
    bool layers = false;     // "[RV-SECURE-XY-LAYER]": the layer structure deleted
};
SimplifySwitches SimplifyingSwitches(const QString& optionFile);

// The extension the library gives the drawings it saves with this option file: ".dwg" when
// the file asks for DWG ("[2010-g_bDWG]" on), else ".dxf".
QString SavedDrawingExtension(const QString& optionFile);

}  // namespace relay
