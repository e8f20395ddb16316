#include "class_kinds.h"

namespace kit::dwg::detail {

namespace {

using F = FieldType;

// The helix after its spline: release numbers, axis base, start point, axis direction, radius,
// turns, turn height, handedness (1 counter-clockwise) and what is kept when it is edited.
constexpr ClassField kHelix[] = {
    {F::BitShort, 90, 29},  {F::BitShort, 91, 63},
    {F::Point, 10},         {F::Point, 11, 0, {1, 0, 0}},
    {F::Point, 12, 0, {0, 0, 1}},
    {F::Real, 40, 1},       {F::Real, 41, 1},
    {F::Real, 42, 1},       {F::Bit, 290, 1},
    {F::BitShort, 280, 1},
};

constexpr ClassKind kKinds[] = {
    {"HELIX", "AcDbHelix", kHelix},
};

}  // namespace

const ClassKind* classKind(std::string_view dxfName)
{
    for (const ClassKind& k : kKinds)
        if (k.name == dxfName)
            return &k;
    return nullptr;
}

}  // namespace kit::dwg::detail
