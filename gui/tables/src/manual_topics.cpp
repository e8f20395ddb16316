// How the help and video buttons of the table editors open the manual: the application installs its
// manual opener at start-up; until then the buttons do nothing.
#include "tables/manual_topics.h"

namespace norvane::tables {

namespace {
ManualOpener& opener()
{
    static ManualOpener installed;
    return installed;
}
}  // namespace

void SetManualOpener(ManualOpener installed) { opener() = std::move(installed); }

void OpenManualTopic(QWidget* window, int topic, bool online)
{
    if (opener())
        opener()(window, topic, online);
}

}  // namespace norvane::tables
