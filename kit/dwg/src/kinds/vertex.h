#pragma once
// The vertices of POLYLINE: the 2D vertex (flags, point, start and end width - one negated width
// for both when they are equal -, bulge, from R2010 an id, tangent direction), the vertices of 3D
// polylines, polygon meshes and polyface meshes (flags and point), and the face record of a
// polyface mesh (its four vertex indices). The DXF names every one VERTEX; its flags (70) tell
// which one it is.
#include "kind_io.h"

namespace kit::dwg::detail::kinds {

// The type code of a VERTEX with the DXF flags: a face record (128 without 64), a vertex of a
// polyface mesh (128 and 64), of a polygon mesh (64), of a 3D polyline (32), else a 2D vertex.
constexpr int vertexType(int flags)
{
    if ((flags & 128) && !(flags & 64))
        return fixedTypeCode("VERTEX_PFACE_FACE");
    if (flags & 128)
        return fixedTypeCode("VERTEX_PFACE");
    if (flags & 64)
        return fixedTypeCode("VERTEX_MESH");
    if (flags & 32)
        return fixedTypeCode("VERTEX_3D");
    return fixedTypeCode("VERTEX_2D");
}

template <int Type>
struct VertexKind {
    static constexpr const char* kName = "VERTEX";
    static constexpr int kType = Type;
    // The writer picks the kind of a VERTEX by its flags.
    template <class Groups>
    static bool fits(const Groups& own)
    {
        return vertexType(int(own.integer(70))) == kType;
    }
};

struct Vertex2d : VertexKind<fixedTypeCode("VERTEX_2D")> {
    int flags = 0, id = 0;
    Point3 at;
    double startWidth = 0, endWidth = 0, bulge = 0, tangent = 0;  // tangent in radians

    template <class Io>
    void dwg(Io& io)
    {
        io.RC(flags);
        io.BD3(at);
        double first = startWidth == endWidth && startWidth != 0 ? -startWidth : startWidth;
        io.BD(first);
        if (first < 0) {
            startWidth = endWidth = -first;
        } else {
            startWidth = first;
            io.BD(endWidth);
        }
        io.BD(bulge);
        if (io.since(Version::R2010))
            io.BL(id);
        io.BD(tangent);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbVertex");
        io.marker("AcDb2dVertex");
        io.point(10, at);
        io.real(40, startWidth, 0, Omit::AtFallback);
        io.real(41, endWidth, 0, Omit::AtFallback);
        io.real(42, bulge, 0, Omit::AtFallback);
        io.integer(70, flags);
        if (io.shows(flags & 2))
            io.angle(50, tangent);
        io.integer(91, id, 0, Omit::AtFallback);
    }
};

// A vertex of a 3D polyline or a mesh; the DXF's flags add the kind's own flag bits.
template <int Type>
struct PointVertex : VertexKind<Type> {
    int flags = 0;
    Point3 at;

    template <class Io>
    void dwg(Io& io)
    {
        io.RC(flags);
        io.BD3(at);
    }

    template <class Io>
    void dxf(Io& io, const char* marker, int kindFlags)
    {
        io.marker("AcDbVertex");
        io.marker(marker);
        io.point(10, at);
        int shown = flags | kindFlags;
        io.integer(70, shown);
        flags = shown;
    }
};

struct Vertex3d : PointVertex<fixedTypeCode("VERTEX_3D")> {
    template <class Io>
    void dxf(Io& io)
    {
        PointVertex::dxf(io, "AcDb3dPolylineVertex", 32);
    }
};

struct VertexMesh : PointVertex<fixedTypeCode("VERTEX_MESH")> {
    template <class Io>
    void dxf(Io& io)
    {
        PointVertex::dxf(io, "AcDbPolygonMeshVertex", 64);
    }
};

struct VertexPface : PointVertex<fixedTypeCode("VERTEX_PFACE")> {
    template <class Io>
    void dxf(Io& io)
    {
        PointVertex::dxf(io, "AcDbPolyFaceMeshVertex", 192);
    }
};

// A face of a polyface mesh: no vertex of its own in the DXF (no AcDbVertex, a zero point).
struct VertexPfaceFace : VertexKind<fixedTypeCode("VERTEX_PFACE_FACE")> {
    int index[4] = {};

    template <class Io>
    void dwg(Io& io)
    {
        for (int& i : index)
            io.BS(i);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbFaceRecord");
        Point3 origin;
        io.point(10, origin);
        int flags = 128;
        io.integer(70, flags);
        for (int k = 0; k < 3; ++k)
            io.integer(71 + k, index[k]);
        io.integer(74, index[3], 0, Omit::AtFallback);
    }
};

}  // namespace kit::dwg::detail::kinds
