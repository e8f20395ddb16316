#pragma once
// LIGHT (a class): version, name, type (1 distant, 2 point, 3 spot), on, colour, whether its glyph
// is plotted, intensity, position and target, attenuation (type, whether limited, start and end),
// hotspot and falloff angles, shadows (cast, type, map size, softness).
#include <QByteArray>

#include "kind_io.h"

namespace kit::dwg::detail::kinds {

struct Light {
    static constexpr const char* kName = "LIGHT";  // a class

    int version = 0;
    QByteArray name;
    int type = 2, on = 1;
    Color color;
    int plotGlyph = 0;
    double intensity = 1;
    Point3 position, target;
    int attenuation = 0, limited = 0;
    double attenuationStart = 1, attenuationEnd = 10;
    double hotspot = 0, falloff = 0;  // radians
    int castShadows = 1, shadowType = 0, shadowMapSize = 256, shadowSoftness = 1;

    template <class Io>
    void dwg(Io& io)
    {
        io.BL(version);
        io.T(name);
        io.BS(type);
        bit(io, on);
        io.CMC(color);
        bit(io, plotGlyph);
        io.BD(intensity);
        io.BD3(position);
        io.BD3(target);
        io.BS(attenuation);
        bit(io, limited);
        io.BD(attenuationStart);
        io.BD(attenuationEnd);
        io.BD(hotspot);
        io.BD(falloff);
        bit(io, castShadows);
        io.BS(shadowType);
        io.BS(shadowMapSize);
        io.RC(shadowSoftness);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbLight");
        io.integer(90, version);
        io.text(1, name);
        io.integer(70, type, 2);
        io.integer(290, on, 1);
        io.color(63, color, 7);
        io.integer(291, plotGlyph);
        io.real(40, intensity, 1);
        io.point(10, position);
        io.point(11, target);
        io.integer(72, attenuation);
        io.integer(292, limited);
        io.real(41, attenuationStart, 1);
        io.real(42, attenuationEnd, 10);
        io.angle(50, hotspot, 45.0);
        io.angle(51, falloff, 50.0);
        io.integer(293, castShadows, 1);
        io.integer(73, shadowType);
        io.integer(91, shadowMapSize, 256);
        io.integer(280, shadowSoftness, 1);
    }
};

}  // namespace kit::dwg::detail::kinds
