/*
 * Describes how three kinds of object are laid out, once for the DWG object and once for the DXF.
 * Each kind's dwg and dxf pass the same members to whatever Io the caller supplies, so the order
 * of the calls is the layout itself. The two managers share a counted list of integers, which
 * continues their own run of numbers; the text representation stands apart.
 */
#pragma once
// The persistent sub-entity managers of the associative framework and of solids, and the
// annotation scale representation of a text.
#include "kind_io.h"

namespace kit::dwg::detail::kinds {

// A list of 32-bit values after its count, as groups 90 (the count included).
struct CountedValues {
    int count = 0;
    Many<int> values;

    template <class Io>
    void dwg(Io& io)
    {
        io.countBL(count, 2);
        // The count has to come first, since it sets how many values the loop walks; a count of 0
        // leaves only the count.
        io.sized(values, count);
        for (int& v : values)
            io.BL(v);
    }
    template <class Io>
    void dxf(Io& io)
    {
        io.integer(90, count);
        io.items(values, count, [&](int& v) { io.integer(90, v); });
    }
};

struct AssocPersSubentManager {
    static constexpr const char* kName = "ACDBASSOCPERSSUBENTMANAGER";
    static constexpr bool kWhole = true;
    static constexpr bool kReused = true;
    int version = 0;
    int values[5] = {};
    CountedValues first, second;
    int last = 0;  // from version 2
    int flag = 0;

    template <class Io>
    void dwg(Io& io)
    {
        io.BL(version);
        for (int& v : values)
            io.BL(v);
        first.dwg(io);
        second.dwg(io);
        // Tests the version walked above, so version must stay the first field.
        if (version >= 2)
            io.BL(last);
        bit(io, flag);
    }
    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbAssocPersSubentManager");
        // These fields all share group 90, so only their position tells them apart. With version
        // 2, two values in first and none in second, the run is 1 + 5 + 3 + 1 + 1 = 11 groups.
        io.inOrder([&] {
            io.integer(90, version);
            for (int& v : values)
                io.integer(90, v);
            first.dxf(io);
            second.dxf(io);
            if (io.shows(version >= 2))
                io.integer(90, last);
        });
        io.integer(290, flag);
    }
};

struct PersSubentManager {
    static constexpr const char* kName = "ACDBPERSSUBENTMANAGER";
    static constexpr bool kWhole = true;
    static constexpr bool kReused = true;
    int values[5] = {};
    CountedValues ids;

    template <class Io>
    void dwg(Io& io)
    {
        for (int& v : values)
            io.BL(v);
        ids.dwg(io);
    }
    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbPersSubentManager");
        // The same rule without a version: two ids give 5 + 1 + 2 = 8 groups 90.
        io.inOrder([&] {
            for (int& v : values)
                io.integer(90, v);
            ids.dxf(io);
        });
    }
};

// The annotation scale representation of a TEXT (or ATTRIB, ATTDEF): its scale, alignment,
// rotation and the two points.
struct TextObjectContextData {
    static constexpr const char* kName = "ACDB_TEXTOBJECTCONTEXTDATA_CLASS";
    static constexpr bool kWhole = true;
    int version = 0, isDefault = 0;
    uint64_t scale = 0;
    int horizontalMode = 0;
    double rotation = 0;
    Point2 insertion, alignment;

    template <class Io>
    void dwg(Io& io)
    {
        io.BS(version);
        bit(io, isDefault);
        io.H(scale, kHardPointer);
        io.BS(horizontalMode);
        io.BD(rotation);
        io.RD2(insertion);
        io.RD2(alignment);
    }
    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbObjectContextData");
        io.integer(70, version);
        io.integer(290, isDefault);
        io.marker("AcDbAnnotScaleObjectContextData");
        io.handle(340, scale);
        // Group 70 again, told from the version's by the subclass marker between them.
        io.integer(70, horizontalMode);
        io.real(50, rotation);
        io.point2(10, insertion);
        io.point2(11, alignment);
    }
};

}  // namespace kit::dwg::detail::kinds
