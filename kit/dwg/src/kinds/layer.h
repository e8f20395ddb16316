#pragma once
// LAYER: a layer's state (frozen, off, locked, plotted), colour, linetype and lineweight, and from
// R2000 on its plot style, material and visual style.
#include <cstdlib>

#include "../parsers.h"
#include "table_record.h"

namespace kit::dwg::detail::kinds {

struct Layer : TableRecord {
    static constexpr const char* kName = "LAYER";
    static constexpr int kType = fixedTypeCode(kName);
    // flags: 1 frozen, 2 frozen in new viewports, 4 locked
    bool off = false, plot = true;
    int lineweight = -3;
    Color color;
    uint64_t plotStyle = 0, material = 0, linetype = 0, visualStyle = 0;

    template <class Io>
    void dwg(Io& io)
    {
        record(io);
        if (io.since(Version::R2000)) {
            // One short: frozen, off, frozen in new viewports, locked, plotted, the lineweight's code.
            int v = (flags & 1) | (off ? 2 : 0) | (flags & 2 ? 4 : 0) | (flags & 4 ? 8 : 0) | (plot ? 16 : 0)
                    | (lineweightCode(lineweight) & 0x1f) << 5;
            io.BS(v);
            flags = (flags & ~7) | (v & 1) | (v & 4 ? 2 : 0) | (v & 8 ? 4 : 0);
            off = v & 2;
            plot = v & 16;
            lineweight = lineweightFromCode((v >> 5) & 0x1f);
        } else {
            flagBit(io, flags, 1);
            io.B(off);
            flagBit(io, flags, 2);
            flagBit(io, flags, 4);
        }
        io.bookColor(color);
        if (io.since(Version::R2000))
            io.H(plotStyle, kHardPointer);
        if (io.since(Version::R2007))
            io.H(material, kHardPointer);
        io.H(linetype, kHardPointer);
        if (io.since(Version::R2013))
            io.H(visualStyle, kHardPointer);
    }

    template <class Io>
    void dxf(Io& io)
    {
        recordDxf(io, "AcDbLayerTableRecord");
        // The colour's index, negative for a layer that is off; a true colour carries the nearest
        // index beside it, a colour by layer or block shows as 7.
        int index = color.index;
        if (color.hasRgb && (index <= 0 || index >= 256))
            index = nearestColorIndex(color.rgb & 0xffffff);
        if (index == 0 || index == 256)
            index = 7;
        int shown = off ? -std::abs(index) : std::abs(index);
        io.integer(62, shown, 7);
        off = shown < 0;
        color.index = int16_t(std::abs(shown));
        int rgb = color.hasRgb ? int(color.rgb & 0xffffff) : -1;  // -1: none
        if (io.shows(rgb >= 0))
            io.integer(420, rgb, -1);
        color.hasRgb = rgb >= 0;
        color.rgb = color.hasRgb ? uint32_t(rgb) : 0;
        if (io.shows(color.hasRgb))
            io.colorNames(430, color);
        io.record(6, "LTYPE", linetype, "");
        if (io.since(Version::R2000)) {
            int plotted = plot ? 1 : 0;
            if (io.shows(!plot))
                io.integer(290, plotted, 1);
            plot = plotted != 0;
            io.integer(370, lineweight, -3);
            io.handle(390, plotStyle);
        }
        if (io.since(Version::R2007))
            io.handle(347, material);
        if (io.since(Version::R2013))
            io.handle(348, visualStyle);
    }
};

}  // namespace kit::dwg::detail::kinds
