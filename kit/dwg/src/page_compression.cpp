#include "page_compression.h"

#include <system_error>

namespace kit::dwg::detail {

namespace {
// Batches waiting at most: the writer goes on while this many are compressed.
constexpr size_t kMostWaiting = 4;
}  // namespace

PageCompression::~PageCompression()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_waiting.clear();  // given up (the save failed): nothing more is compressed
    }
    m_changed.notify_all();
    m_thread.join();
}

void PageCompression::add(const uint8_t* data, size_t n)
{
    if (n == 0)
        return;
    if (m_inLine) {
        m_pages.add(data, n);
        return;
    }
    std::vector<uint8_t> batch;
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting.size() + (m_busy ? 1 : 0) < kMostWaiting || m_error; });
        if (m_error)
            return;  // finish() rethrows it
        if (!m_spare.empty()) {
            batch = std::move(m_spare.back());
            m_spare.pop_back();
        }
    }
    batch.assign(data, data + n);
    {
        std::lock_guard lock(m_mutex);
        m_waiting.push_back(std::move(batch));
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        return;
    try {
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No thread to be had: the pages are compressed here, this batch and all after it.
        m_inLine = true;
        std::vector<uint8_t> first = std::move(m_waiting.front());
        m_waiting.clear();
        m_pages.add(first.data(), first.size());
    }
}

void PageCompression::run()
{
    while (true) {
        std::vector<uint8_t> batch;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_waiting.empty() || m_closed; });
            if (m_waiting.empty())
                return;  // closed, everything done
            batch = std::move(m_waiting.front());
            m_waiting.pop_front();
            m_busy = true;  // still counted among those waiting: a full queue holds the writer back
        }
        try {
            m_pages.add(batch.data(), batch.size());
        } catch (...) {
            std::lock_guard lock(m_mutex);
            m_error = std::current_exception();
            m_waiting.clear();
            m_busy = false;
            m_changed.notify_all();
            return;
        }
        {
            std::lock_guard lock(m_mutex);
            m_busy = false;
            m_spare.push_back(std::move(batch));
        }
        m_changed.notify_all();
    }
}

void PageCompression::finish()
{
    if (m_thread.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            m_closed = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    if (m_error)
        std::rethrow_exception(m_error);
}

}  // namespace kit::dwg::detail
