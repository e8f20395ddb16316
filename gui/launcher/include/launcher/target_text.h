#pragma once
// The target text of a run ("DWG 2010", "DXF 204") from the program options' version switches.
#include <QString>

namespace settings {
struct ProgramOptions;
}

namespace launcher {

// "DWG" or "DXF", a blank and the number of the first version switch that is on (204 when none).
QString GetTargetText(const settings::ProgramOptions& options);

}  // namespace launcher
