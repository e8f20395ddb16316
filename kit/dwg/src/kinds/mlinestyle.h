#pragma once
// MLINESTYLE: a multiline style, its fill and its lines (offset, colour, linetype).
#include <QByteArray>
#include <numbers>

#include "kind_io.h"

namespace kit::dwg::detail::kinds {

struct MlineStyleLine {
    double offset = 0;
    Color color;
    int linetypeIndex = 32767;  // before R2018: the linetype by its place in the table
    uint64_t linetype = 0;      // from R2018: its record
};

struct MlineStyle {
    static constexpr const char* kName = "MLINESTYLE";
    static constexpr int kType = fixedTypeCode(kName);
    static constexpr bool kReused = true;
    QByteArray name, description;
    int flags = 0, count = 0;
    Color fill;
    double startAngle = 90, endAngle = 90;  // degrees, as the DXF gives them
    Many<MlineStyleLine> lines;

    // An angle the DWG stores in radians.
    template <class Io>
    static void radians(Io& io, double& degrees)
    {
        double r = degrees * (std::numbers::pi / 180.0);
        io.BD(r);
        degrees = r * (180.0 / std::numbers::pi);
    }

    template <class Io>
    void dwg(Io& io)
    {
        io.T(name);
        io.T(description);
        io.BS(flags);
        io.bookColor(fill);
        radians(io, startAngle);
        radians(io, endAngle);
        io.RC(count);
        io.sized(lines, count);
        for (MlineStyleLine& l : lines) {
            io.BD(l.offset);
            io.bookColor(l.color);
            if (!io.since(Version::R2018))
                io.BS(l.linetypeIndex);
        }
        if (io.since(Version::R2018))
            for (MlineStyleLine& l : lines)
                io.H(l.linetype, kHardPointer);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbMlineStyle");
        io.text(2, name);
        io.integer(70, flags);
        io.text(3, description);
        io.nextBookColor(62, 420, 430, fill);
        io.real(51, startAngle, 90);
        io.real(52, endAngle, 90);
        io.integer(71, count);
        io.items(lines, count, [&](MlineStyleLine& l) {
            io.real(49, l.offset);
            io.nextBookColor(62, 420, 430, l.color);
            if (io.since(Version::R2018))
                io.linetypeRecord(6, l.linetype);
            else
                io.linetypeIndex(6, l.linetypeIndex);
        });
    }
};

}  // namespace kit::dwg::detail::kinds
