#pragma once
// SECTIONOBJECT (a live section, a class): state, flags, name, vertical direction, top and bottom
// heights, indicator transparency and colour, the section line's points, the boundary's points
// and its settings object.
#include <QByteArray>

#include "kind_io.h"

namespace kit::dwg::detail::kinds {

struct SectionObject {
    static constexpr const char* kName = "SECTIONOBJECT";  // a class
    static constexpr bool kReused = true;

    int state = 1, flags = 0;
    QByteArray name;
    Point3 vertical = kUnitZ;
    double top = 0, bottom = 0;
    int transparency = 70;
    Color color;
    int lineCount = 0, boundaryCount = 0;
    Many<Point3> line, boundary;
    uint64_t settings = 0;

    template <class Io>
    void dwg(Io& io)
    {
        io.BL(state);
        io.BL(flags);
        io.T(name);
        io.BD3(vertical);
        io.BD(top);
        io.BD(bottom);
        io.BL(transparency);
        io.CMC(color);
        for (Many<Point3>* list : {&line, &boundary}) {
            int n = list->size();
            io.countBL(n, 6);
            io.sized(*list, n);
            for (Point3& p : *list)
                io.BD3(p);
        }
        io.H(settings, kHardOwner);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbSection");
        io.integer(90, state, 1);
        io.integer(91, flags);
        io.text(1, name);
        io.point(10, vertical, kUnitZ);
        io.real(40, top);
        io.real(41, bottom);
        io.integer(70, transparency, 70);
        io.color(63, color, 1);
        lineCount = line.size();
        io.integer(92, lineCount);
        io.items(line, lineCount, [&](Point3& p) { io.point(11, p); });
        boundaryCount = boundary.size();
        io.integer(93, boundaryCount);
        io.items(boundary, boundaryCount, [&](Point3& p) { io.point(12, p); });
        if (io.shows(settings != 0))
            io.handle(360, settings);
    }
};

}  // namespace kit::dwg::detail::kinds
