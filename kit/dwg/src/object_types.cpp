// The object kinds with fixed type codes. Codes from 500 up name classes of the classes section.
#include <array>
#include <iterator>

#include "fixed_types.h"
#include "parsers.h"

namespace kit::dwg::detail {

namespace {

constexpr int kCodeLimit = 500;

// Code -> index into kFixedTypes (or -1), built once at compile time.
constexpr std::array<int16_t, kCodeLimit> makeIndex()
{
    std::array<int16_t, kCodeLimit> index{};
    for (auto& i : index)
        i = -1;
    for (size_t i = 0; i < std::size(kFixedTypes); ++i)
        index[size_t(kFixedTypes[i].code)] = int16_t(i);
    return index;
}

constexpr auto kIndex = makeIndex();

const FixedType* find(int type)
{
    if (type < 0 || type >= kCodeLimit || kIndex[size_t(type)] < 0)
        return nullptr;
    return &kFixedTypes[size_t(kIndex[size_t(type)])];
}

}  // namespace

const char* fixedTypeName(int type)
{
    const FixedType* t = find(type);
    return t ? t->name : nullptr;
}

bool fixedTypeIsEntity(int type)
{
    const FixedType* t = find(type);
    return t && t->entity;
}

}  // namespace kit::dwg::detail
