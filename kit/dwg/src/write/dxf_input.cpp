#include "dxf_input.h"

#include <sys/mman.h>

#include <cstring>

#include "kit/arena.h"
#include "kit/error.h"

namespace kit::dwg::detail {

namespace {

constexpr char kSentinel[] = "AutoCAD Binary DXF\r\n\x1a";
constexpr char kEmptyText[] = "";

[[noreturn]] void bad(const char* what)
{
    throw Error(ErrorCode::BadDxf, QStringLiteral("DWG writer: the drawing's groups are malformed (%1)").arg(QLatin1StringView(what)));
}

bool parseHex(std::string_view s, uint64_t& out)
{
    uint64_t v = 0;
    if (s.empty() || s.size() > 16)
        return false;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return false;
        v = v << 4 | uint64_t(d);
    }
    out = v;
    return true;
}

template <class T> T le(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

}  // namespace

QByteArray unescapedText(std::string_view text)
{
    if (text.find('^') == std::string_view::npos)
        return QByteArray(text.data(), qsizetype(text.size()));
    QByteArray out;
    out.reserve(qsizetype(text.size()));
    for (size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (c == '^' && k + 1 < text.size()) {
            const char n = text[++k];
            out.push_back(n == ' ' ? '^' : char(n ^ 0x40));
        } else {
            out.push_back(c);
        }
    }
    return out;
}

DxfInput::DxfInput(std::string bytes) : m_bytes(std::move(bytes))
{
    const char* p = m_bytes.data();
    const size_t size = m_bytes.size();
    const size_t first = sizeof(kSentinel);
    if (size < first || std::memcmp(p, kSentinel, sizeof(kSentinel)) != 0)
        bad("no binary DXF sentinel");
    // R12 binary DXF has one-byte codes (255 escapes a two-byte one), later releases two bytes:
    // the first group, 0 SECTION, tells which.
    const bool oneByteCodes = size > first + 1 && p[first + 1] != 0;
    // Reads the group at `at` into g and moves past it.
    auto read = [&](size_t& at, Group& g) {
        auto need = [&](size_t n) {
            if (size - at < n)
                bad("cut off");
        };
        if (oneByteCodes) {
            need(1);
            g.code = int16_t(uint8_t(p[at]));
            at += 1;
            if (g.code == 255) {
                need(2);
                g.code = le<int16_t>(p + at);
                at += 2;
            }
        } else {
            need(2);
            g.code = le<int16_t>(p + at);
            at += 2;
        }
        g.type = valueTypeOf(g.code);
        switch (g.type) {
        case ValueType::Double: need(8); g.d = le<double>(p + at); at += 8; break;
        case ValueType::Int16: need(2); g.i = le<int16_t>(p + at); at += 2; break;
        case ValueType::Int32: need(4); g.i = le<int32_t>(p + at); at += 4; break;
        case ValueType::Int64: need(8); g.i = le<int64_t>(p + at); at += 8; break;
        case ValueType::Bool: need(1); g.i = uint8_t(p[at]); at += 1; break;
        case ValueType::Binary: {
            need(1);
            const size_t n = uint8_t(p[at]);
            need(1 + n);
            g.text = std::string_view(p + at + 1, n);
            at += 1 + n;
            break;
        }
        case ValueType::String:
        case ValueType::Handle: {
            const void* z = std::memchr(p + at, 0, size - at);
            if (!z)
                bad("text without its end");
            const size_t n = size_t(static_cast<const char*>(z) - (p + at));
            if (n > UINT32_MAX)
                bad("a text of more than 4 GiB");
            g.text = std::string_view(p + at, n);
            at += n + 1;
            if (g.type == ValueType::Handle && !parseHex(g.text, g.h))
                g.type = ValueType::String;
            break;
        }
        }
    };
    // The groups are counted first, so that their list takes its room once (millions of groups:
    // growing it would copy it over and touch its memory twice).
    size_t count = 0;
    for (size_t at = first; at < size; ++count) {
        Group g;
        read(at, g);
    }
    kit::detail::reserveLarge(m_groups, count);
    // The texts are copied next to each other as they are read, and the binary DXF behind the
    // reading is given back page by page: its numbers live on in the groups, and a drawing's
    // binary DXF is about a third of the groups' memory.
    m_texts = std::make_unique<kit::detail::Arena>();
    constexpr size_t kStep = size_t(8) << 20;
    const uintptr_t base = reinterpret_cast<uintptr_t>(p);
    uintptr_t givenTo = (base + kStep - 1) & ~uintptr_t(kStep - 1);  // whole steps inside the text
    for (size_t at = first; at < size;) {
        Group& g = m_groups.emplace_back();
        read(at, g);
        if (!g.text.empty()) {
            char* copy = static_cast<char*>(m_texts->allocate(g.text.size(), 1));
            std::memcpy(copy, g.text.data(), g.text.size());
            g.text = std::string_view(copy, g.text.size());
        } else if (g.text.data()) {
            g.text = std::string_view(kEmptyText, 0);  // an empty text (numbers have none)
        }
        if (base + at >= givenTo + kStep) {
            const uintptr_t to = (base + at) & ~uintptr_t(kStep - 1);
            madvise(reinterpret_cast<void*>(givenTo), to - givenTo, MADV_DONTNEED);
            givenTo = to;
        }
    }
    m_byteSize = m_bytes.size();
    std::string().swap(m_bytes);

    // Sections and objects.
    const int n = int(m_groups.size());
    int i = 0;
    while (i < n) {
        if (m_groups[size_t(i)].code == 999) {
            ++i;  // comment
            continue;
        }
        if (m_groups[size_t(i)].code == 0 && m_groups[size_t(i)].text == "EOF")
            break;
        if (m_groups[size_t(i)].code != 0 || m_groups[size_t(i)].text != "SECTION" || i + 1 >= n)
            bad("a section was expected");
        const std::string_view section = m_groups[size_t(i + 1)].text;
        i += 2;
        if (section == "HEADER") {
            while (i < n && m_groups[size_t(i)].code != 0) {
                if (m_groups[size_t(i)].code == 9) {
                    const std::string_view name = m_groups[size_t(i)].text;
                    m_header.insert(QByteArray(name.data(), qsizetype(name.size())), i + 1);
                }
                ++i;
            }
            if (i < n)
                ++i;  // ENDSEC
            continue;
        }
        std::vector<DxfObject>* list = section == "CLASSES" ? &classes
                                       : section == "TABLES" ? &tables
                                       : section == "BLOCKS" ? &blocks
                                       : section == "ENTITIES" ? &entities
                                       : section == "OBJECTS" ? &objects
                                       : section == "ACDSDATA" ? &dataStorage
                                                              : nullptr;
        if (section == "ACDSDATA")
            dataStorageAt = i;
        while (i < n) {
            const Group& g = m_groups[size_t(i)];
            if (g.code != 0) {
                ++i;  // data of a section without objects (THUMBNAILIMAGE)
                continue;
            }
            if (g.text == "ENDSEC") {
                ++i;
                break;
            }
            if (g.text == "EOF")
                return;
            DxfObject o;
            o.name = g.text;
            o.begin = ++i;
            while (i < n && m_groups[size_t(i)].code != 0)
                ++i;
            o.end = i;
            bool reactors = false;
            for (int k = o.begin; k < o.end; ++k) {
                const Group& x = m_groups[size_t(k)];
                if (x.code == 5 || x.code == 105) {
                    if (!o.handle)
                        o.handle = x.h;
                } else if (x.code == 102) {
                    reactors = !x.text.empty() && x.text[0] == '{';
                } else if (x.code == 330 && !reactors && !o.owner) {
                    o.owner = x.h;
                } else if (x.code == 100 || x.code == 1001) {
                    break;
                }
            }
            if (list)
                list->push_back(o);
        }
    }
}

void DxfInput::release()
{
    for (auto* list : {&classes, &tables, &blocks, &entities, &objects, &dataStorage})
        std::vector<DxfObject>().swap(*list);
    std::vector<Group>().swap(m_groups);
    std::string().swap(m_bytes);
    m_texts.reset();
    m_header = {};
}

GroupView GroupView::sub(std::string_view marker) const
{
    for (int k = m_begin; k < m_end; ++k) {
        const Group& g = at(k);
        if (g.code == 1001)
            break;
        if (g.code == 100 && g.text == marker) {
            int e = k + 1;
            while (e < m_end && at(e).code != 100 && at(e).code != 1001)
                ++e;
            return GroupView(*m_in, k + 1, e);
        }
    }
    return *this;
}

GroupView GroupView::body() const
{
    int e = m_begin;
    while (e < m_end && at(e).code != 1001)
        ++e;
    return GroupView(*m_in, m_begin, e);
}

int GroupView::find(int code, int from) const
{
    for (int k = from < 0 ? m_begin : from; k < m_end; ++k) {
        if (at(k).code == code)
            return k;
        if (at(k).code == 1001)
            break;
    }
    return -1;
}

double GroupView::dbl(int code, double def) const
{
    const int k = find(code);
    if (k < 0)
        return def;
    const Group& g = at(k);
    return g.type == ValueType::Double ? g.d : double(g.i);
}

int64_t GroupView::integer(int code, int64_t def) const
{
    const int k = find(code);
    if (k < 0)
        return def;
    const Group& g = at(k);
    return g.type == ValueType::Double ? int64_t(g.d) : g.i;
}

uint64_t GroupView::handle(int code) const
{
    const int k = find(code);
    return k < 0 ? 0 : at(k).h;
}

QByteArray GroupView::text(int code) const
{
    const int k = find(code);
    return k < 0 ? QByteArray() : unescapedText(at(k).text);
}

std::string_view GroupView::raw(int code) const
{
    const int k = find(code);
    return k < 0 ? std::string_view() : at(k).text.view();
}

Point3 GroupView::point(int code, Point3 def) const
{
    const int k = find(code);
    if (k < 0)
        return def;
    Point3 p{at(k).d, 0, 0};
    if (k + 1 < m_end && at(k + 1).code == code + 10)
        p.y = at(k + 1).d;
    if (k + 2 < m_end && at(k + 2).code == code + 20)
        p.z = at(k + 2).d;
    return p;
}

std::vector<int> GroupView::all(int code) const
{
    std::vector<int> out;
    for (int k = m_begin; k < m_end; ++k) {
        if (at(k).code == 1001)
            break;
        if (at(k).code == code)
            out.push_back(k);
    }
    return out;
}

}  // namespace kit::dwg::detail
