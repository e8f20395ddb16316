#pragma once
// MTEXT: insertion point, normal, x axis, reference width, from R2007 the defined height, text
// height, attachment, drawing direction, extents, the contents; from R2000 the line spacing
// (before it extended data "MTEXTBEGIN" of ACAD holds it); from R2004 the background (fill flags,
// from R2018 0x10 a text frame with the same fields, then scale, colour, transparency); from
// R2018 the column part, which AutoCAD writes for every MTEXT (without columns its own placement
// repeated, and the DXF leaves it out); the text style and, after the columns, their registered
// application (null). The fields a multi-line attribute embeds are the same.
#include <QByteArray>
#include <cmath>

#include "kind_io.h"

namespace kit::dwg::detail::kinds {

struct MTextFields {
    Point3 at, normal = kUnitZ, xAxis{1, 0, 0};
    double width = 0, definedHeight = 0, height = 0, extentsHeight = 0, extentsWidth = 0;
    int attachment = 1, direction = 1;
    QByteArray contents;
    int spacingStyle = 1;
    double spacingFactor = 1;
    int background = 0;
    double backgroundScale = 1.5;
    Color backgroundColor;
    int backgroundTransparency = 0;
    // The column part of R2018.
    bool hasColumns = true;
    int columnAttachment = 1, columnType = 0, columnCount = 0;
    Point3 columnXAxis{1, 0, 0}, columnAt;
    double columnsWidth = 0, columnsHeight = 0, columnsExtentsWidth = 0, columnsExtentsHeight = 0;
    double columnWidth = 0, gutter = 0;
    int autoHeight = 0, flowReversed = 0;
    Many<double> columnHeights;
    uint64_t style = 0;

    template <class Io>
    void dwg(Io& io)
    {
        io.BD3(at);
        io.BD3(normal);
        io.BD3(xAxis);
        io.BD(width);
        if (io.since(Version::R2007))
            io.BD(definedHeight);
        io.BD(height);
        io.BS(attachment);
        io.BS(direction);
        io.BD(extentsHeight);
        io.BD(extentsWidth);
        io.T(contents);
        if (io.since(Version::R2000)) {
            io.BS(spacingStyle);
            io.BD(spacingFactor);
            bool unknown = false;
            io.B(unknown);
        } else {
            io.extendedValue("MTEXTBEGIN", 73, spacingStyle);
            io.extendedValue("MTEXTBEGIN", 44, spacingFactor);
        }
        if (io.since(Version::R2004)) {
            io.BL(background);
            if (background & (io.since(Version::R2018) ? 0x11 : 0x01)) {
                io.BD(backgroundScale);
                io.bookColor(backgroundColor);
                io.BL(backgroundTransparency);
            }
        }
        if (io.since(Version::R2018))
            columns(io);
    }

    template <class Io>
    void columns(Io& io)
    {
        io.B(hasColumns);
        if (!hasColumns)
            return;
        int classVersion = 4;
        io.BS(classVersion);
        bool defaultFlag = true;
        io.B(defaultFlag);
        io.BL(columnAttachment);
        io.BD3(columnXAxis);
        io.BD3(columnAt);
        io.BD(columnsWidth);
        io.BD(columnsHeight);
        io.BD(columnsExtentsWidth);
        io.BD(columnsExtentsHeight);
        io.BS(columnType);
        if (columnType == 0)
            return;
        io.countBL(columnCount, 2);
        io.BD(columnWidth);
        io.BD(gutter);
        bool autoHeightOn = autoHeight != 0, reversed = flowReversed != 0;
        io.B(autoHeightOn);
        io.B(reversed);
        autoHeight = autoHeightOn;
        flowReversed = reversed;
        if (!autoHeightOn && columnType == 2) {
            // The writer has the heights the groups gave: any further ones are zero.
            io.sized(columnHeights, columnCount);
            for (int i = 0; i < columnCount; ++i) {
                double h = i < columnHeights.size() ? columnHeights[i] : 0;
                io.BD(h);
                if (i < columnHeights.size())
                    columnHeights[i] = h;
            }
        }
    }

    // The style's handle and the columns' application after it.
    template <class Io>
    void handles(Io& io)
    {
        io.H(style, kHardPointer);
        if (io.since(Version::R2018) && hasColumns) {
            uint64_t application = 0;
            io.H(application, kHardPointer);
        }
    }

    // The MTEXT's own groups, then its columns (given when there are columns: else the writer
    // repeats the MTEXT's placement).
    template <class Io>
    void dxf(Io& io)
    {
        io.point(10, at);
        io.real(40, height);
        io.real(41, width);
        if (io.since(Version::R2007))
            io.real(46, definedHeight);
        io.integer(71, attachment, 1);
        io.integer(72, direction, 1);
        io.longText(contents);
        io.record(7, "STYLE", style, "STANDARD");
        kinds::normal(io, normal);
        bool axisGiven = true;
        io.optionalPoint(11, xAxis, true, axisGiven, Point3{1, 0, 0});
        if (!axisGiven) {
            // A DXF may give the direction as a rotation instead.
            double rotation = 0;
            io.angle(50, rotation);
            xAxis = Point3{std::cos(rotation), std::sin(rotation), 0};
        }
        io.real(42, extentsWidth);
        io.real(43, extentsHeight);
        io.integer(73, spacingStyle, 1);
        io.real(44, spacingFactor, 1);
        if (io.shows(background != 0)) {
            io.integer(90, background);
            if (io.shows(background & 1)) {
                io.bookColor(63, 421, 431, backgroundColor);
                io.real(45, backgroundScale, 1.5);
                io.integer(441, backgroundTransparency);
            }
        }
    }

    template <class Io>
    void columnsDxf(Io& io)
    {
        if (!io.shows(hasColumns && columnType != 0))
            return;
        io.embeddedObject();
        io.integer(70, columnAttachment, attachment);
        io.point(10, columnXAxis, xAxis);
        io.point(11, columnAt, at);
        io.real(40, columnsWidth, width);
        io.real(41, columnsHeight, definedHeight);
        if (io.shows(columnsExtentsWidth != 0 || columnsExtentsHeight != 0)) {
            io.real(42, columnsExtentsWidth, extentsWidth);
            io.real(43, columnsExtentsHeight, extentsHeight);
        }
        io.integer(71, columnType);
        io.integer(72, columnCount);
        io.real(44, columnWidth);
        io.real(45, gutter);
        io.integer(73, autoHeight);
        io.integer(74, flowReversed);
        int heights = columnCount;
        io.items(columnHeights, heights, [&](double& h) { io.real(46, h); });
    }
};

struct MText : MTextFields {
    static constexpr const char* kName = "MTEXT";
    static constexpr int kType = fixedTypeCode(kName);
    static constexpr bool kReused = true;

    template <class Io>
    void dwg(Io& io)
    {
        MTextFields::dwg(io);
        handles(io);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbMText");
        MTextFields::dxf(io);
        columnsDxf(io);
    }
};

}  // namespace kit::dwg::detail::kinds
