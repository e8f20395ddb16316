#pragma once
// Compresses a section's pages on a thread of their own while the data after them is still being
// made: a writer hands over whole pages as they come and goes on, the compression runs beside
// it in the pages' order, and the pages are the same as those compressed in line.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "sections.h"

namespace kit::dwg::detail {

class PageCompression {
public:
    explicit PageCompression(CompressedPages& pages) : m_pages(pages) {}
    ~PageCompression();
    PageCompression(const PageCompression&) = delete;
    PageCompression& operator=(const PageCompression&) = delete;

    // Hands over data that follows what came before (copied: the caller may reuse its room).
    // Waits while a few batches are still waiting to be compressed, so that what is held stays
    // small.
    void add(const uint8_t* data, size_t n);
    // Waits until everything handed over is compressed; rethrows what the compression threw.
    void finish();

private:
    void run();

    CompressedPages& m_pages;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::vector<uint8_t>> m_waiting;
    std::vector<std::vector<uint8_t>> m_spare;  // batches' room, used again
    bool m_busy = false;  // a batch is being compressed
    bool m_closed = false;
    bool m_inLine = false;  // no thread could be started: add() compresses
    std::exception_ptr m_error;
};

}  // namespace kit::dwg::detail
