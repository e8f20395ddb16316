#pragma once
// LAYOUT: a layout's plot settings (AcDbPlotSettings) and the layout itself (AcDbLayout).
#include <QByteArray>

#include "kind_io.h"

namespace kit::dwg::detail::kinds {

// How a layout is plotted: the device, the paper, the area, the scale and the shading.
struct PlotSettings {
    QByteArray pageSetup, printer, paperSize, plotView, styleSheet;
    uint64_t plotViewRecord = 0;  // from R2004 the plot view goes by its record
    int plotFlags = 0, paperUnits = 0, rotation = 0, plotType = 0, scaleType = 0;
    int shadeMode = 0, shadeLevel = 2, shadeDpi = 300;
    double left = 0, bottom = 0, right = 0, top = 0, paperWidth = 0, paperHeight = 0;
    double numerator = 1, denominator = 1, scaleFactor = 1;
    Point2 plotOrigin, windowMin, windowMax, imageOrigin;

    template <class Io>
    void dwg(Io& io)
    {
        io.T(pageSetup);
        io.T(printer);
        io.BS(plotFlags);
        io.BD(left);
        io.BD(bottom);
        io.BD(right);
        io.BD(top);
        io.BD(paperWidth);
        io.BD(paperHeight);
        io.T(paperSize);
        io.BD2(plotOrigin);
        io.BS(paperUnits);
        io.BS(rotation);
        io.BS(plotType);
        io.BD2(windowMin);
        io.BD2(windowMax);
        if (!io.since(Version::R2004))
            io.T(plotView);
        io.BD(numerator);
        io.BD(denominator);
        io.T(styleSheet);
        io.BS(scaleType);
        io.BD(scaleFactor);
        io.BD2(imageOrigin);
        if (io.since(Version::R2004)) {
            io.BS(shadeMode);
            io.BS(shadeLevel);
            io.BS(shadeDpi);
        }
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbPlotSettings");
        io.text(1, pageSetup);
        io.text(2, printer);
        io.text(4, paperSize);
        if (io.since(Version::R2004))
            io.record(6, "VIEW", plotViewRecord, "");
        else
            io.text(6, plotView);
        io.real(40, left);
        io.real(41, bottom);
        io.real(42, right);
        io.real(43, top);
        io.real(44, paperWidth);
        io.real(45, paperHeight);
        io.real(46, plotOrigin.x);
        io.real(47, plotOrigin.y);
        io.real(48, windowMin.x);
        io.real(49, windowMin.y);
        io.real(140, windowMax.x);
        io.real(141, windowMax.y);
        io.real(142, numerator, 1);
        io.real(143, denominator, 1);
        io.integer(70, plotFlags);
        io.integer(72, paperUnits);
        io.integer(73, rotation);
        io.integer(74, plotType);
        io.text(7, styleSheet);
        io.integer(75, scaleType);
        io.real(147, scaleFactor, 1);
        if (io.shows(io.since(Version::R2004))) {
            io.integer(76, shadeMode);
            io.integer(77, shadeLevel, 2);
            io.integer(78, shadeDpi, 300);
        }
        io.real(148, imageOrigin.x);
        io.real(149, imageOrigin.y);
    }
};

// A layout: its name and tab, its limits, extents and UCS, its block and its viewports.
struct Layout {
    static constexpr const char* kName = "LAYOUT";
    static constexpr int kType = fixedTypeCode(kName);
    static constexpr bool kReused = true;
    PlotSettings plot;
    QByteArray name;
    int tabOrder = 0, flags = 0, orthoType = 0, viewportCount = 0;
    Point3 ucsOrigin, insBase, ucsX{1, 0, 0}, ucsY{0, 1, 0}, extMin, extMax;
    Point2 limMin, limMax;
    double elevation = 0;
    uint64_t visualStyle = 0, block = 0, lastViewport = 0, baseUcs = 0, namedUcs = 0;
    Many<uint64_t> viewports;  // from R2004 the layout lists the viewports of its block

    template <class Io>
    void dwg(Io& io)
    {
        plot.dwg(io);
        io.T(name);
        io.BS(tabOrder);
        io.BS(flags);
        io.BD3(ucsOrigin);
        io.RD2(limMin);
        io.RD2(limMax);
        io.BD3(insBase);
        io.BD3(ucsX);
        io.BD3(ucsY);
        io.BD(elevation);
        io.BS(orthoType);
        io.BD3(extMin);
        io.BD3(extMax);
        if (io.since(Version::R2004)) {
            io.countHandles(viewportCount);
            io.H(plot.plotViewRecord, kHardPointer);
        }
        if (io.since(Version::R2007))
            io.H(visualStyle, kHardPointer);
        io.H(block, kSoftPointer);
        io.H(lastViewport, kSoftPointer);
        io.H(baseUcs, kHardPointer);
        io.H(namedUcs, kHardPointer);
        io.sized(viewports, viewportCount);
        for (uint64_t& h : viewports)
            io.H(h, kSoftPointer);
    }

    template <class Io>
    void dxf(Io& io)
    {
        plot.dxf(io);
        io.marker("AcDbLayout");
        io.text(1, name);
        io.integer(70, flags);
        io.integer(71, tabOrder);
        io.point2(10, limMin);
        io.point2(11, limMax);
        io.point(12, insBase);
        io.point(14, extMin);
        io.point(15, extMax);
        io.real(146, elevation);
        io.point(13, ucsOrigin);
        io.point(16, ucsX, {1, 0, 0});
        io.point(17, ucsY, {0, 1, 0});
        io.integer(76, orthoType);
        io.handle(330, block);
        io.handle(331, lastViewport);
        if (io.shows(namedUcs != 0))
            io.handle(345, namedUcs);
        if (io.shows(baseUcs != 0))
            io.handle(346, baseUcs);
        // The DXF does not list the viewports: the writer finds them in the layout's block.
        if (io.since(Version::R2004))
            io.entitiesOf(block, "VIEWPORT", viewports);
        viewportCount = viewports.size();
    }
};

}  // namespace kit::dwg::detail::kinds
