#pragma once
// The controls of the tables (BLOCK_CONTROL ... DIMSTYLE_CONTROL, VX_CONTROL): the table's slots,
// those of erased records among them as null references; from R2000 the dimension styles'
// control also points to styles (DXF 71 and 340); the block records' control then holds the model
// and paper space records, the linetypes' the ByBlock and ByLayer records. The DXF gives a control
// as its table's TABLE with the count of slots (70). Which records fill the slots is the table's:
// the reader takes its records from them, the writer fills them from its table (`entries`,
// `special`), neither from groups.
#include <array>
#include <cstdint>

#include "kind_io.h"

namespace kit::dwg::detail::kinds {

struct Control {
    static constexpr int kBlocks = fixedTypeCode("BLOCK_CONTROL");
    static constexpr int kLinetypes = fixedTypeCode("LTYPE_CONTROL");
    static constexpr int kDimStyles = fixedTypeCode("DIMSTYLE_CONTROL");

    int type = 0;  // the control's type code
    int count = 0;
    Many<uint64_t> entries;
    int pointerCount = 0;
    Many<uint64_t> pointers;
    // Model and paper space (blocks), ByBlock and ByLayer (linetypes).
    std::array<uint64_t, 2> special{};

    bool hasPointers(bool r2000) const { return type == kDimStyles && r2000; }
    bool hasSpecial() const { return type == kBlocks || type == kLinetypes; }

    template <class Io>
    void dwg(Io& io)
    {
        const bool pointing = hasPointers(io.since(Version::R2000));
        io.countHandles(count);
        if (pointing)
            io.RC(pointerCount);
        io.sized(entries, count);
        for (uint64_t& h : entries)
            io.H(h, kSoftOwner);
        if (pointing) {
            io.sized(pointers, pointerCount);
            for (uint64_t& h : pointers)
                io.H(h, kHardPointer);
        }
        if (hasSpecial())
            for (uint64_t& h : special)
                io.H(h, kHardOwner);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbSymbolTable");
        io.integer(70, count);
        if (type != kDimStyles)
            return;
        io.marker("AcDbDimStyleTable");
        if (io.shows(pointerCount > 0)) {
            io.integer(71, pointerCount);
            io.items(pointers, pointerCount, [&](uint64_t& h) { io.handle(340, h); });
        }
    }
};

// A control as a kind of the kinds' table: read and written where the drawing's tables place it.
template <int Type>
struct ControlOf : Control {
    static constexpr int kType = Type;
    static constexpr bool kByStructure = true;
    static constexpr const char* kName = [] {
        for (const FixedType& t : kFixedTypes)
            if (t.code == Type)
                return t.name;
        return "";
    }();
    ControlOf() { type = Type; }
};

}  // namespace kit::dwg::detail::kinds
