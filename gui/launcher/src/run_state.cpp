// The run state a conversion pass leaves for the parts that look at the last run (the document's
// result-file switches, the viewer starter, the protocol list); each pass overwrites it.
#include "launcher/run_state.h"

namespace launcher {

ConversionRunState& runState()
{
    static ConversionRunState state;
    return state;
}

}  // namespace launcher
