#pragma once
// MLINE: scale, justification, base point, normal, open/closed flags (1 has vertices, 2 closed,
// 4 and 8 start and end caps left out), the number of lines of its style, the vertices (each
// with its direction, miter and per line the parameters of its segments and area fill) and the
// style.
#include <algorithm>

#include "kind_io.h"

namespace kit::dwg::detail::kinds {

struct Mline {
    static constexpr const char* kName = "MLINE";
    static constexpr int kType = fixedTypeCode(kName);
    static constexpr bool kReused = true;

    struct Line {
        Many<double> segments, fills;
    };
    struct Vertex {
        Point3 at, direction, miter;
        Many<Line> lines;
    };

    double scale = 1;
    int justification = 0, flags = 0, lineCount = 0;
    Point3 base, normal = kUnitZ;
    Many<Vertex> vertices;
    uint64_t style = 0;

    template <class Io>
    void dwg(Io& io)
    {
        io.BD(scale);
        io.RC(justification);
        io.BD3(base);
        io.BD3(normal);
        io.BS(flags);
        io.RC(lineCount);
        int n = std::min(vertices.size(), 32767);  // as many as the count can say
        io.countBS(n, 9);
        io.sized(vertices, n);
        for (int i = 0; i < n; ++i) {
            Vertex& v = vertices[i];
            io.BD3(v.at);
            io.BD3(v.direction);
            io.BD3(v.miter);
            io.sized(v.lines, lineCount);
            for (int l = 0; l < lineCount; ++l) {
                // The writer has the lines the groups gave: any further ones have no parameters.
                Line none;
                Line& line = l < v.lines.size() ? v.lines[l] : none;
                list(io, line.segments);
                list(io, line.fills);
            }
        }
        io.H(style, kHardPointer);
    }

    template <class Io>
    static void list(Io& io, Many<double>& values)
    {
        int n = values.size();
        io.countBS(n, 2);
        io.sized(values, n);
        for (double& x : values)
            io.BD(x);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbMline");
        uint64_t named = style;
        io.record(2, "MLINESTYLE", named, "STANDARD");
        io.handle(340, style);
        io.real(40, scale, 1);
        io.integer(70, justification);
        io.integer(71, flags);
        int n = vertices.size();
        io.integer(72, n);
        io.integer(73, lineCount);
        lineCount = std::clamp(lineCount, 0, 255);
        io.point(10, base);
        io.point(210, normal, kUnitZ);
        io.items(vertices, n, [&](Vertex& v) {
            io.point(11, v.at);
            io.point(12, v.direction);
            io.point(13, v.miter);
            // Taking groups, the vertex is new: its lines are made here.
            if (v.lines.size() != lineCount)
                v.lines.resize(lineCount);
            for (Line& line : v.lines) {
                int segments = line.segments.size();
                io.integer(74, segments);
                io.items(line.segments, segments, [&](double& x) { io.real(41, x); });
                int fills = line.fills.size();
                io.integer(75, fills);
                io.items(line.fills, fills, [&](double& x) { io.real(42, x); });
            }
        });
    }
};

}  // namespace kit::dwg::detail::kinds
