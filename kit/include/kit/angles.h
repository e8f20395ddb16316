#pragma once
// Angle unit factors. The database and DXF groups keep angles in degrees, the entity interface
// and DWG data in radians.
#include <numbers>

namespace kit {

inline constexpr double kDegToRad = std::numbers::pi / 180.0;  // degrees * kDegToRad = radians
inline constexpr double kRadToDeg = 180.0 / std::numbers::pi;  // radians * kRadToDeg = degrees

}  // namespace kit
