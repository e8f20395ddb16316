#pragma once
// The history of a solid (ACSH_HISTORY_CLASS) and the nodes of its evaluation graph that made
// it: a box (ACSH_BOX_CLASS) and an extrusion (ACSH_EXTRUSION_CLASS).
#include <algorithm>

#include <QByteArray>

#include "evaluation.h"
#include "kind_io.h"

namespace kit::dwg::detail::kinds {

struct ShHistory {
    static constexpr const char* kName = "ACSH_HISTORY_CLASS";
    static constexpr bool kWhole = true;
    int major = 0, minor = 0;
    uint64_t graph = 0;
    int lastId = 0;
    int recordHistory = 0, showHistory = 0;

    template <class Io>
    void dwg(Io& io)
    {
        io.BL(major);
        io.BL(minor);
        io.H(graph, kHardOwner);
        io.BL(lastId);
        bit(io, recordHistory);
        bit(io, showHistory);
    }
    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbShHistory");
        io.integer(90, major);
        io.integer(91, minor);
        io.handle(360, graph);
        io.integer(92, lastId);
        io.integer(280, recordHistory);
        io.integer(281, showHistory);
    }
};

// A node of a solid's history: its ids, its transformation (row by row as groups 40 to 55; the
// DXF takes groups 50 to 55 for angles and holds those entries in degrees), colour and material.
struct ShHistoryNode : EvalExpr {
    int nodeMajor = 0, nodeMinor = 0;
    double matrix[16] = {};
    Color color;
    int stepId = 0;
    uint64_t material = 0;

    template <class Io>
    void dwg(Io& io)
    {
        EvalExpr::dwg(io);
        io.BL(nodeMajor);
        io.BL(nodeMinor);
        for (double& v : matrix)
            io.BD(v);
        io.bookColor(color);
        io.BL(stepId);
        io.H(material, kHardPointer);
    }
    template <class Io>
    void dxf(Io& io)
    {
        EvalExpr::dxf(io);
        io.marker("AcDbShHistoryNode");
        io.integer(90, nodeMajor);
        io.integer(91, nodeMinor);
        for (int i = 0; i < 16; ++i) {
            if (i < 10)
                io.real(40 + i, matrix[i]);
            else
                io.angle(40 + i, matrix[i]);
        }
        io.bookColor(62, 420, 430, color);
        io.integer(92, stepId);
        io.handle(347, material);
    }
};

struct ShBox : ShHistoryNode {
    static constexpr const char* kName = "ACSH_BOX_CLASS";
    static constexpr bool kWhole = true;
    int major = 0, minor = 0;
    double length = 0, width = 0, height = 0;

    template <class Io>
    void dwg(Io& io)
    {
        ShHistoryNode::dwg(io);
        io.BL(major);
        io.BL(minor);
        io.BD(length);
        io.BD(width);
        io.BD(height);
    }
    template <class Io>
    void dxf(Io& io)
    {
        ShHistoryNode::dxf(io);
        io.marker("AcDbShPrimitive");
        io.marker("AcDbShBox");
        io.integer(90, major);
        io.integer(91, minor);
        io.real(40, length);
        io.real(41, width);
        io.real(42, height);
    }
};

// The modeler data of a sweep's profile or path: a kind code, then (when not 0) the size in bits
// and the bits.
struct SweepEntity {
    int code = 0, bitCount = 0;
    QByteArray data;

    template <class Io>
    void dwg(Io& io)
    {
        io.BL(code);
        if (!code)
            return;
        io.countBL(bitCount, 1);
        io.bits(data, bitCount);
    }
    template <class Io>
    void dxf(Io& io, int codeGroup)
    {
        io.integer(codeGroup, code);
        if (io.shows(code != 0)) {
            io.integer(90, bitCount);
            io.binary(310, data);
            bitCount = std::clamp(bitCount, 0, int(data.size()) * 8);
        }
    }
};

// A solid made by extruding a profile: the sweep options come first in the data, the profile
// last; the groups hold the profile first.
struct ShExtrusion : ShHistoryNode {
    static constexpr const char* kName = "ACSH_EXTRUSION_CLASS";
    static constexpr bool kWhole = true;
    static constexpr bool kReused = true;
    int major = 0, minor = 0;
    Point3 direction, reference;
    // draft angle, start and end draft distance, twist, scale, alignment angle
    double options[6] = {};
    int alignStart = 0, alignment = 0, miter = 0;
    int flags[5] = {};
    double sweepMatrix[16] = {}, pathMatrix[16] = {};
    SweepEntity profile, path;

    template <class Io>
    void dwg(Io& io)
    {
        ShHistoryNode::dwg(io);
        io.BL(major);
        io.BL(minor);
        io.BD3(direction);
        for (double& v : options)
            io.BD(v);
        bit(io, alignStart);
        io.BS(alignment);
        io.BS(miter);
        for (int& f : flags)
            bit(io, f);
        io.BD3(reference);
        for (double& v : sweepMatrix)
            io.BD(v);
        for (double& v : pathMatrix)
            io.BD(v);
        profile.dwg(io);
        path.dwg(io);
    }
    template <class Io>
    void dxf(Io& io)
    {
        ShHistoryNode::dxf(io);
        io.marker("AcDbShPrimitive");
        io.marker("AcDbShSweepBase");
        io.inOrder([&] {
            io.integer(90, major);
            io.integer(91, minor);
            io.point(10, direction);
            profile.dxf(io, 92);
            path.dxf(io, 93);
            static constexpr int kOptionCodes[6] = {42, 43, 44, 45, 48, 49};
            for (int i = 0; i < 6; ++i)
                io.real(kOptionCodes[i], options[i]);
            for (double& v : sweepMatrix)
                io.real(46, v);
            for (double& v : pathMatrix)
                io.real(47, v);
            io.integer(290, alignStart);
            io.integer(70, alignment);
            io.integer(71, miter);
            for (int i = 0; i < 5; ++i)
                io.integer(292 + i, flags[i]);
            io.point(11, reference);
        });
        io.marker("AcDbShExtrusion");
    }
};

}  // namespace kit::dwg::detail::kinds
