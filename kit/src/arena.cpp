#include "kit/arena.h"

#include <sys/mman.h>

#include <algorithm>
#include <mutex>
#include <new>

namespace kit::detail {

namespace {
constexpr size_t kFirstBlock = size_t(64) << 10;  // small drawings stay small
constexpr size_t kLargestBlock = size_t(64) << 20;
constexpr size_t kHugePage = size_t(2) << 20;
// Blocks from this size on are aligned to huge pages and asked to use them; smaller ones (the
// first few of every drawing) keep ordinary pages, so a small drawing costs no 2 MiB page.
constexpr size_t kHugeFrom = size_t(4) << 20;
// Pages are brought in this far ahead of the next piece handed out.
constexpr size_t kPrepareStep = size_t(2) << 20;
// Blocks of destroyed drawings kept for the next ones, at most this much.
constexpr size_t kPoolLimit = size_t(1) << 30;

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

// The blocks of drawings that were destroyed, kept with their pages for the drawings read next
// (a process converting drawings one after another reads each into memory already in place, as
// the memory allocator's heap used to give it). Shared by the process's threads.
struct BlockPool {
    std::mutex mutex;
    std::vector<std::pair<char*, size_t>> blocks;
    size_t bytes = 0;

    char* take(size_t size)
    {
        std::lock_guard lock(mutex);
        for (auto it = blocks.begin(); it != blocks.end(); ++it) {
            if (it->second == size) {
                char* base = it->first;
                blocks.erase(it);
                bytes -= size;
                return base;
            }
        }
        return nullptr;
    }
    // False when the pool is full (the caller unmaps the block).
    bool give(char* base, size_t size)
    {
        std::lock_guard lock(mutex);
        if (bytes + size > kPoolLimit)
            return false;
        blocks.emplace_back(base, size);
        bytes += size;
        return true;
    }
};

BlockPool& blockPool()
{
    static BlockPool* pool = new BlockPool();  // never destroyed: drawings may outlive statics
    return *pool;
}

char* mapBlock(size_t size, bool huge)
{
    const size_t mapped = huge ? size + kHugePage : size;
    void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    char* base = static_cast<char*>(raw);
    if (huge) {
        // Whole huge pages: the unaligned head and tail go back.
        char* aligned = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(base) + kHugePage - 1) & ~uintptr_t(kHugePage - 1));
        if (aligned > base)
            munmap(base, size_t(aligned - base));
        if (base + mapped > aligned + size)
            munmap(aligned + size, size_t(base + mapped - (aligned + size)));
        base = aligned;
        madvise(base, size, MADV_HUGEPAGE);
    }
    return base;
}
}  // namespace

Arena::~Arena()
{
    for (const Block& b : m_blocks) {
        if (!b.pooled || !blockPool().give(b.base, b.size))
            munmap(b.base, b.size);
    }
}

void* Arena::allocateSlow(size_t n, size_t align)
{
    // Each block doubles the one before (up to a limit); a piece larger than a quarter of the
    // block it would start gets a block of its own size and the current block stays in use.
    size_t size = m_current == 0 ? kFirstBlock : std::min(kLargestBlock, m_current * 2);
    const bool own = n + align > size / 4;
    if (own)
        size = (n + align + 4095) & ~size_t(4095);
    m_blocks.reserve(m_blocks.size() + 1);
    if (own) {
        char* base = mapBlock(size, size >= kHugeFrom);
        m_blocks.push_back({base, size, false});
        // Brought in at once: it is filled right away (failure only means page faults).
        madvise(base, size, MADV_POPULATE_WRITE);
        return reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(base) + align - 1) & ~uintptr_t(align - 1));
    }
    char* base = blockPool().take(size);
    const bool reused = base != nullptr;
    if (!base)
        base = mapBlock(size, size >= kHugeFrom);
    m_blocks.push_back({base, size, true});
    m_current = size;
    m_next = base;
    m_end = base + size;
    // A block used before has its pages in place.
    m_populate = !reused;
    m_readyTo = reused ? m_end : base;
    return allocate(n, align);
}

// The pages up to a step past the next free byte are brought in with one call: on virtual
// machines a page fault costs far more than the page (tens of microseconds each).
void Arena::prepare()
{
    if (!m_populate) {
        m_readyTo = m_end;
        return;
    }
    char* to = m_readyTo;
    while (to < m_next)
        to += kPrepareStep;
    to = std::min(to, m_end);
    // Failure (an old kernel without the call) only means the pages come by faults.
    if (madvise(m_readyTo, size_t(to - m_readyTo), MADV_POPULATE_WRITE) != 0)
        m_populate = false;
    m_readyTo = to;
}

namespace {
size_t largeMapping(size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }
}  // namespace

void* allocateLarge(size_t bytes) { return mapBlock(largeMapping(bytes), true); }

void freeLarge(void* p, size_t bytes)
{
    if (p)
        munmap(p, largeMapping(bytes));
}

void populatePages(void* p, size_t bytes)
{
    // Whole pages inside the range only: the pages at its ends may hold other data.
    const uintptr_t from = (reinterpret_cast<uintptr_t>(p) + 4095) & ~uintptr_t(4095);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(p) + bytes) & ~uintptr_t(4095);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
}

void adviseHugePages(const void* p, size_t bytes)
{
    if (bytes < kHugeFrom)
        return;
    const uintptr_t from = (reinterpret_cast<uintptr_t>(p) + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(p) + bytes) & ~uintptr_t(kHugePage - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace kit::detail
