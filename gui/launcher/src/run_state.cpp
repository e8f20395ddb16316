#include "launcher/run_state.h"

namespace launcher {

ConversionRunState& runState()
{
    static ConversionRunState state;
    return state;
}

}  // namespace launcher
