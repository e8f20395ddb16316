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
