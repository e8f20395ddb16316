#pragma once
// MESH (a subdivision mesh, a class): version, blend crease, subdivision level, the vertices, the
// face list (each face its vertex count, then its vertex indexes), the edges (two vertex indexes
// each), the edges' creases, the count of subentities with properties of their own (always none:
// the kit keeps no such overrides).
#include "kind_io.h"

namespace kit::dwg::detail::kinds {

struct MeshEdge {
    int from = 0, to = 0;
};

struct Mesh {
    static constexpr const char* kName = "MESH";  // a class: its type code is the class's number
    static constexpr bool kReused = true;

    int version = 2, blendCrease = 0, level = 0;
    int vertexCount = 0, faceCount = 0, edgeCount = 0, creaseCount = 0;
    Many<Point3> vertices;
    Many<int> faces;
    Many<MeshEdge> edges;
    Many<double> creases;

    template <class Io>
    void dwg(Io& io)
    {
        io.BS(version);
        bit(io, blendCrease);
        io.BL(level);
        io.countBL(vertexCount, 6);
        io.sized(vertices, vertexCount);
        for (Point3& p : vertices)
            io.BD3(p);
        io.countBL(faceCount, 2);
        io.sized(faces, faceCount);
        for (int& f : faces)
            io.BL(f);
        io.countBL(edgeCount, 4);
        io.sized(edges, edgeCount);
        for (MeshEdge& e : edges) {
            io.BL(e.from);
            io.BL(e.to);
        }
        io.countBL(creaseCount, 2);
        io.sized(creases, creaseCount);
        for (double& c : creases)
            io.BD(c);
        int overrides = 0;
        io.BL(overrides);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbSubDMesh");
        io.integer(71, version, 2);
        io.integer(72, blendCrease);
        io.integer(91, level);
        io.integer(92, vertexCount);
        io.items(vertices, vertexCount, [&](Point3& p) { io.point(10, p); });
        io.integer(93, faceCount);
        io.items(faces, faceCount, [&](int& f) { io.integer(90, f); });
        io.integer(94, edgeCount);
        io.items(edges, edgeCount, [&](MeshEdge& e) {
            io.integer(90, e.from);
            io.integer(90, e.to);
        });
        io.integer(95, creaseCount);
        io.items(creases, creaseCount, [&](double& c) { io.real(140, c); });
        int overrides = 0;  // the kit keeps none
        io.integer(90, overrides);
    }
};

}  // namespace kit::dwg::detail::kinds
