#pragma once
// The small class objects of images and annotation scales: SCALE, IMAGEDEF, RASTERVARIABLES and
// WIPEOUTVARIABLES.
#include <QByteArray>

#include "kind_io.h"

namespace kit::dwg::detail::kinds {

// An annotation scale: its name and the paper and drawing units it sets equal.
struct Scale {
    static constexpr const char* kName = "SCALE";
    int flags = 0;
    QByteArray name;
    double paperUnits = 1, drawingUnits = 1;
    int unitScale = 0;

    template <class Io>
    void dwg(Io& io)
    {
        io.BS(flags);
        io.T(name);
        io.BD(paperUnits);
        io.BD(drawingUnits);
        bit(io, unitScale);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbScale");
        io.integer(70, flags);
        io.text(300, name);
        io.real(140, paperUnits, 1);
        io.real(141, drawingUnits, 1);
        io.integer(290, unitScale);
    }
};

// The definition of a raster image: its file, its size in pixels and the size of one pixel.
struct ImageDef {
    static constexpr const char* kName = "IMAGEDEF";
    int classVersion = 0;
    Point2 size, pixelSize;
    QByteArray path;
    int loaded = 1, units = 0;

    template <class Io>
    void dwg(Io& io)
    {
        io.BL(classVersion);
        io.RD2(size);
        io.T(path);
        bit(io, loaded);
        io.RC(units);
        io.RD2(pixelSize);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbRasterImageDef");
        io.integer(90, classVersion);
        io.text(1, path);
        io.point2(10, size);
        io.point2(11, pixelSize);
        io.integer(280, loaded, 1);
        io.integer(281, units);
    }
};

// How images are shown: their frame, quality and units.
struct RasterVariables {
    static constexpr const char* kName = "RASTERVARIABLES";
    int classVersion = 0, frame = 0, quality = 1, units = 0;

    template <class Io>
    void dwg(Io& io)
    {
        io.BL(classVersion);
        io.BS(frame);
        io.BS(quality);
        io.BS(units);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbRasterVariables");
        io.integer(90, classVersion);
        io.integer(70, frame);
        io.integer(71, quality, 1);
        io.integer(72, units);
    }
};

// Whether wipeouts show their frame.
struct WipeoutVariables {
    static constexpr const char* kName = "WIPEOUTVARIABLES";
    int frame = 0;

    template <class Io>
    void dwg(Io& io)
    {
        io.BS(frame);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbWipeoutVariables");
        io.integer(70, frame);
    }
};

}  // namespace kit::dwg::detail::kinds
