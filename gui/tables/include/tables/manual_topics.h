#pragma once
// How the help and video buttons of the table editors open the manual: the application installs
// its manual opener at start-up; until then the buttons do nothing.
#include <functional>

class QWidget;

namespace norvane::tables {

using ManualOpener = std::function<void(QWidget* window, int topic, bool online)>;
void SetManualOpener(ManualOpener opener);
void OpenManualTopic(QWidget* window, int topic, bool online);

}  // namespace norvane::tables
