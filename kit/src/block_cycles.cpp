// Finding blocks that contain themselves (strongly connected blocks of the reference graph) and
// reporting them once per drawing.
#include "kit/block_cycles.h"

#include <algorithm>
#include <unordered_map>

#include "kit/database.h"

namespace kit {

BlockCycles::BlockCycles(const Database& db)
{
    const SymbolTable* table = db.blockTable();
    if (!table)
        return;
    std::vector<const BlockTableRecord*> nodes;
    std::unordered_map<const BlockTableRecord*, int> index;
    for (const SymbolTableRecord* r : table->records()) {
        const auto* b = cast<BlockTableRecord>(r);
        if (b && !b->isErased() && index.emplace(b, int(nodes.size())).second)
            nodes.push_back(b);
    }
    const int n = int(nodes.size());
    // The blocks each block refers to; a name is looked up once per block.
    std::vector<std::vector<int>> out(static_cast<size_t>(n));
    QHash<QString, int> byName;
    for (int v = 0; v < n; ++v) {
        byName.clear();
        for (const Entity* e : nodes[size_t(v)]->entities()) {
            const auto* ref = cast<BlockReference>(e);
            if (!ref || ref->isErased())
                continue;
            const QString name = ref->blockName();
            auto known = byName.constFind(name);
            if (known != byName.constEnd())
                continue;
            const auto* target = ref->blockTableRecord().as<BlockTableRecord>();
            const auto it = target ? index.find(target) : index.end();
            const int w = it == index.end() ? -1 : it->second;
            byName.insert(name, w);
            if (w == v)
                m_cyclic.insert(target);
            else if (w >= 0)
                out[size_t(v)].push_back(w);
        }
    }
    // Tarjan's strongly connected components, without recursion (nesting may be deep).
    std::vector<int> order(size_t(n), -1), low(size_t(n), 0), stack;
    std::vector<char> onStack(size_t(n), 0);
    struct Frame {
        int v;
        size_t next;
    };
    std::vector<Frame> calls;
    int counter = 0;
    auto visit = [&](int v) {
        order[size_t(v)] = low[size_t(v)] = counter++;
        stack.push_back(v);
        onStack[size_t(v)] = 1;
        calls.push_back({v, 0});
    };
    for (int s = 0; s < n; ++s) {
        if (order[size_t(s)] >= 0)
            continue;
        visit(s);
        while (!calls.empty()) {
            const int v = calls.back().v;
            const std::vector<int>& edges = out[size_t(v)];
            if (calls.back().next < edges.size()) {
                const int w = edges[calls.back().next++];
                if (order[size_t(w)] < 0)
                    visit(w);
                else if (onStack[size_t(w)])
                    low[size_t(v)] = std::min(low[size_t(v)], order[size_t(w)]);
                continue;
            }
            calls.pop_back();
            if (!calls.empty())
                low[size_t(calls.back().v)] = std::min(low[size_t(calls.back().v)], low[size_t(v)]);
            if (low[size_t(v)] != order[size_t(v)])
                continue;
            // v is the root of a component: more than one block in it makes a cycle.
            const auto first = std::find(stack.rbegin(), stack.rend(), v).base() - 1;
            const bool cycle = stack.end() - first > 1;
            for (auto it = first; it != stack.end(); ++it) {
                onStack[size_t(*it)] = 0;
                if (cycle)
                    m_cyclic.insert(nodes[size_t(*it)]);
            }
            stack.erase(first, stack.end());
        }
    }
}

bool BlockPath::enter(const BlockTableRecord* b)
{
    if (!b)
        return false;
    if (std::find(m_path.begin(), m_path.end(), b) != m_path.end()) {
        if (const Database* db = b->database())
            db->reportBlockCycle(b);
        return false;
    }
    m_path.push_back(b);
    return true;
}

void Database::reportBlockCycle(const BlockTableRecord* block) const
{
    if (!block || !m_reportedCycles.insert(block).second || !m_services)
        return;
    m_services->auditPrintReport(
        QStringLiteral("Block \"%1\" contains a reference to itself; the reference is left as it is").arg(block->name()));
}

}  // namespace kit
