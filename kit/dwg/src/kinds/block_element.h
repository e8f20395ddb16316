#pragma once
// The nodes of a dynamic block's evaluation graph, built in layers: expression, block element,
// then parameter (one- or two-point), grip or action, each kind adding its fields after those of
// the layer below (in the object) and as a subclass of its own (in the DXF). With them the purge
// preventer a dynamic block's record keeps.
#include <QByteArray>

#include "evaluation.h"
#include "kind_io.h"

namespace kit::dwg::detail::kinds {

// A named link to a property of another node of the graph.
struct Connection {
    int id = 0;
    QByteArray name;

    template <class Io>
    void dwg(Io& io)
    {
        io.BL(id);
        io.T(name);
    }
};

// The links of one displacement of a parameter's point, after their count.
struct Connections {
    int count = 0;
    Many<Connection> items;

    template <class Io>
    void dwg(Io& io)
    {
        io.countBS(count, 2);
        io.sized(items, count);
        for (Connection& c : items)
            c.dwg(io);
    }
    template <class Io>
    void dxf(Io& io, int countCode, int idCode, int nameCode)
    {
        io.integer(countCode, count);
        io.items(items, count, [&](Connection& c) {
            io.integer(idCode, c.id);
            io.text(nameCode, c.name);
        });
    }
};

// AcDbBlockElement: the element's name and its version.
struct BlockElement : EvalExpr {
    static constexpr bool kReused = true;
    QByteArray name;
    int elementMajor = 0, elementMinor = 0, elementFlags = 0;

    template <class Io>
    void dwg(Io& io)
    {
        EvalExpr::dwg(io);
        io.T(name);
        io.BL(elementMajor);
        io.BL(elementMinor);
        io.BL(elementFlags);
    }
    template <class Io>
    void dxf(Io& io)
    {
        EvalExpr::dxf(io);
        io.marker("AcDbBlockElement");
        io.text(300, name);
        io.integer(98, elementMajor);
        io.integer(99, elementMinor);
        io.integer(1071, elementFlags);
    }
};

struct BlockParameter : BlockElement {
    int showProperties = 0, chainActions = 0;

    template <class Io>
    void dwg(Io& io)
    {
        BlockElement::dwg(io);
        bit(io, showProperties);
        bit(io, chainActions);
    }
    template <class Io>
    void dxf(Io& io)
    {
        BlockElement::dxf(io);
        io.marker("AcDbBlockParameter");
        io.integer(280, showProperties);
        io.integer(281, chainActions);
    }
};

// A parameter of one point: its location, the links of its two displacements and its grip.
struct Block1PtParameter : BlockParameter {
    Point3 location;
    Connections x, y;
    int grip = 0;

    template <class Io>
    void dwg(Io& io)
    {
        BlockParameter::dwg(io);
        io.BD3(location);
        x.dwg(io);
        y.dwg(io);
        io.BL(grip);
    }
    template <class Io>
    void dxf(Io& io)
    {
        BlockParameter::dxf(io);
        io.marker("AcDbBlock1PtParameter");
        io.point(1010, location);
        io.integer(93, grip);
        x.dxf(io, 170, 91, 301);
        y.dxf(io, 171, 92, 302);
    }
};

// A parameter of two points: the points, the links of four displacements, four grips and which
// point is the base.
struct Block2PtParameter : BlockParameter {
    Point3 first, second;
    Connections displacements[4];
    int gripCount = 4;  // group 170: always the four grips
    int grips[4] = {};
    int baseLocation = 0;

    template <class Io>
    void dwg(Io& io)
    {
        BlockParameter::dwg(io);
        io.BD3(first);
        io.BD3(second);
        for (Connections& c : displacements)
            c.dwg(io);
        for (int& g : grips)
            io.BL(g);
        io.BS(baseLocation);
    }
    template <class Io>
    void dxf(Io& io)
    {
        BlockParameter::dxf(io);
        io.marker("AcDbBlock2PtParameter");
        io.point(1010, first);
        io.point(1011, second);
        io.integer(170, gripCount);
        io.inOrder([&] {
            for (int& g : grips)
                io.integer(91, g);
        });
        for (int i = 0; i < 4; ++i)
            displacements[i].dxf(io, 171 + i, 92 + i, 301 + i);
        io.integer(177, baseLocation);
    }
};

// The values a parameter may take: a range with an increment, or a list.
struct ValueSet {
    QByteArray name;  // group 307, empty in every file seen
    int type = 0;
    double minimum = 0, maximum = 0, increment = 0;
    int count = 0;
    Many<double> values;

    template <class Io>
    void dwg(Io& io)
    {
        io.BL(type);
        io.BD(minimum);
        io.BD(maximum);
        io.BD(increment);
        io.countBS(count, 2);
        io.sized(values, count);
        for (double& v : values)
            io.BD(v);
    }
    template <class Io>
    void dxf(Io& io)
    {
        io.text(307, name);
        io.integer(96, type);
        io.real(141, minimum);
        io.real(142, maximum);
        io.real(143, increment);
        io.integer(175, count);
        io.items(values, count, [&](double& v) { io.real(144, v); });
    }
};

struct BlockLinearParameter : Block2PtParameter {
    static constexpr const char* kName = "BLOCKLINEARPARAMETER";
    QByteArray label, description;
    double labelOffset = 0;
    ValueSet valueSet;

    template <class Io>
    void dwg(Io& io)
    {
        Block2PtParameter::dwg(io);
        io.T(label);
        io.T(description);
        io.BD(labelOffset);
        valueSet.dwg(io);
    }
    template <class Io>
    void dxf(Io& io)
    {
        Block2PtParameter::dxf(io);
        io.marker("AcDbBlockLinearParameter");
        io.text(305, label);
        io.text(306, description);
        io.real(140, labelOffset);
        valueSet.dxf(io);
    }
};

// The visibility states of a block: the entities the parameter governs, then each state with
// the entities it shows and its nodes.
struct BlockVisibilityParameter : Block1PtParameter {
    static constexpr const char* kName = "BLOCKVISIBILITYPARAMETER";
    struct State {
        QByteArray name;
        int shownCount = 0, nodeCount = 0;
        Many<uint64_t> shown, nodes;
    };
    // Two flags whose meaning is not known; the DXF shows them as groups 281 and 91.
    int flag281 = 0, flag91 = 0;
    QByteArray name, description;
    int entityCount = 0, stateCount = 0;
    Many<uint64_t> entities;
    Many<State> states;

    template <class Io>
    void dwg(Io& io)
    {
        Block1PtParameter::dwg(io);
        bit(io, flag281);
        io.T(name);
        io.T(description);
        bit(io, flag91);
        io.countHandles(entityCount);
        io.sized(entities, entityCount);
        for (uint64_t& h : entities)
            io.H(h, kSoftPointer);
        io.countBL(stateCount, 2);
        io.sized(states, stateCount);
        for (State& s : states) {
            io.T(s.name);
            io.countHandles(s.shownCount);
            io.sized(s.shown, s.shownCount);
            for (uint64_t& h : s.shown)
                io.H(h, kSoftPointer);
            io.countHandles(s.nodeCount);
            io.sized(s.nodes, s.nodeCount);
            for (uint64_t& h : s.nodes)
                io.H(h, kSoftPointer);
        }
    }
    template <class Io>
    void dxf(Io& io)
    {
        Block1PtParameter::dxf(io);
        io.marker("AcDbBlockVisibilityParameter");
        io.integer(281, flag281);
        io.text(301, name);
        io.text(302, description);
        io.integer(91, flag91);
        io.integer(93, entityCount);
        io.items(entities, entityCount, [&](uint64_t& h) { io.handle(331, h); });
        io.integer(92, stateCount);
        io.items(states, stateCount, [&](State& s) {
            io.text(303, s.name);
            io.integer(94, s.shownCount);
            io.items(s.shown, s.shownCount, [&](uint64_t& h) { io.handle(332, h); });
            io.integer(95, s.nodeCount);
            io.items(s.nodes, s.nodeCount, [&](uint64_t& h) { io.handle(333, h); });
        });
    }
};

// A grip: the nodes it moves, its location and its cycling.
struct BlockGrip : BlockElement {
    int xNode = 0, yNode = 0;
    Point3 location;
    int cycling = 0, cyclingWeight = 0;

    template <class Io>
    void dwg(Io& io)
    {
        BlockElement::dwg(io);
        io.BL(xNode);
        io.BL(yNode);
        io.BD3(location);
        bit(io, cycling);
        io.BL(cyclingWeight);
    }
    template <class Io>
    void dxf(Io& io)
    {
        BlockElement::dxf(io);
        io.marker("AcDbBlockGrip");
        io.integer(91, xNode);
        io.integer(92, yNode);
        io.point(1010, location);
        io.integer(280, cycling);
        io.integer(93, cyclingWeight);
    }
};

struct BlockVisibilityGrip : BlockGrip {
    static constexpr const char* kName = "BLOCKVISIBILITYGRIP";

    template <class Io>
    void dxf(Io& io)
    {
        BlockGrip::dxf(io);
        io.marker("AcDbBlockVisibilityGrip");
    }
};

struct BlockLinearGrip : BlockGrip {
    static constexpr const char* kName = "BLOCKLINEARGRIP";
    Point3 orientation;

    template <class Io>
    void dwg(Io& io)
    {
        BlockGrip::dwg(io);
        io.BD3(orientation);
    }
    template <class Io>
    void dxf(Io& io)
    {
        BlockGrip::dxf(io);
        io.marker("AcDbBlockLinearGrip");
        io.real(140, orientation.x);
        io.real(141, orientation.y);
        io.real(142, orientation.z);
    }
};

// An expression locating a grip: a link to a property of a node.
struct BlockGripLocationComponent : EvalExpr {
    static constexpr const char* kName = "BLOCKGRIPLOCATIONCOMPONENT";
    Connection link;

    template <class Io>
    void dwg(Io& io)
    {
        EvalExpr::dwg(io);
        link.dwg(io);
    }
    template <class Io>
    void dxf(Io& io)
    {
        EvalExpr::dxf(io);
        io.marker("AcDbBlockGripExpr");
        io.integer(91, link.id);
        io.text(300, link.name);
    }
};

// An action: the entities it acts on, the parameters it follows, where its label is.
struct BlockAction : BlockElement {
    Point3 labelPosition;
    int entityCount = 0, parameterCount = 0;
    Many<uint64_t> entities;
    Many<int> parameters;

    template <class Io>
    void dwg(Io& io)
    {
        BlockElement::dwg(io);
        io.BD3(labelPosition);
        io.countHandles(entityCount);
        io.sized(entities, entityCount);
        for (uint64_t& h : entities)
            io.H(h, kSoftPointer);
        io.countBL(parameterCount, 2);
        io.sized(parameters, parameterCount);
        for (int& p : parameters)
            io.BL(p);
    }
    template <class Io>
    void dxf(Io& io)
    {
        BlockElement::dxf(io);
        io.marker("AcDbBlockAction");
        io.integer(70, parameterCount);
        io.items(parameters, parameterCount, [&](int& p) { io.integer(91, p); });
        io.integer(71, entityCount);
        io.items(entities, entityCount, [&](uint64_t& h) { io.handle(330, h); });
        io.point(1010, labelPosition);
    }
};

struct BlockActionWithBasePt : BlockAction {
    Point3 base, offset;
    Connection x, y;
    int dependent = 0;

    template <class Io>
    void dwg(Io& io)
    {
        BlockAction::dwg(io);
        io.BD3(base);
        x.dwg(io);
        y.dwg(io);
        bit(io, dependent);
        io.BD3(offset);
    }
    template <class Io>
    void dxf(Io& io)
    {
        BlockAction::dxf(io);
        io.marker("AcDbBlockActionWithBasePt");
        io.integer(92, x.id);
        io.integer(93, y.id);
        io.text(301, x.name);
        io.text(302, y.name);
        io.point(1011, base);
        io.integer(280, dependent);
        io.point(1012, offset);
    }
};

struct BlockScaleAction : BlockActionWithBasePt {
    static constexpr const char* kName = "BLOCKSCALEACTION";
    Connection scales[3];
    int unknownByte = 0;  // not in the DXF; 0 in every file seen

    template <class Io>
    void dwg(Io& io)
    {
        BlockActionWithBasePt::dwg(io);
        for (Connection& c : scales)
            c.dwg(io);
        io.RC(unknownByte);
    }
    template <class Io>
    void dxf(Io& io)
    {
        BlockActionWithBasePt::dxf(io);
        io.marker("AcDbBlockScaleAction");
        for (int i = 0; i < 3; ++i)
            io.integer(94 + i, scales[i].id);
        for (int i = 0; i < 3; ++i)
            io.text(303 + i, scales[i].name);
    }
};

// Keeps a dynamic block's definition from being purged: its version and the block record whose
// extension dictionary holds it (the DXF leaves the reference out; AutoCAD's files carry it in
// every release).
struct DynamicBlockPurgePreventer {
    static constexpr const char* kName = "ACDB_DYNAMICBLOCKPURGEPREVENTER_VERSION";
    int version = 0;
    uint64_t block = 0;

    template <class Io>
    void dwg(Io& io)
    {
        io.BS(version);
        io.H(block, kHardPointer);
    }
    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbDynamicBlockPurgePreventer");
        io.integer(70, version);
        io.ownerOfOwner(block);
    }
};

}  // namespace kit::dwg::detail::kinds
