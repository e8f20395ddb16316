#pragma once
// The user's configuration file "norvane-2019.cfg" in the private temp folder: the GUI program
// writes it, the start module reads its script switches.
#include <QString>

namespace platform {

inline constexpr char16_t kConfigurationFileName[] = u"norvane-2019.cfg";
// Its path; empty when there is no temp folder.
QString configurationFile();

}  // namespace platform
