#pragma once
// LWPOLYLINE: flags telling which fields follow (4 constant width, 8 elevation, 2 thickness,
// 1 normal, 16 bulges, 32 widths, from R2010 1024 vertex ids; 512 closed, 256 linetype generation),
// the vertex count and the counts of the lists present, then the lists one after the other: the
// points (from R2000 each after the first as differences from the one before), bulges, ids and
// start and end widths. The DXF gives each vertex's groups together, a width pair only when the
// polyline has widths per vertex and the constant width only when it has none.
#include "kind_io.h"

namespace kit::dwg::detail::kinds {

struct Lwpolyline {
    static constexpr const char* kName = "LWPOLYLINE";
    static constexpr int kType = fixedTypeCode(kName);

    struct Vertex {
        Point2 at;
        double startWidth = 0, endWidth = 0, bulge = 0;
        int id = 0;
    };

    int dxfFlags = 0;  // 1 closed, 128 linetype generation
    double constantWidth = 0, elevation = 0, thickness = 0;
    Point3 normal = kUnitZ;
    Many<Vertex> vertices;
    // How many of the vertices have a bulge, an id and widths stored.
    int bulges = 0, ids = 0, widths = 0;

    static constexpr bool kReused = true;

    template <class Io>
    void dwg(Io& io)
    {
        bool anyBulge = false, anyWidth = false, anyId = false;
        for (const Vertex& v : vertices) {
            anyBulge = anyBulge || v.bulge != 0;
            anyWidth = anyWidth || v.startWidth != 0 || v.endWidth != 0;
            anyId = anyId || v.id != 0;
        }
        const bool normalGiven = !(normal.x == 0 && normal.y == 0 && normal.z == 1);
        int flags = (dxfFlags & 1 ? 512 : 0) | (dxfFlags & 128 ? 256 : 0) | (constantWidth != 0 ? 4 : 0)
                    | (elevation != 0 ? 8 : 0) | (thickness != 0 ? 2 : 0) | (normalGiven ? 1 : 0) | (anyBulge ? 16 : 0)
                    | (anyWidth ? 32 : 0) | (anyId && io.since(Version::R2010) ? 1024 : 0);
        io.BS(flags);
        dxfFlags = (flags & 512 ? 1 : 0) | (flags & 256 ? 128 : 0);
        if (flags & 4)
            io.BD(constantWidth);
        if (flags & 8)
            io.BD(elevation);
        if (flags & 2)
            io.BD(thickness);
        if (flags & 1)
            io.BD3(normal);
        int n = vertices.size();
        io.countBL(n, 2);
        io.sized(vertices, n);
        bulges = flags & 16 ? n : 0;
        ids = io.since(Version::R2010) && (flags & 1024) ? n : 0;
        widths = flags & 32 ? n : 0;
        if (flags & 16)
            io.countBL(bulges, 2);
        if (io.since(Version::R2010) && (flags & 1024))
            io.countBL(ids, 2);
        if (flags & 32)
            io.countBL(widths, 4);
        for (int i = 0; i < n; ++i) {
            Vertex& v = vertices[i];
            if (!io.since(Version::R2000) || i == 0) {
                io.RD2(v.at);
            } else {
                io.DD(v.at.x, vertices[i - 1].at.x);
                io.DD(v.at.y, vertices[i - 1].at.y);
            }
        }
        // A list longer than the vertices (a damaged file) is read past.
        Vertex extra;
        for (int i = 0; i < bulges; ++i)
            io.BD(i < n ? vertices[i].bulge : extra.bulge);
        for (int i = 0; i < ids; ++i)
            io.BL(i < n ? vertices[i].id : extra.id);
        for (int i = 0; i < widths; ++i) {
            Vertex& v = i < n ? vertices[i] : extra;
            io.BD(v.startWidth);
            io.BD(v.endWidth);
        }
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbPolyline");
        int n = vertices.size();
        io.integer(90, n);
        io.integer(70, dxfFlags);
        if (io.shows(widths == 0))
            io.real(43, constantWidth);
        io.real(38, elevation, 0, Omit::AtFallback);
        kinds::thickness(io, thickness);
        int i = 0;
        io.items(vertices, n, [&](Vertex& v) {
            io.point2(10, v.at);
            if (io.shows(i < widths)) {
                io.real(40, v.startWidth);
                io.real(41, v.endWidth);
            }
            if (io.shows(i < bulges))
                io.real(42, v.bulge, 0, Omit::AtFallback);
            if (io.shows(i < ids))
                io.integer(91, v.id);
            ++i;
        });
        kinds::normal(io, normal);
    }
};

}  // namespace kit::dwg::detail::kinds
