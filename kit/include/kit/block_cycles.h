#pragma once
// Blocks that contain themselves: block records whose references lead back to them (a reference
// to the block itself, or A -> B -> A). Walks that follow block references leave such references
// as they are, report the cycle once (Database::reportBlockCycle) and go on.
#include <unordered_set>
#include <vector>

namespace kit {

class BlockTableRecord;
class Database;

// The block records on a cycle of block references (INSERT, MINSERT), found in one pass over the
// drawing as it is when made.
class BlockCycles {
public:
    explicit BlockCycles(const Database& db);
    // True when following references from the block can lead back to it.
    bool isCyclic(const BlockTableRecord* b) const { return m_cyclic.contains(b); }
    bool empty() const { return m_cyclic.empty(); }

private:
    std::unordered_set<const BlockTableRecord*> m_cyclic;
};

// The blocks a depth-first walk is inside, outermost first: the walk enters a block before it
// walks the block's entities and leaves it afterwards.
class BlockPath {
public:
    // Enters the block; false, with the cycle reported once, when the walk is inside it already
    // (false for no block too).
    bool enter(const BlockTableRecord* b);
    void leave() { m_path.pop_back(); }
    int depth() const { return int(m_path.size()); }

private:
    std::vector<const BlockTableRecord*> m_path;
};

// Enters a block of a path for its own lifetime, when the walk is not inside it already.
class BlockPathEntry {
public:
    BlockPathEntry(BlockPath& path, const BlockTableRecord* b) : m_path(path), m_entered(path.enter(b)) {}
    ~BlockPathEntry()
    {
        if (m_entered)
            m_path.leave();
    }
    BlockPathEntry(const BlockPathEntry&) = delete;
    BlockPathEntry& operator=(const BlockPathEntry&) = delete;
    bool entered() const { return m_entered; }

private:
    BlockPath& m_path;
    bool m_entered;
};

}  // namespace kit
