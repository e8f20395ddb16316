// The objects of dynamic blocks and the evaluation graph their nodes hang in, from their DXF
// groups (the mirror of map/map_dynamic_blocks.cpp and map/map_evaluation.cpp). Each layer of a
// node (expression, block element, parameter, grip, action) is written from the groups of its
// own subclass, in the order the object stores it.
#include <vector>

#include "writer.h"

namespace kit::dwg::detail {

namespace {

double number(const Group& x) { return x.type == ValueType::Double ? x.d : double(x.i); }

// A named link to a property of another node: its id and the property's name.
struct Connection {
    int32_t id = 0;
    QByteArray name;
};

void writeConnection(Writer& w, Out& o, const Connection& c)
{
    o.d.BL(c.id);
    w.text(o, c.name);
}

// The links after the count group `countCode`: id and name groups in turn.
std::vector<Connection> connectionsAfter(GroupView g, int countCode, int idCode, int nameCode)
{
    std::vector<Connection> out;
    const int at = g.find(countCode);
    if (at < 0)
        return out;
    for (int k = at + 1; k + 1 < g.end() && g.at(k).code == idCode && g.at(k + 1).code == nameCode; k += 2)
        out.push_back({int32_t(g.at(k).i), unescapedText(g.at(k + 1).text)});
    return out;
}

void writeConnections(Writer& w, Out& o, const std::vector<Connection>& cs)
{
    o.d.BS(int16_t(cs.size()));
    for (const Connection& c : cs)
        writeConnection(w, o, c);
}

Connection connectionOf(GroupView g, int idCode, int nameCode)
{
    return {int32_t(g.integer(idCode)), g.text(nameCode)};
}

// The expression's value types the groups can give: none (block elements) and a real.
constexpr int kNoValue = -9999;

}  // namespace

void writeEvalExpr(Out& o, GroupView all)
{
    const GroupView g = all.sub("AcDbEvalExpr");
    BitWriter& d = o.d;
    d.BL(-1);  // the parent node: not in the groups
    d.BL(int32_t(g.integer(98)));
    d.BL(int32_t(g.integer(99)));
    const int code = int(g.integer(70, kNoValue));
    d.BS(int16_t(code));
    if (code == 40)
        d.BD(g.dbl(140));
    d.BL(int32_t(g.integer(90)));
}

namespace {

void blockElement(Writer& w, Out& o, GroupView all)
{
    writeEvalExpr(o, all);
    const GroupView g = all.sub("AcDbBlockElement");
    w.text(o, g.text(300));
    o.d.BL(int32_t(g.integer(98)));
    o.d.BL(int32_t(g.integer(99)));
    o.d.BL(int32_t(g.integer(1071)));
}

void blockParameter(Writer& w, Out& o, GroupView all)
{
    blockElement(w, o, all);
    const GroupView g = all.sub("AcDbBlockParameter");
    o.d.B(g.integer(280) != 0);
    o.d.B(g.integer(281) != 0);
}

void onePointParameter(Writer& w, Out& o, GroupView all)
{
    blockParameter(w, o, all);
    const GroupView g = all.sub("AcDbBlock1PtParameter");
    o.d.BD3(g.point(1010));
    writeConnections(w, o, connectionsAfter(g, 170, 91, 301));
    writeConnections(w, o, connectionsAfter(g, 171, 92, 302));
    o.d.BL(int32_t(g.integer(93)));
}

void twoPointParameter(Writer& w, Out& o, GroupView all)
{
    blockParameter(w, o, all);
    const GroupView g = all.sub("AcDbBlock2PtParameter");
    o.d.BD3(g.point(1010));
    o.d.BD3(g.point(1011));
    for (int i = 0; i < 4; ++i)
        writeConnections(w, o, connectionsAfter(g, 171 + i, 92 + i, 301 + i));
    // The four grips after their count (170).
    const int count = g.find(170);
    for (int i = 0; i < 4; ++i) {
        const int k = count < 0 ? -1 : count + 1 + i;
        o.d.BL(k >= 0 && k < g.end() && g.at(k).code == 91 ? int32_t(g.at(k).i) : 0);
    }
    o.d.BS(int16_t(g.integer(177)));
}

int linearParameter(Writer& w, Out& o, GroupView all)
{
    twoPointParameter(w, o, all);
    const GroupView g = all.sub("AcDbBlockLinearParameter");
    w.text(o, g.text(305));
    w.text(o, g.text(306));
    o.d.BD(g.dbl(140));
    // The value set: type, range, increment, the listed values.
    o.d.BL(int32_t(g.integer(96)));
    o.d.BD(g.dbl(141));
    o.d.BD(g.dbl(142));
    o.d.BD(g.dbl(143));
    const std::vector<int> values = g.all(144);
    o.d.BS(int16_t(values.size()));
    for (int k : values)
        o.d.BD(number(g.at(k)));
    return w.classType("BLOCKLINEARPARAMETER");
}

int visibilityParameter(Writer& w, Out& o, GroupView all)
{
    onePointParameter(w, o, all);
    const GroupView g = all.sub("AcDbBlockVisibilityParameter");
    BitWriter& d = o.d;
    d.B(g.integer(281) != 0);
    w.text(o, g.text(301));
    w.text(o, g.text(302));
    d.B(g.integer(91) != 0);
    const std::vector<int> entities = g.all(331);
    d.BL(int32_t(entities.size()));
    for (int k : entities)
        o.handle(SoftPointer, w.keptOrNull(g.at(k).h));
    // The states: a name (303), the entities shown (332), the nodes (333).
    const std::vector<int> names = g.all(303);
    d.BL(int32_t(names.size()));
    for (size_t s = 0; s < names.size(); ++s) {
        w.text(o, unescapedText(g.at(names[s]).text));
        const int end = s + 1 < names.size() ? names[s + 1] : g.end();
        for (int code : {332, 333}) {
            std::vector<uint64_t> handles;
            for (int k = names[s] + 1; k < end; ++k)
                if (g.at(k).code == code)
                    handles.push_back(g.at(k).h);
            d.BL(int32_t(handles.size()));
            for (uint64_t h : handles)
                o.handle(SoftPointer, w.keptOrNull(h));
        }
    }
    return w.classType("BLOCKVISIBILITYPARAMETER");
}

void blockGrip(Writer& w, Out& o, GroupView all)
{
    blockElement(w, o, all);
    const GroupView g = all.sub("AcDbBlockGrip");
    o.d.BL(int32_t(g.integer(91)));
    o.d.BL(int32_t(g.integer(92)));
    o.d.BD3(g.point(1010));
    o.d.B(g.integer(280) != 0);
    o.d.BL(int32_t(g.integer(93)));
}

int gripLocationComponent(Writer& w, Out& o, GroupView all)
{
    writeEvalExpr(o, all);
    const GroupView g = all.sub("AcDbBlockGripExpr");
    writeConnection(w, o, connectionOf(g, 91, 300));
    return w.classType("BLOCKGRIPLOCATIONCOMPONENT");
}

void blockAction(Writer& w, Out& o, GroupView all)
{
    blockElement(w, o, all);
    const GroupView g = all.sub("AcDbBlockAction");
    BitWriter& d = o.d;
    d.BD3(g.point(1010));
    const std::vector<int> entities = g.all(330);
    d.BL(int32_t(entities.size()));
    for (int k : entities)
        o.handle(SoftPointer, w.keptOrNull(g.at(k).h));
    const std::vector<int> parameters = g.all(91);
    d.BL(int32_t(parameters.size()));
    for (int k : parameters)
        d.BL(int32_t(g.at(k).i));
}

int scaleAction(Writer& w, Out& o, GroupView all)
{
    blockAction(w, o, all);
    const GroupView b = all.sub("AcDbBlockActionWithBasePt");
    BitWriter& d = o.d;
    d.BD3(b.point(1011));
    writeConnection(w, o, connectionOf(b, 92, 301));
    writeConnection(w, o, connectionOf(b, 93, 302));
    d.B(b.integer(280) != 0);
    d.BD3(b.point(1012));
    const GroupView g = all.sub("AcDbBlockScaleAction");
    for (int i = 0; i < 3; ++i)
        writeConnection(w, o, connectionOf(g, 94 + i, 303 + i));
    d.RC(0);
    return w.classType("BLOCKSCALEACTION");
}

// The nodes (91 index, 93 flags, 95 id, 360 the node's object, four 92) and the edges (92, 93,
// 94, two 91, five 92) of the graph; the DXF gives no counts.
int evaluationGraph(Writer& w, Out& o, GroupView all)
{
    const GroupView g = all.sub("AcDbEvalGraph");
    BitWriter& d = o.d;
    d.BL(int32_t(g.integer(96)));
    d.BL(int32_t(g.integer(97)));
    int k = g.find(97);
    k = k < 0 ? g.end() : k + 1;
    constexpr int kNode = 8, kEdge = 10;
    int nodesAt = k;
    while (k + kNode <= g.end() && g.at(k).code == 91 && g.at(k + 3).code == 360)
        k += kNode;
    const int nodes = (k - nodesAt) / kNode;
    d.BL(nodes);
    for (int n = 0; n < nodes; ++n, nodesAt += kNode) {
        for (int i : {0, 1, 2})
            d.BL(int32_t(g.at(nodesAt + i).i));
        o.handle(HardOwner, w.keptOrNull(g.at(nodesAt + 3).h));
        for (int i = 4; i < kNode; ++i)
            d.BL(int32_t(g.at(nodesAt + i).i));
    }
    const int edgesAt = k;
    while (k + kEdge <= g.end() && g.at(k).code == 92)
        k += kEdge;
    d.BL((k - edgesAt) / kEdge);
    for (int e = edgesAt; e < k; ++e)
        d.BL(int32_t(g.at(e).i));
    return w.classType("ACAD_EVALUATION_GRAPH");
}

}  // namespace

bool evalExprWritable(GroupView all)
{
    const int64_t code = all.sub("AcDbEvalExpr").integer(70, kNoValue);
    return code == kNoValue || code == 40;
}

int writeDynamicBlockObject(Writer& w, Out& o, std::string_view kind, GroupView all)
{
    if (kind == "ACDB_DYNAMICBLOCKPURGEPREVENTER_VERSION") {
        o.d.BS(int16_t(all.sub("AcDbDynamicBlockPurgePreventer").integer(70)));
        // The block it keeps: the record whose extension dictionary holds it (the DXF leaves
        // the reference out; AutoCAD's files carry it in every release).
        const DxfObject* self = w.object(all.handle(5));
        const DxfObject* dictionary = self ? w.object(self->owner) : nullptr;
        o.handle(HardPointer, dictionary ? w.keptOrNull(dictionary->owner) : 0);
        return w.classType("ACDB_DYNAMICBLOCKPURGEPREVENTER_VERSION");
    }
    if (kind == "BLOCKVISIBILITYPARAMETER")
        return visibilityParameter(w, o, all);
    if (kind == "BLOCKLINEARPARAMETER")
        return linearParameter(w, o, all);
    if (kind == "BLOCKVISIBILITYGRIP") {
        blockGrip(w, o, all);
        return w.classType("BLOCKVISIBILITYGRIP");
    }
    if (kind == "BLOCKLINEARGRIP") {
        blockGrip(w, o, all);
        const GroupView g = all.sub("AcDbBlockLinearGrip");
        o.d.BD3(Point3{g.dbl(140), g.dbl(141), g.dbl(142)});
        return w.classType("BLOCKLINEARGRIP");
    }
    if (kind == "BLOCKSCALEACTION")
        return scaleAction(w, o, all);
    if (kind == "BLOCKGRIPLOCATIONCOMPONENT")
        return gripLocationComponent(w, o, all);
    if (kind == "ACAD_EVALUATION_GRAPH")
        return evaluationGraph(w, o, all);
    return -1;
}

}  // namespace kit::dwg::detail
