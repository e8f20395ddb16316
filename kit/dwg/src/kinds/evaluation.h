#pragma once
// The evaluation graph of dynamic blocks and solid histories (ACAD_EVALUATION_GRAPH), and the
// expression part every node of it starts with.
#include <QByteArray>

#include "kind_io.h"

namespace kit::dwg::detail::kinds {

// AcDbEvalExpr: the node's id and the expression's value. The value types known are none (block
// elements) and a real (code 40, shown as group 140); the writer takes no other.
struct EvalExpr {
    static constexpr int kNoValue = -9999;
    int parent = -1;  // the parent node: not in the groups
    int exprMajor = 0, exprMinor = 0;
    int valueType = kNoValue;
    double value = 0;
    QByteArray valueName;  // group 1, empty in every file seen
    int node = 0;

    template <class Groups>
    static bool fits(const Groups& g)
    {
        const int64_t type = g.integerIn("AcDbEvalExpr", 70, kNoValue);
        return type == kNoValue || type == 40;
    }

    template <class Io>
    void dwg(Io& io)
    {
        io.BL(parent);
        io.BL(exprMajor);
        io.BL(exprMinor);
        io.BS(valueType);
        if (valueType == 40)
            io.BD(value);
        else if (valueType != kNoValue)
            io.refuse("evaluation expression of an unknown value type");
        io.BL(node);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbEvalExpr");
        io.integer(90, node);
        io.integer(98, exprMajor);
        io.integer(99, exprMinor);
        if (io.shows(valueType != kNoValue)) {
            io.text(1, valueName);
            io.integer(70, valueType, kNoValue);
            io.real(140, value);
        }
    }
};

// The graph: its nodes (each an expression object the graph owns, with its index, flags and id)
// and its edges; the DXF gives no counts.
struct EvaluationGraph {
    static constexpr const char* kName = "ACAD_EVALUATION_GRAPH";
    static constexpr bool kReused = true;
    struct Node {
        int index = 0, flags = 0, id = 0;
        uint64_t object = 0;
        int data[4] = {};
    };
    struct Edge {
        int values[10] = {};
    };
    // Two node ids the graph keeps: the highest id given out, in every file seen.
    int firstId = 0, secondId = 0;
    int nodeCount = 0, edgeCount = 0;
    Many<Node> nodes;
    Many<Edge> edges;

    template <class Io>
    void dwg(Io& io)
    {
        io.BL(firstId);
        io.BL(secondId);
        io.countHandles(nodeCount);
        io.sized(nodes, nodeCount);
        for (Node& n : nodes) {
            io.BL(n.index);
            io.BL(n.flags);
            io.BL(n.id);
            io.H(n.object, kHardOwner);
            for (int& v : n.data)
                io.BL(v);
        }
        io.countBL(edgeCount, 10);
        io.sized(edges, edgeCount);
        for (Edge& e : edges)
            for (int& v : e.values)
                io.BL(v);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbEvalGraph");
        io.integer(96, firstId);
        io.integer(97, secondId);
        io.uncounted(nodes, nodeCount, 91, [&](Node& n) {
            io.integer(91, n.index);
            io.integer(93, n.flags);
            io.integer(95, n.id);
            io.handle(360, n.object);
            for (int& v : n.data)
                io.integer(92, v);
        });
        static constexpr int kEdgeCodes[10] = {92, 93, 94, 91, 91, 92, 92, 92, 92, 92};
        io.uncounted(edges, edgeCount, 92, [&](Edge& e) {
            for (int i = 0; i < 10; ++i)
                io.integer(kEdgeCodes[i], e.values[i]);
        });
    }
};

}  // namespace kit::dwg::detail::kinds
