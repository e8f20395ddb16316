#pragma once
// What both DWG page decompressors (R2004 and R2007) share: the input and output positions with
// the checks on them, and the back-reference copy (count bytes from offset bytes behind the
// output position; a reference may overlap what it writes: then byte by byte, so the bytes it
// has just written repeat).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "kit/dwg/format_error.h"

namespace kit::dwg::detail {

class PageDecoder {
protected:
    // endMessage: what a read past the input is called in the error.
    PageDecoder(const uint8_t* src, size_t srcSize, uint8_t* out, size_t outSize, const char* endMessage)
        : m_begin(src), m_src(src), m_end(src + srcSize), m_out(out), m_outSize(outSize), m_endMessage(endMessage)
    {
    }

    [[noreturn]] void fail(const char* what) const
    {
        throw FormatError(ErrorCode::BadCompressedData, std::string("corrupt compressed DWG page: ") + what
                                                            + " at input byte " + std::to_string(m_src - m_begin));
    }

    uint8_t next()
    {
        if (m_src >= m_end)
            fail(m_endMessage);
        return *m_src++;
    }

    // A literal run of n bytes must lie inside the input and fit the page.
    void checkLiteral(size_t n) const
    {
        if (n > size_t(m_end - m_src))
            fail("literal run past the input");
        if (n > m_outSize - m_pos)
            fail("literal run past the page");
    }

    void copyBack(size_t offset, size_t count)
    {
        if (offset == 0 || offset > m_pos)
            fail("back reference before the page start");
        if (count > m_outSize - m_pos)
            fail("back reference past the page");
        const uint8_t* from = m_out + m_pos - offset;
        if (offset >= count) {
            std::memcpy(m_out + m_pos, from, count);
        } else {
            for (size_t i = 0; i < count; ++i)
                m_out[m_pos + i] = from[i];
        }
        m_pos += count;
    }

    const uint8_t* m_begin;
    const uint8_t* m_src;
    const uint8_t* m_end;
    uint8_t* m_out;
    size_t m_pos = 0;
    size_t m_outSize;

private:
    const char* m_endMessage;
};

}  // namespace kit::dwg::detail
