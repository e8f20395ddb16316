#pragma once
// The groups of a drawing's DXF, split into its sections and objects: the input of the DWG
// writer. The writer takes the groups the kit's own DXF writer makes for the target version (the
// version conversions done there; the groups handed over one by one, as binary DXF holds them,
// without the DXF's bytes), the mirror of the reader, which turns DWG objects into the groups of
// that DXF.
#include <QByteArray>
#include <QHash>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/arena.h"
#include "kit/database.h"
#include "kit/dwg/types.h"
#include "kit/tags.h"

namespace kit::dwg::detail {

// A group's text, read as a std::string_view: a pointer and a 32-bit size in 12 bytes (a
// std::string_view takes 16).
class GroupText {
public:
    static constexpr size_t npos = std::string_view::npos;
    constexpr GroupText() = default;
    GroupText(std::string_view s) : m_p(s.data()), m_n(uint32_t(s.size())) {}
    operator std::string_view() const { return view(); }
    std::string_view view() const { return {m_p, m_n}; }
    const char* data() const { return m_p; }
    size_t size() const { return m_n; }
    size_t length() const { return m_n; }
    bool empty() const { return m_n == 0; }
    char operator[](size_t k) const { return m_p[k]; }
    char front() const { return m_p[0]; }
    char back() const { return m_p[m_n - 1]; }
    const char* begin() const { return m_p; }
    const char* end() const { return m_p + m_n; }
    std::string_view substr(size_t pos, size_t n = npos) const { return view().substr(pos, n); }
    size_t find(std::string_view s, size_t pos = 0) const { return view().find(s, pos); }
    size_t find(char c, size_t pos = 0) const { return view().find(c, pos); }
    size_t rfind(std::string_view s, size_t pos = npos) const { return view().rfind(s, pos); }
    size_t rfind(char c, size_t pos = npos) const { return view().rfind(c, pos); }
    bool starts_with(std::string_view s) const { return view().starts_with(s); }
    bool starts_with(char c) const { return view().starts_with(c); }
    bool ends_with(std::string_view s) const { return view().ends_with(s); }
    bool ends_with(char c) const { return view().ends_with(c); }
    int compare(std::string_view s) const { return view().compare(s); }
    friend bool operator==(GroupText a, std::string_view b) { return same(a.view(), b); }
    friend bool operator==(GroupText a, GroupText b) { return same(a.view(), b.view()); }
    // Equal texts. The writer compares short texts per object (subclass markers, names): up to 16
    // bytes they are compared in two 8-byte words each, without a call to the library's memcmp.
    static bool same(std::string_view a, std::string_view b)
    {
        const size_t n = a.size();
        if (n != b.size())
            return false;
        if (n < 8 || n > 16)
            return a == b;
        uint64_t a0, a1, b0, b1;
        std::memcpy(&a0, a.data(), 8);
        std::memcpy(&b0, b.data(), 8);
        std::memcpy(&a1, a.data() + n - 8, 8);
        std::memcpy(&b1, b.data() + n - 8, 8);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }

private:
    const char* m_p = nullptr;
    uint32_t m_n = 0;
} __attribute__((packed, aligned(4)));

// A group takes 16 bytes: a drawing's DXF holds millions. A text (strings, binary data) and a
// number (`d`, `i` or `h`, by its type) share their room: a text reads zero as a number, a
// number reads an empty text.
struct Group {
    int16_t code = 0;
    ValueType type = ValueType::String;

    bool holdsText() const { return type == ValueType::String || type == ValueType::Binary; }
    // Strings as stored (code page or UTF-8, carets escaped), binary bytes.
    GroupText text() const { return holdsText() ? GroupText(std::string_view(m_text, m_size)) : GroupText(); }
    double d() const { return holdsText() ? 0 : m_d; }
    int64_t i() const { return holdsText() ? 0 : m_i; }
    uint64_t h() const { return holdsText() ? 0 : m_h; }  // handles
    // The setters keep the type: the caller gives the one that reads the value.
    void setText(std::string_view s)
    {
        m_text = s.data();
        m_size = uint32_t(s.size());
    }
    void setD(double v) { m_d = v; }
    void setI(int64_t v) { m_i = v; }
    void setH(uint64_t v) { m_h = v; }

private:
    uint32_t m_size = 0;  // of the text
    union {
        const char* m_text;
        double m_d;
        int64_t m_i;
        uint64_t m_h = 0;
    };
};
static_assert(sizeof(Group) == 16);

// One object: its groups [begin, end) after the 0 group that names it.
struct DxfObject {
    std::string_view name;
    int begin = 0, end = 0;
    uint64_t handle = 0;
    uint64_t owner = 0;
};

class DxfInput {
public:
    // The groups of the drawing's DXF of a version (the kit's DXF writer's, with its version
    // conversions); progress goes to the meter. Throws kit::Error for groups that do not make
    // up the sections of a DXF.
    DxfInput(const kit::Database& db, kit::Version version, const kit::SaveOptions& options, kit::ProgressMeter* meter);
    DxfInput(const DxfInput&) = delete;
    DxfInput& operator=(const DxfInput&) = delete;

    const kit::detail::LargeVector<Group>& groups() const { return m_groups; }
    // Gives back the groups, the objects and the bytes they lie in.
    void release();
    size_t byteSize() const { return m_byteSize; }  // of the groups as binary DXF
    const Group& at(int i) const { return m_groups[size_t(i)]; }

    // Header variables: name -> index of the first value group.
    const QHash<QByteArray, int>& header() const { return m_header; }
    kit::detail::LargeVector<DxfObject> classes, tables, blocks, entities, objects;
    // The ACDSDATA section: its objects (schemas and records) and the index of its first group
    // (-1 without the section).
    kit::detail::LargeVector<DxfObject> dataStorage;
    int dataStorageAt = -1;

private:
    class Collector;
    void index();  // the sections and objects of the groups

    size_t m_byteSize = 0;
    // The texts that do not lie in the drawing (converted ones): the others point into its groups.
    std::unique_ptr<kit::detail::Arena> m_texts;
    kit::detail::LargeVector<Group> m_groups;
    std::vector<size_t> m_sectionObjects;  // the 0 groups of each section, in order
    QHash<QByteArray, int> m_header;
};

// A text group's value as DWG stores it: the ASCII DXF escapes ("^J", "^ ") undone.
QByteArray unescapedText(std::string_view text);

// A view of one object's groups with lookups by code.
class GroupView {
public:
    GroupView(const DxfInput& in, const DxfObject& o) : m_in(&in), m_begin(o.begin), m_end(o.end) {}
    GroupView(const DxfInput& in, int begin, int end) : m_in(&in), m_begin(begin), m_end(end) {}
    int begin() const { return m_begin; }
    int end() const { return m_end; }
    const Group& at(int i) const { return m_in->at(i); }
    // The groups after the subclass marker (100) `marker`, up to the next marker; the whole
    // object when there is no such marker.
    GroupView sub(std::string_view marker) const;
    // The object's own groups: before the first 1001.
    GroupView body() const;
    int find(int code, int from = -1) const;
    bool has(int code) const { return find(code) >= 0; }
    double dbl(int code, double def = 0) const;
    int64_t integer(int code, int64_t def = 0) const;
    uint64_t handle(int code) const;
    QByteArray text(int code) const;
    std::string_view raw(int code) const;
    Point3 point(int code, Point3 def = {}) const;
    Point2 point2(int code) const
    {
        const Point3 p = point(code);
        return {p.x, p.y};
    }
    // Every group with the code, in order.
    std::vector<int> all(int code) const;

private:
    const DxfInput* m_in;
    int m_begin, m_end;
};

}  // namespace kit::dwg::detail
