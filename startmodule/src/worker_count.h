#pragma once
// How many worker processes convert the drawings of a pass: the setting "ConversionProcesses"
// of the section "Settings" in the user's profile (Norvane.ini), a whole number from 1 up;
// without it, the number of processor cores this process may use. 1 converts in the calling
// process, one drawing after the other.
namespace relay {

// A value that is not a whole number from 1 up is reported on standard error and the default
// is taken.
int ConversionProcessCount();

}  // namespace relay
