#pragma once
// Values by handle, for the database's objects and the DWG reader's object map. Drawings give
// out handles one after another, so most handles index an array directly (kept at most four
// slots per entry); the others go into an open-addressing table (linear probing, one array
// without a node per entry) where handle 0 marks a free slot (no object has it). A value-
// initialised V (nullptr, 0) means "none". Entries are only added, never removed.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "kit/arena.h"

namespace kit {

class Object;

namespace detail {

template <class V> class HashedHandles {
public:
    V find(uint64_t handle) const
    {
        if (handle == 0 || m_slots.empty())
            return V();
        for (size_t i = slotOf(handle);; i = (i + 1) & m_mask) {
            const Slot& s = m_slots[i];
            if (s.handle == handle)
                return s.value;
            if (s.handle == 0)
                return V();
        }
    }
    // Adds the value under its handle; false (and nothing changes) when the handle is taken.
    bool insert(uint64_t handle, V value)
    {
        if (handle == 0)
            return false;
        if ((m_size + 1) * 4 > m_slots.size() * 3)
            grow();
        for (size_t i = slotOf(handle);; i = (i + 1) & m_mask) {
            Slot& s = m_slots[i];
            if (s.handle == handle)
                return false;
            if (s.handle == 0) {
                s = {handle, value};
                ++m_size;
                return true;
            }
        }
    }
    size_t size() const { return m_size; }
    template <class F> void forEach(F f) const
    {
        for (const Slot& s : m_slots) {
            if (s.handle != 0)
                f(s.handle, s.value);
        }
    }

private:
    struct Slot {
        uint64_t handle;
        V value;
    };
    // Fibonacci hashing: handles of any pattern spread over the table.
    size_t slotOf(uint64_t handle) const { return size_t((handle * 0x9E3779B97F4A7C15ULL) >> m_shift); }
    void grow()
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        const size_t capacity = old.empty() ? 64 : old.size() * 2;
        m_slots.assign(capacity, Slot{0, V()});
        m_mask = capacity - 1;
        m_shift = 64 - __builtin_ctzll(capacity);
        for (const Slot& s : old) {
            if (s.handle == 0)
                continue;
            size_t i = slotOf(s.handle);
            while (m_slots[i].handle != 0)
                i = (i + 1) & m_mask;
            m_slots[i] = s;
        }
    }

    std::vector<Slot> m_slots;
    size_t m_size = 0;
    size_t m_mask = 0;
    int m_shift = 64;
};

// Handles in an array where they are dense, in a table where not.
template <class V> class HandleTable {
public:
    V find(uint64_t handle) const { return handle < m_dense.size() ? m_dense[size_t(handle)] : m_sparse.find(handle); }
    bool contains(uint64_t handle) const { return find(handle) != V(); }
    // Adds the value under its handle; false (and nothing changes) when the handle is taken or
    // the value is "none".
    bool insert(uint64_t handle, V value)
    {
        if (handle == 0 || value == V())
            return false;
        if (handle >= m_dense.size() && handle < denseLimit())
            growDense(handle);
        if (handle < m_dense.size()) {
            if (m_dense[size_t(handle)] != V())
                return false;
            m_dense[size_t(handle)] = value;
            ++m_size;
            return true;
        }
        if (!m_sparse.insert(handle, value))
            return false;
        ++m_size;
        return true;
    }
    size_t size() const { return m_size; }
    // Room for handles up to n in the array (see reserveLarge): a large drawing's handles then
    // fill it without copies.
    void reserve(size_t n)
    {
        reserveLarge(m_dense, n);
        m_reserved = std::max(m_reserved, n);
    }

private:
    // The array may reach four slots per entry (and a few thousand for small drawings).
    // Room reserved ahead (reserve) may be filled whatever the count.
    uint64_t denseLimit() const { return std::max<uint64_t>(4 * uint64_t(m_size + 1) + 4096, m_reserved); }
    void growDense(uint64_t handle)
    {
        const size_t size = size_t(std::min<uint64_t>(denseLimit(), std::max<uint64_t>(handle + 1, 2 * m_dense.size())));
        m_dense.resize(size, V());
        // Entries of the table that the array now covers move into it.
        HashedHandles<V> rest;
        m_sparse.forEach([&](uint64_t h, V v) {
            if (h < m_dense.size())
                m_dense[size_t(h)] = v;
            else
                rest.insert(h, v);
        });
        if (rest.size() != m_sparse.size())
            m_sparse = std::move(rest);
    }

    LargeVector<V> m_dense;
    HashedHandles<V> m_sparse;
    size_t m_size = 0;
    size_t m_reserved = 0;
};

// The database's objects by handle.
using HandleMap = HandleTable<Object*>;

}  // namespace detail
}  // namespace kit
