#pragma once
// Groups (code + typed value) as DXF stores them, and the compact list that holds an object's
// groups. Every object keeps its groups in a TagList: the modelled properties are read from and
// written to it, and whatever the kit does not model stays in place, so a drawing that is read
// and saved loses nothing.
#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/geometry.h"

namespace kit {

enum class ValueType : uint8_t { String, Double, Int16, Int32, Int64, Bool, Handle, Binary };

namespace detail {
// The value types of the codes -5 to 1071 (valueTypeOf), looked up for every group read.
extern const std::array<ValueType, 1077> kCodeValueTypes;
ValueType valueTypeOfOtherCode(int code);
}  // namespace detail

// The value type DXF gives a group code.
inline ValueType valueTypeOf(int code)
{
    const unsigned at = unsigned(code + 5);
    return at < 1077 ? detail::kCodeValueTypes[at] : detail::valueTypeOfOtherCode(code);
}

// Twelve bytes: a drawing holds millions of groups, and their memory is most of what a read
// drawing takes. The value lies at four bytes from the start (packed), which costs nothing on the
// processors the kit runs on.
#pragma pack(push, 4)
struct Tag {
    int16_t code = 0;
    ValueType type = ValueType::String;
    uint8_t reserved = 0;
    union {
        double d;
        int64_t i;
        uint64_t h;
        struct {
            uint32_t offset;  // where a string or binary value starts in the list's text store
            uint32_t size;    // its bytes
        } text;
    };
    Tag() : i(0) {}
};
#pragma pack(pop)
static_assert(sizeof(Tag) == 12);

namespace detail {
class Arena;
}

class TagList {
public:
    TagList() = default;
    TagList(const TagList& other);
    // Moving takes the other list's memory when it is the list's own; groups in a drawing's
    // arena are copied instead, so a list moved out of an object never outlives its memory.
    TagList(TagList&& other) noexcept;
    TagList& operator=(const TagList& other);
    TagList& operator=(TagList&& other) noexcept;
    ~TagList();

    int size() const { return int(m_size); }
    bool isEmpty() const { return m_size == 0; }
    void clear();
    void reserve(int n);

    int code(int i) const { return m_tags[size_t(i)].code; }
    ValueType type(int i) const { return m_tags[size_t(i)].type; }
    const Tag& at(int i) const { return m_tags[size_t(i)]; }

    double toDouble(int i) const;               // doubles; integers convert
    int64_t toInt(int i) const;                 // integers and bools; doubles truncate
    uint64_t toHandle(int i) const;             // handles (0 for other types)
    std::string_view toUtf8(int i) const;       // strings and binary bytes
    QString toString(int i) const;              // strings (empty for other types)

    // Appending; the value type follows the code (valueTypeOf).
    void appendDouble(int code, double v);
    void appendInt(int code, int64_t v);
    void appendHandle(int code, uint64_t h);
    void appendString(int code, std::string_view utf8);
    void appendString(int code, const QString& s);
    void appendBinary(int code, std::string_view bytes);
    void appendPoint(int code, const Point3d& p, bool with_z = true);
    void append(const TagList& other, int from, int to);  // groups [from, to) of other
    void append(const TagList& other) { append(other, 0, other.size()); }

    // Changing a group in place (its code's value type is kept).
    void setDouble(int i, double v);
    void setInt(int i, int64_t v);
    void setHandle(int i, uint64_t h);
    void setString(int i, std::string_view utf8);
    void setString(int i, const QString& s)
    {
        const QByteArray u = s.toUtf8();
        setString(i, std::string_view(u.constData(), size_t(u.size())));
    }

    // Inserting groups of another list before position pos, and removing [from, to).
    void insert(int pos, const TagList& other, int from, int to);
    void insert(int pos, const TagList& other) { insert(pos, other, 0, other.size()); }
    void remove(int from, int to);

    // First group with the code in [from, to); -1 when there is none.
    int find(int code, int from = 0, int to = -1) const;
    // First group 100 with the subclass name; -1 when there is none.
    int findSubclass(std::string_view name) const;

    // Equal groups: same codes and types, equal values (doubles within 16 significant digits).
    bool operator==(const TagList& other) const;
    bool operator!=(const TagList& other) const { return !(*this == other); }

    // Raw appends used by readers: a tag whose value is already in place.
    void appendRaw(const Tag& t)
    {
        if (m_size == m_capacity || m_tagsBorrowed)
            growTags(size_t(m_size) + 1);
        m_tags[m_size++] = t;
    }
    // Stores bytes in the text store and returns their offset. One list's texts hold less than
    // 4 GiB (Error LimitExceeded beyond).
    uint32_t storeText(std::string_view bytes);
    void shrinkToFit();
    // Replaces the groups with a copy of other's made in the arena (exactly their size): the
    // reader's way of giving each object its groups without an allocation of its own. The copy
    // lives as long as the arena; a list that grows later moves to memory of its own.
    void assignIn(const TagList& other, detail::Arena& arena);

private:
    void growTags(size_t need);
    void freeOwn();
    void copyFrom(const TagList& other);
    void takeFrom(TagList& other);

    Tag* m_tags = nullptr;
    char* m_text = nullptr;  // the text store: the bytes of string and binary values
    uint32_t m_size = 0;
    uint32_t m_capacity = 0;
    size_t m_textSize = 0;
    size_t m_textCapacity = 0;
    bool m_tagsBorrowed = false;  // the groups lie in an arena (not freed by the list)
    bool m_textBorrowed = false;  // the text store lies in an arena
};

// Doubles equal after formatting with 16 significant digits.
bool sameDouble(double a, double b);

}  // namespace kit
