#pragma once
// Whether a conversion asks for AutoCAD scripts: the GUI program runs the scripts of a pass
// only when a script CAD program is chosen (choices 1 to 3 in the user's configuration file,
// choice 4 in the option file), so the module has them written only then.
#include <QString>

namespace relay {

bool ScriptsRequested(const QString& configurationFile, const QString& optionFile);

}  // namespace relay
