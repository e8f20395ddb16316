#pragma once
// The call of the start module: one blocking call per pass with the map file's path. The pass
// takes the call as a function so that tests can put a recording fake in its place.
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace launcher {

// The caller text the GUI program hands to the module (a fixed text of 97 characters).
QString StartModuleCallerText();

struct ModuleResult {
    bool success = false;        // every drawing of the map was converted (or analysed)
    std::vector<bool> outcomes;  // per input of the map, in its order (may be empty)
    std::vector<bool> notReached;  // per input: a cancel stopped the pass before it (may be empty)
    // Per input: why it was not converted (a ZelRelayFailureCause, 0 when converted) and the
    // text that goes with it (may be empty).
    std::vector<std::pair<int, QString>> failures;
};

using StartModuleFunction = std::function<ModuleResult(const QString& mapPath, bool batch)>;

// The linked start module ZelmTRMmodule64-2019.
ModuleResult CallStartModule(const QString& mapPath, bool batch);

}  // namespace launcher
