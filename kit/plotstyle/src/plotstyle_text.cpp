/*
 * Turns the text of a plot-style table into a tree of nodes and back. The parser keeps a stack of
 * open blocks and appends each new node to the innermost one, so children stay in file order,
 * repeated keys included. The writer walks the same tree recursively. The Node methods look up and
 * change direct children by key for PlotStyleTable.
 */
#include "plotstyle_text.h"

#include "kit/error.h"

namespace kit {

using Node = PlotStyleTable::Node;

// Linear search with an exact, case-sensitive match. When a key occurs twice the first one wins;
// the later one stays in the tree and is still written.
Node* Node::child(const char* name) const
{
    for (const auto& c : children)
        if (c->key == name)
            return c.get();
    return nullptr;
}

// An existing child is returned whatever its kind; isBlock counts only for a new one. Adding a
// child may reallocate the vector but never moves the nodes, so pointers held elsewhere stay
// valid.
Node* Node::childOrAdd(const char* name, bool isBlock)
{
    if (Node* c = child(name))
        return c;
    auto n = std::make_unique<Node>();
    n->key = name;
    n->block = isBlock;
    children.push_back(std::move(n));
    return children.back().get();
}

QByteArray Node::valueOf(const char* name, const QByteArray& fallback) const
{
    const Node* c = child(name);
    // The fallback covers a missing key or a block of that name. A key present with an empty value
    // returns that empty value.
    return c && !c->block ? c->value : fallback;
}

void Node::set(const char* name, const QByteArray& v)
{
    childOrAdd(name, false)->value = v;
}

namespace detail {

std::unique_ptr<Node> parsePlotStyleText(const QByteArray& text)
{
    auto root = std::make_unique<Node>();
    root->block = true;
    // The root stays at the bottom of the stack, so a size of 1 means that no block is open.
    std::vector<Node*> open{root.get()};
    qsizetype lineNo = 0;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        QByteArray line = text.mid(at, end - at);
        at = end + 1;
        ++lineNo;
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray t = line.trimmed();
        if (t.isEmpty())
            continue;
        if (t == "}") {
            if (open.size() == 1)
                throw Error(ErrorCode::BadValue, QStringLiteral("plot-style text line %1 closes a block that is not open").arg(lineNo));
            open.pop_back();
            continue;
        }
        auto n = std::make_unique<Node>();
        const qsizetype eq = t.indexOf('=');
        // An equals sign takes precedence over a closing brace character: "description=a{" is a
        // value, not the start of a block.
        if (eq < 0 && t.endsWith('{')) {
            n->key = t.chopped(1).trimmed();
            n->block = true;
        } else if (eq >= 0) {
            n->key = t.left(eq);
            // Taken from the untrimmed line, so blanks at the end of a value survive; the first
            // "=" is the same character in both strings.
            n->value = line.mid(line.indexOf('=') + 1);  // texts keep their blanks
        } else {
            n->key = t;
        }
        Node* added = n.get();
        open.back()->children.push_back(std::move(n));
        if (added->block) {
            // The stack includes the root, so 64 nested blocks pass and the 65th is refused. This
            // also bounds the recursion in writeNode.
            if (open.size() > 64)
                throw Error(ErrorCode::BadValue, QStringLiteral("plot-style text nests blocks too deeply"));
            open.push_back(added);
        }
    }
    if (open.size() != 1)
        throw Error(ErrorCode::BadValue, QStringLiteral("plot-style text ends inside the block \"%1\"").arg(QString::fromLatin1(open.back()->key)));
    return root;
}

namespace {
void writeNode(const Node& n, int depth, QByteArray& out)
{
    const QByteArray indent(depth, ' ');
    if (n.block) {
        out += indent + n.key + "{\n";
        for (const auto& c : n.children)
            writeNode(*c, depth + 1, out);
        out += indent + "}\n";
    } else {
        out += indent + n.key;
        // A null value marks a line that had no "="; an empty but non-null one is written as
        // "key=".
        if (!n.value.isNull())
            out += '=' + n.value;
        out += '\n';
    }
}
}  // namespace

// The root is only a container: its children start at depth 0 and it gets no braces of its own.
QByteArray writePlotStyleText(const Node& root)
{
    QByteArray out;
    for (const auto& c : root.children)
        writeNode(*c, 0, out);
    return out;
}

}  // namespace detail
}  // namespace kit
