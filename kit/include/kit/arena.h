#pragma once
// Memory a drawing keeps as long as it lives: its objects and their groups are handed out one
// after another from large blocks and given back all at once with the drawing. A drawing read
// from a file holds millions of small pieces; taken from the blocks they need no allocation
// each, and the blocks' pages are brought in many at a time (huge pages where the system
// allows them) instead of one page fault per 4 KiB of memory touched.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kit::detail {

class Arena {
public:
    Arena() = default;
    ~Arena();
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // n bytes aligned to align (a power of two up to 4096); never null (throws bad_alloc).
    void* allocate(size_t n, size_t align = alignof(std::max_align_t))
    {
        const uintptr_t at = (reinterpret_cast<uintptr_t>(m_next) + (align - 1)) & ~uintptr_t(align - 1);
        if (n <= size_t(reinterpret_cast<uintptr_t>(m_end) - at) && m_next) {
            m_next = reinterpret_cast<char*>(at + n);
            if (m_next > m_readyTo)
                prepare();
            return reinterpret_cast<void*>(at);
        }
        return allocateSlow(n, align);
    }

private:
    struct Block {
        char* base;
        size_t size;
        bool pooled;  // one of the usual sizes, given to the next drawing when this one is gone
    };
    void* allocateSlow(size_t n, size_t align);
    void prepare();

    std::vector<Block> m_blocks;
    char* m_next = nullptr;     // the next free byte of the current block
    char* m_end = nullptr;      // the end of the current block
    char* m_readyTo = nullptr;  // the current block's pages before this are in place
    bool m_populate = false;    // the current block's pages are brought in ahead of use
    size_t m_current = 0;       // the size of the current block
};

// Asks for huge pages for the whole 2 MiB pages inside [p, p + bytes) (large lists the drawing
// keeps: the objects, their handles, model space). Only a hint; small ranges are left alone.
void adviseHugePages(const void* p, size_t bytes);

// Reserves room for n entries in a list that will grow large, with huge pages for it: growing
// then neither copies the list nor faults its pages in one by one. Room never used is never
// touched, so generous estimates cost address space only.
template <class Vector> void reserveLarge(Vector& v, size_t n)
{
    if (n <= v.capacity())
        return;
    v.reserve(n);
    adviseHugePages(v.data(), v.capacity() * sizeof(*v.data()));
}

// Brings in the pages of [p, p + bytes) with one call, where a page fault each would cost far
// more on a virtual machine (only a hint: what fails comes by faults). For room that will all be
// written.
void populatePages(void* p, size_t bytes);

// Reserves room for exactly n entries of a list that will take them all: its pages are brought
// in at once (see populatePages).
template <class Vector> void reserveFilled(Vector& v, size_t n)
{
    reserveLarge(v, n);
    populatePages(v.data(), n * sizeof(*v.data()));
}

// Room for the large buffers of one piece of work (a save's lists and streams): from
// kLargeFrom bytes on it is mapped for the buffer in whole huge pages, so that its memory comes
// in 2 MiB at a time instead of one page fault per 4 KiB touched; room never touched costs
// address space only. Smaller buffers come from the usual allocator. `freeLarge` takes the
// size `allocateLarge` was given.
inline constexpr size_t kLargeFrom = size_t(1) << 20;
void* allocateLarge(size_t bytes);
void freeLarge(void* p, size_t bytes);

// The allocator of lists that may grow large (see allocateLarge).
template <class T> struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <class U> LargeAllocator(const LargeAllocator<U>&) {}
    T* allocate(size_t n)
    {
        if (n * sizeof(T) >= kLargeFrom)
            return static_cast<T*>(allocateLarge(n * sizeof(T)));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, size_t n)
    {
        if (n * sizeof(T) >= kLargeFrom)
            freeLarge(p, n * sizeof(T));
        else
            std::allocator<T>().deallocate(p, n);
    }
    template <class U> bool operator==(const LargeAllocator<U>&) const { return true; }
};

template <class T> using LargeVector = std::vector<T, LargeAllocator<T>>;

}  // namespace kit::detail
