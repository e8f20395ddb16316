#pragma once
// The state of the Caps Lock and Num Lock keys for the status bar's indicators. Linux tells it
// through the keyboard lights (/sys/class/leds/*::capslock, *::numlock); where there are none
// (a virtual display, a remote session) the state is unknown and the indicator stays dark.
#include <functional>
#include <optional>

enum class LockKey { Caps, Num };

// On, off, or unknown. Tests replace the source with SetLockKeySource.
std::optional<bool> LockKeyOn(LockKey key);

using LockKeySource = std::function<std::optional<bool>(LockKey)>;
LockKeySource SetLockKeySource(LockKeySource source);
