#pragma once
// POLYLINE: the 2D polyline (flags, curve type, default start and end width, thickness, elevation,
// normal), the 3D polyline (spline type and closed flag), the polyface mesh (vertex and face
// counts) and the polygon mesh (flags, curve type, vertex counts and surface densities); from
// R2004 the number of vertices they own; then their vertices and SEQEND (before R2004 the first
// and the last vertex). The DXF names every one POLYLINE; its flags (70) tell which one it is
// and always say that vertices follow (66).
#include "kind_io.h"

namespace kit::dwg::detail::kinds {

// The type code of a POLYLINE with the DXF flags: a 3D polyline (8), a polygon mesh (16), a
// polyface mesh (64), else a 2D polyline.
constexpr int polylineType(int flags)
{
    if (flags & 8)
        return fixedTypeCode("POLYLINE_3D");
    if (flags & 16)
        return fixedTypeCode("POLYLINE_MESH");
    if (flags & 64)
        return fixedTypeCode("POLYLINE_PFACE");
    return fixedTypeCode("POLYLINE_2D");
}

template <int Type>
struct PolylineKind {
    static constexpr const char* kName = "POLYLINE";
    static constexpr int kType = Type;
    // The writer picks the kind of a POLYLINE by its flags.
    template <class Groups>
    static bool fits(const Groups& own)
    {
        return polylineType(int(own.integer(70))) == kType;
    }

    bool follows = true;  // vertices follow (DXF 66): always, though there may be none
    int owned = 0;

    // The vertex count (from R2004), the vertices and the SEQEND.
    template <class Io>
    void vertices(Io& io)
    {
        if (io.since(Version::R2004))
            io.countHandles(owned);
        io.sequence(true, owned);
    }

    // The groups every form starts with: the marker, the flag that vertices follow and the
    // "dummy" point, which holds the elevation of a 2D polyline.
    template <class Io>
    void start(Io& io, const char* marker, double& elevation)
    {
        io.marker(marker);
        io.owned(66, follows, owned);
        Point3 at{0, 0, elevation};
        io.point(10, at);
        elevation = at.z;
    }
};

struct Polyline2d : PolylineKind<fixedTypeCode("POLYLINE_2D")> {
    int flags = 0, curve = 0;
    double startWidth = 0, endWidth = 0, thickness = 0, elevation = 0;
    Point3 normal = kUnitZ;

    template <class Io>
    void dwg(Io& io)
    {
        io.BS(flags);
        io.BS(curve);
        io.BD(startWidth);
        io.BD(endWidth);
        io.BT(thickness);
        io.BD(elevation);
        io.BE(normal);
        vertices(io);
    }

    template <class Io>
    void dxf(Io& io)
    {
        start(io, "AcDb2dPolyline", elevation);
        kinds::thickness(io, thickness);
        io.integer(70, flags);
        io.real(40, startWidth, 0, Omit::AtFallback);
        io.real(41, endWidth, 0, Omit::AtFallback);
        io.integer(75, curve, 0, Omit::AtFallback);
        kinds::normal(io, normal);
    }
};

struct Polyline3d : PolylineKind<fixedTypeCode("POLYLINE_3D")> {
    int spline = 0;  // 1 quadratic, 2 cubic
    int closed = 0;

    template <class Io>
    void dwg(Io& io)
    {
        io.RC(spline);
        io.RC(closed);
        vertices(io);
    }

    template <class Io>
    void dxf(Io& io)
    {
        double elevation = 0;
        start(io, "AcDb3dPolyline", elevation);
        int flags = 8 | (closed & 1) | (spline ? 4 : 0);
        io.integer(70, flags);
        int curve = spline == 1 ? 5 : spline ? 6 : 0;
        io.integer(75, curve, 0, Omit::AtFallback);
        closed = flags & 1;
        spline = flags & 4 ? (curve == 5 ? 1 : 2) : 0;
    }
};

struct PolylinePface : PolylineKind<fixedTypeCode("POLYLINE_PFACE")> {
    int vertexCount = 0, faceCount = 0;

    template <class Io>
    void dwg(Io& io)
    {
        io.BS(vertexCount);
        io.BS(faceCount);
        vertices(io);
    }

    template <class Io>
    void dxf(Io& io)
    {
        double elevation = 0;
        start(io, "AcDbPolyFaceMesh", elevation);
        int flags = 64;
        io.integer(70, flags);
        io.integer(71, vertexCount);
        io.integer(72, faceCount);
    }
};

struct PolylineMesh : PolylineKind<fixedTypeCode("POLYLINE_MESH")> {
    int flags = 0, curve = 0, mCount = 0, nCount = 0, mDensity = 0, nDensity = 0;  // flags without 16

    template <class Io>
    void dwg(Io& io)
    {
        io.BS(flags);
        io.BS(curve);
        io.BS(mCount);
        io.BS(nCount);
        io.BS(mDensity);
        io.BS(nDensity);
        vertices(io);
    }

    template <class Io>
    void dxf(Io& io)
    {
        double elevation = 0;
        start(io, "AcDbPolygonMesh", elevation);
        int shown = flags | 16;
        io.integer(70, shown);
        flags = shown & ~16;
        io.integer(71, mCount);
        io.integer(72, nCount);
        io.integer(73, mDensity);
        io.integer(74, nDensity);
        io.integer(75, curve);
    }
};

// SEQEND: the end of the vertices or attributes an entity owns; nothing of its own.
struct Seqend {
    static constexpr const char* kName = "SEQEND";
    static constexpr int kType = fixedTypeCode(kName);

    template <class Io>
    void dwg(Io&)
    {
    }
    template <class Io>
    void dxf(Io&)
    {
    }
};

}  // namespace kit::dwg::detail::kinds
