#include "group_writer.h"

#include <cstring>

#include "kit/arena.h"
#include "kit/tags.h"

namespace kit::dwg::detail {

namespace {
constexpr char kSentinel[] = "AutoCAD Binary DXF\r\n\x1a";  // and its terminating zero
}

GroupWriter::GroupWriter()
{
    m_out.reserve(1 << 20);
    m_out.append(kSentinel, sizeof(kSentinel));
}

void GroupWriter::reserve(size_t size)
{
    m_out.reserve(size);
    kit::detail::adviseHugePages(m_out.data(), m_out.capacity());
}

void GroupWriter::code(int c) { raw(uint64_t(uint16_t(int16_t(c))), 2); }

void GroupWriter::raw(uint64_t v, int n)
{
    // Little-endian bytes, appended in one step (a group is a few bytes and there are millions).
    char b[8];
    for (int k = 0; k < n; ++k)
        b[k] = char(uint8_t(v >> (8 * k)));
    m_out.append(b, size_t(n));
}

void GroupWriter::codeAndRaw(int c, uint64_t v, int n)
{
    char b[10];
    const uint16_t cv = uint16_t(int16_t(c));
    b[0] = char(uint8_t(cv));
    b[1] = char(uint8_t(cv >> 8));
    for (int k = 0; k < n; ++k)
        b[2 + k] = char(uint8_t(v >> (8 * k)));
    m_out.append(b, size_t(2 + n));
}

void GroupWriter::str(int c, std::string_view bytes)
{
    code(c);
    // A zero ends a text in this form; texts never hold one.
    const size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    // The kit keeps texts in their ASCII DXF form, where a caret stands before a control
    // character ("^J") and a caret of the text itself is written "^ ".
    if (bytes.find('^') == std::string_view::npos) {
        m_out.append(bytes);
    } else {
        for (char ch : bytes) {
            m_out.push_back(ch);
            if (ch == '^')
                m_out.push_back(' ');
        }
    }
    m_out.push_back('\0');
}

void GroupWriter::dbl(int c, double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    codeAndRaw(c, bits, 8);
}

void GroupWriter::integer(int c, int64_t v)
{
    switch (valueTypeOf(c)) {
    case ValueType::Double: dbl(c, double(v)); return;
    case ValueType::Int32: codeAndRaw(c, uint64_t(v), 4); return;
    case ValueType::Int64: codeAndRaw(c, uint64_t(v), 8); return;
    case ValueType::Bool: codeAndRaw(c, v ? 1 : 0, 1); return;
    case ValueType::Handle: handle(c, uint64_t(v)); return;
    case ValueType::String:
    case ValueType::Binary: str(c, std::to_string(v)); return;
    case ValueType::Int16: codeAndRaw(c, uint64_t(v), 2); return;
    }
}

void GroupWriter::handle(int c, uint64_t h)
{
    char buf[20];
    int n = 0;
    char tmp[20];
    do {
        const int d = int(h & 15);
        tmp[n++] = char(d < 10 ? '0' + d : 'A' + d - 10);
        h >>= 4;
    } while (h);
    for (int k = 0; k < n; ++k)
        buf[k] = tmp[n - 1 - k];
    str(c, std::string_view(buf, size_t(n)));
}

void GroupWriter::binary(int c, const uint8_t* data, size_t size)
{
    // DXF writes binary data in chunks of 127 bytes.
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(127, size - at);
        code(c);
        m_out.push_back(char(uint8_t(n)));
        m_out.append(reinterpret_cast<const char*>(data) + at, n);
        at += n;
    } while (at < size);
}

}  // namespace kit::dwg::detail
