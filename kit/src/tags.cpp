/*
 * Keeps the groups of an object in one array of fixed-size tags, with the bytes of strings and
 * binary data in a second buffer. A tag refers to its bytes by offset and size, so that buffer can
 * move without the tags being touched. The value type normally follows from the group code and
 * decides which member of a tag is valid; getters and setters check it before they read or write.
 * Either buffer can be borrowed from an arena, and growing it moves the contents into malloc
 * memory. Indexes are not checked, so callers must pass positions inside the list.
 */
#include "kit/tags.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <climits>
#include <cstdlib>
#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

#include "kit/arena.h"
#include "kit/error.h"

namespace kit {

namespace {
// The ranges are tested in ascending order, and codes in the gaps, such as 80 to 89, count as
// String. It is constexpr so that the table below can be computed while compiling.
constexpr ValueType typeOfCode(int code)
{
    if (code < 0)
        return ValueType::String;
    if (code <= 4 || (code >= 6 && code <= 9))
        return ValueType::String;
    if (code == 5)
        return ValueType::Handle;
    if (code >= 10 && code <= 59)
        return ValueType::Double;
    if (code >= 60 && code <= 79)
        return ValueType::Int16;
    if (code >= 90 && code <= 99)
        return ValueType::Int32;
    if (code == 100 || code == 101 || code == 102)
        return ValueType::String;
    if (code == 105)
        return ValueType::Handle;
    if (code >= 110 && code <= 149)
        return ValueType::Double;
    if (code >= 160 && code <= 169)
        return ValueType::Int64;
    if (code >= 170 && code <= 179)
        return ValueType::Int16;
    if (code >= 210 && code <= 239)
        return ValueType::Double;
    if (code >= 270 && code <= 289)
        return ValueType::Int16;
    if (code >= 290 && code <= 299)
        return ValueType::Bool;
    if (code >= 300 && code <= 309)
        return ValueType::String;
    if (code >= 310 && code <= 319)
        return ValueType::Binary;
    if (code >= 320 && code <= 369)
        return ValueType::Handle;
    if (code >= 370 && code <= 389)
        return ValueType::Int16;
    if (code >= 390 && code <= 399)
        return ValueType::Handle;
    if (code >= 400 && code <= 409)
        return ValueType::Int16;
    if (code >= 410 && code <= 419)
        return ValueType::String;
    if (code >= 420 && code <= 429)
        return ValueType::Int32;
    if (code >= 430 && code <= 439)
        return ValueType::String;
    if (code >= 440 && code <= 459)
        return ValueType::Int32;
    if (code >= 460 && code <= 469)
        return ValueType::Double;
    if (code >= 470 && code <= 479)
        return ValueType::String;
    if (code >= 480 && code <= 481)
        return ValueType::Handle;
    if (code == 999)
        return ValueType::String;
    if (code >= 1000 && code <= 1003)
        return ValueType::String;
    if (code == 1004)
        return ValueType::Binary;
    if (code == 1005)
        return ValueType::Handle;
    if (code >= 1006 && code <= 1009)
        return ValueType::String;
    if (code >= 1010 && code <= 1059)
        return ValueType::Double;
    if (code >= 1060 && code <= 1070)
        return ValueType::Int16;
    if (code == 1071)
        return ValueType::Int32;
    return ValueType::String;
}

// The types of the codes groups can have (-5 to 1071).
constexpr std::array<ValueType, 1077> codeTypes()
{
    // Codes are shifted by 5 to make indexes: -5 goes to slot 0, 0 to slot 5 and 1071 to slot
    // 1076, the last of the 1077.
    std::array<ValueType, 1077> types{};
    for (int c = -5; c <= 1071; ++c)
        types[size_t(c + 5)] = typeOfCode(c);
    return types;
}
}  // namespace

namespace detail {
// With constinit the table is complete before any code runs, so static initialisers elsewhere can
// already use it. Readers must add 5 to the code.
constinit const std::array<ValueType, 1077> kCodeValueTypes = codeTypes();
// Applies the same rules as the table, so the two cannot disagree. A code below -5 or above 1071
// comes out as String.
ValueType valueTypeOfOtherCode(int code) { return typeOfCode(code); }
}  // namespace detail

// Storage: the list's own memory comes from malloc (tags and text bytes are trivially
// copyable); memory lent by an arena is never freed here and is left for memory of the list's
// own as soon as the list needs more room.
TagList::TagList(const TagList& other) { copyFrom(other); }

TagList::TagList(TagList&& other) noexcept { takeFrom(other); }

// Takes other's memory when it is other's own, else copies (the list is empty and owns none).
void TagList::takeFrom(TagList& other)
{
    // Arena memory must not pass to a list that may live longer than the arena. One borrowed
    // buffer is enough to copy both, and other then keeps its contents, so a moved-from list is
    // not necessarily empty.
    if (other.m_tagsBorrowed || other.m_textBorrowed) {
        copyFrom(other);
        return;
    }
    // Leaves other with null pointers and zero sizes, so its destructor has nothing to free.
    m_tags = std::exchange(other.m_tags, nullptr);
    m_text = std::exchange(other.m_text, nullptr);
    m_size = std::exchange(other.m_size, 0);
    m_capacity = std::exchange(other.m_capacity, 0);
    m_textSize = std::exchange(other.m_textSize, 0);
    m_textCapacity = std::exchange(other.m_textCapacity, 0);
}

TagList& TagList::operator=(const TagList& other)
{
    if (this != &other) {
        // The room the list has is used again when it suffices (as a vector's assignment does).
        if (m_tagsBorrowed || m_capacity < other.m_size || m_textBorrowed || m_textCapacity < other.m_textSize) {
            freeOwn();
            copyFrom(other);
        } else {
            // An empty list can have null buffers, and memcpy must not be given null even for zero
            // bytes.
            if (other.m_size)
                std::memcpy(m_tags, other.m_tags, other.m_size * sizeof(Tag));
            if (other.m_textSize)
                std::memcpy(m_text, other.m_text, other.m_textSize);
            m_size = other.m_size;
            m_textSize = other.m_textSize;
        }
    }
    return *this;
}

TagList& TagList::operator=(TagList&& other) noexcept
{
    // Without this test a list moved onto itself would free its contents before taking them.
    if (this != &other) {
        freeOwn();
        takeFrom(other);
    }
    return *this;
}

TagList::~TagList() { freeOwn(); }

// Frees what the list owns, leaves borrowed memory to its arena and resets all fields. That is the
// state copyFrom and takeFrom start from, so assignments call this first.
void TagList::freeOwn()
{
    if (!m_tagsBorrowed)
        std::free(m_tags);
    if (!m_textBorrowed)
        std::free(m_text);
    m_tags = nullptr;
    m_text = nullptr;
    m_size = m_capacity = 0;
    m_textSize = m_textCapacity = 0;
    m_tagsBorrowed = m_textBorrowed = false;
}

// Exactly the other list's size, in memory of the list's own (the list is empty and owns none).
void TagList::copyFrom(const TagList& other)
{
    if (other.m_size) {
        m_tags = static_cast<Tag*>(std::malloc(other.m_size * sizeof(Tag)));
        if (!m_tags)
            throw std::bad_alloc();
        std::memcpy(m_tags, other.m_tags, other.m_size * sizeof(Tag));
    }
    if (other.m_textSize) {
        m_text = static_cast<char*>(std::malloc(other.m_textSize));
        if (!m_text) {
            // When a constructor throws, the destructor does not run, so the tags have to be
            // released here. Setting the pointer to null matters for assignment, where the list
            // lives on and would otherwise free them a second time.
            std::free(std::exchange(m_tags, nullptr));
            throw std::bad_alloc();
        }
        std::memcpy(m_text, other.m_text, other.m_textSize);
    }
    // Set after both allocations, so a list whose copy failed still has size zero.
    m_size = m_capacity = other.m_size;
    m_textSize = m_textCapacity = other.m_textSize;
}

// Copies other into arena memory, which the list uses but never frees, so the list must not be
// read after the arena is gone. The old contents are dropped first, so other has to be a different
// list.
void TagList::assignIn(const TagList& other, detail::Arena& arena)
{
    freeOwn();
    if (other.m_size) {
        m_tags = static_cast<Tag*>(arena.allocate(other.m_size * sizeof(Tag), alignof(Tag)));
        std::memcpy(m_tags, other.m_tags, other.m_size * sizeof(Tag));
        m_tagsBorrowed = true;
    }
    if (other.m_textSize) {
        m_text = static_cast<char*>(arena.allocate(other.m_textSize, 1));
        std::memcpy(m_text, other.m_text, other.m_textSize);
        m_textBorrowed = true;
    }
    // No spare room is recorded, so the next group or text added goes into memory of the list's
    // own.
    m_size = m_capacity = other.m_size;
    m_textSize = m_textCapacity = other.m_textSize;
}

// Room for need groups at least: doubling, as a vector grows.
void TagList::growTags(size_t need)
{
    // Positions are passed as int, so a list may not hold more groups than an int can count.
    if (need > size_t(INT32_MAX))
        throw std::length_error("too many groups");
    // From capacity 4, a need of 5 gives 8; from 8, a need of 20 gives 20; an empty list starts
    // with 4. Doubling keeps the average cost of an append constant.
    const size_t capacity = std::max<size_t>({need, size_t(m_capacity) * 2, 4});
    Tag* tags;
    // Borrowed memory did not come from malloc, so realloc may not touch it; its tags are copied
    // instead.
    if (m_tagsBorrowed || !m_tags) {
        tags = static_cast<Tag*>(std::malloc(capacity * sizeof(Tag)));
        if (tags && m_size)
            std::memcpy(tags, m_tags, m_size * sizeof(Tag));
    } else {
        // If realloc fails the old block stays valid, and m_tags still points to it, so the list
        // is unchanged when the exception leaves.
        tags = static_cast<Tag*>(std::realloc(m_tags, capacity * sizeof(Tag)));
    }
    if (!tags)
        throw std::bad_alloc();
    m_tags = tags;
    m_capacity = uint32_t(capacity);
    m_tagsBorrowed = false;
}

// Keeps the buffers for the next filling. Bytes that remove() or setString() left unused become
// available again as well.
void TagList::clear()
{
    m_size = 0;
    m_textSize = 0;
}

void TagList::reserve(int n)
{
    // A borrowed list moves to its own memory even if n would fit, since the appends to come need
    // that anyway.
    if (n > 0 && (size_t(n) > m_capacity || m_tagsBorrowed))
        growTags(size_t(n));
}

// Integers and booleans convert to double; text, binary data and handles read as 0.
double TagList::toDouble(int i) const
{
    const Tag& t = m_tags[size_t(i)];
    switch (t.type) {
    case ValueType::Double: return t.d;
    case ValueType::Int16:
    case ValueType::Int32:
    case ValueType::Int64:
    case ValueType::Bool: return double(t.i);
    default: return 0.0;
    }
}

int64_t TagList::toInt(int i) const
{
    const Tag& t = m_tags[size_t(i)];
    switch (t.type) {
    // Converting NaN, an infinity or a value beyond 64 bits to an integer is undefined, so these
    // give 0. The limit 9e18 lies just below 2^63, about 9.22e18. Other values are cut towards
    // zero: -2.9 gives -2.
    case ValueType::Double: return std::isfinite(t.d) && std::fabs(t.d) < 9e18 ? int64_t(t.d) : 0;
    case ValueType::Int16:
    case ValueType::Int32:
    case ValueType::Int64:
    case ValueType::Bool: return t.i;
    default: return 0;
    }
}

uint64_t TagList::toHandle(int i) const
{
    const Tag& t = m_tags[size_t(i)];
    return t.type == ValueType::Handle ? t.h : 0;
}

// The view points into the list's own buffer, so it ends when that buffer is replaced or freed,
// for instance by adding a longer text. Binary groups give their raw bytes.
std::string_view TagList::toUtf8(int i) const
{
    const Tag& t = m_tags[size_t(i)];
    if (t.type != ValueType::String && t.type != ValueType::Binary)
        return {};
    return std::string_view(m_text + t.text.offset, t.text.size);
}

// Makes a copy that outlives the list. Binary groups give a null string here, unlike in toUtf8.
QString TagList::toString(int i) const
{
    const Tag& t = m_tags[size_t(i)];
    if (t.type != ValueType::String)
        return QString();
    return QString::fromUtf8(m_text + t.text.offset, qsizetype(t.text.size));
}

// Adds bytes at the end of the text buffer and returns their offset. Room is never reused here:
// bytes no tag refers to any longer stay in the buffer.
uint32_t TagList::storeText(std::string_view bytes)
{
    // Written as a subtraction so that the check itself cannot overflow. Offsets in tags have 32
    // bits.
    if (bytes.size() > UINT32_MAX - m_textSize)
        throw Error(ErrorCode::LimitExceeded, QStringLiteral("an object's texts exceed 4 GiB"));
    const auto off = uint32_t(m_textSize);
    if (bytes.empty())
        return off;
    if (m_textSize + bytes.size() > m_textCapacity || m_textBorrowed) {
        // The bytes may be this list's own text: copied before the old store is freed.
        const char* oldText = m_text;
        const bool ownOld = !m_textBorrowed;
        // With 30 of 32 bytes used and 10 more to add, the candidates are 40, 64 and 32, so the
        // buffer grows to 64.
        const size_t capacity = std::max<size_t>({m_textSize + bytes.size(), m_textCapacity * 2, 32});
        char* text = static_cast<char*>(std::malloc(capacity));
        if (!text)
            throw std::bad_alloc();
        if (m_textSize)
            std::memcpy(text, oldText, m_textSize);
        std::memcpy(text + m_textSize, bytes.data(), bytes.size());
        if (ownOld)
            std::free(const_cast<char*>(oldText));
        m_text = text;
        m_textCapacity = capacity;
        m_textBorrowed = false;
    } else {
        std::memmove(m_text + m_textSize, bytes.data(), bytes.size());
    }
    m_textSize += bytes.size();
    return off;
}

void TagList::shrinkToFit()
{
    if (!m_tagsBorrowed && m_capacity > m_size) {
        // realloc with size zero behaves differently between libraries, so an empty buffer is
        // freed outright. If shrinking fails the old block stays in use, and the smaller capacity
        // merely hides its spare room.
        if (m_size == 0) {
            std::free(std::exchange(m_tags, nullptr));
        } else if (Tag* tags = static_cast<Tag*>(std::realloc(m_tags, m_size * sizeof(Tag)))) {
            m_tags = tags;
        }
        m_capacity = m_tags ? m_size : 0;
    }
    if (!m_textBorrowed && m_textCapacity > m_textSize) {
        if (m_textSize == 0) {
            std::free(std::exchange(m_text, nullptr));
        } else if (char* text = static_cast<char*>(std::realloc(m_text, m_textSize))) {
            m_text = text;
        }
        m_textCapacity = m_text ? m_textSize : 0;
    }
}

// The code decides how the number is kept, not the method called: 2.7 under code 70 is stored as
// the integer 2. The code must be of a numeric type, as a text tag would take the number for an
// offset and size.
void TagList::appendDouble(int code, double v)
{
    Tag t;
    t.code = int16_t(code);
    t.type = valueTypeOf(code);
    if (t.type == ValueType::Double)
        t.d = v;
    else
        t.i = int64_t(v);
    appendRaw(t);
}

void TagList::appendInt(int code, int64_t v)
{
    Tag t;
    t.code = int16_t(code);
    t.type = valueTypeOf(code);
    if (t.type == ValueType::Double)
        t.d = double(v);
    else
        t.i = v;
    appendRaw(t);
}

// The tag is a Handle whatever the code says, so toHandle can read it back under any code.
void TagList::appendHandle(int code, uint64_t h)
{
    Tag t;
    t.code = int16_t(code);
    t.type = ValueType::Handle;
    t.h = h;
    appendRaw(t);
}

void TagList::appendString(int code, std::string_view utf8)
{
    Tag t;
    t.code = int16_t(code);
    // Text stays text even under a numeric code; codes of the Binary type keep that type.
    t.type = valueTypeOf(code) == ValueType::Binary ? ValueType::Binary : ValueType::String;
    t.text.size = uint32_t(utf8.size());
    // Comes before appendRaw so that a text too large for the buffer throws before the tag is in
    // the list.
    t.text.offset = storeText(utf8);
    appendRaw(t);
}

void TagList::appendString(int code, const QString& s)
{
    const QByteArray b = s.toUtf8();
    appendString(code, std::string_view(b.constData(), size_t(b.size())));
}

void TagList::appendBinary(int code, std::string_view bytes)
{
    Tag t;
    t.code = int16_t(code);
    t.type = ValueType::Binary;
    t.text.size = uint32_t(bytes.size());
    t.text.offset = storeText(bytes);
    appendRaw(t);
}

// The coordinates of a point are ten codes apart: a point at 10 is written as 10, 20 and, with z,
// 30.
void TagList::appendPoint(int code, const Point3d& p, bool with_z)
{
    appendDouble(code, p.x);
    appendDouble(code + 10, p.y);
    if (with_z)
        appendDouble(code + 20, p.z);
}

void TagList::append(const TagList& other, int from, int to)
{
    insert(size(), other, from, to);
}

// Keeps the tag's type: an integer tag takes the value without its fraction, and text, binary and
// handle tags are left unchanged without an error.
void TagList::setDouble(int i, double v)
{
    Tag& t = m_tags[size_t(i)];
    if (t.type == ValueType::Double)
        t.d = v;
    else if (t.type != ValueType::String && t.type != ValueType::Binary && t.type != ValueType::Handle)
        t.i = int64_t(v);
}

void TagList::setInt(int i, int64_t v)
{
    Tag& t = m_tags[size_t(i)];
    if (t.type == ValueType::Double)
        t.d = double(v);
    else if (t.type != ValueType::String && t.type != ValueType::Binary && t.type != ValueType::Handle)
        t.i = v;
}

void TagList::setHandle(int i, uint64_t h)
{
    Tag& t = m_tags[size_t(i)];
    if (t.type == ValueType::Handle)
        t.h = h;
}

void TagList::setString(int i, std::string_view utf8)
{
    Tag& t = m_tags[size_t(i)];
    if (t.type != ValueType::String && t.type != ValueType::Binary)
        return;
    // A text that fits is written over the old one, a longer one goes to the end of the buffer.
    // "ABCDE" changed to "XY" keeps its place with size 2. A later "WXYZ" is longer than those 2
    // bytes and moves, since the former length is not remembered.
    if (utf8.size() <= t.text.size) {
        if (!utf8.empty())
            std::memmove(m_text + t.text.offset, utf8.data(), utf8.size());
    } else {
        const uint32_t offset = storeText(utf8);
        m_tags[size_t(i)].text.offset = offset;
    }
    m_tags[size_t(i)].text.size = uint32_t(utf8.size());
}

// Inserts the groups from up to but not including to before position pos, which may equal the
// list's size. An empty range changes nothing.
void TagList::insert(int pos, const TagList& other, int from, int to)
{
    if (to <= from)
        return;
    // Copied first: other may be this list.
    std::vector<Tag> added(other.m_tags + from, other.m_tags + to);
    // The offsets still refer to other's buffer, so each text is stored again and its offset
    // replaced. other.m_text is read afresh each round, because storeText may move it when other
    // is this list.
    for (Tag& t : added) {
        if (t.type == ValueType::String || t.type == ValueType::Binary)
            t.text.offset = storeText(std::string_view(other.m_text + t.text.offset, t.text.size));
    }
    const size_t n = added.size();
    if (m_size + n > m_capacity || m_tagsBorrowed)
        growTags(std::max(m_size + n, size_t(m_size) * 2));
    // Opens the gap: inserting 2 groups at position 3 of 5 moves the tags 3 and 4 to 5 and 6. The
    // areas can overlap, hence memmove.
    std::memmove(m_tags + pos + n, m_tags + pos, (m_size - size_t(pos)) * sizeof(Tag));
    std::memcpy(m_tags + pos, added.data(), n * sizeof(Tag));
    m_size += uint32_t(n);
}

// Closes the gap in the tags; the removed texts keep their bytes in the buffer, so no offset
// changes.
void TagList::remove(int from, int to)
{
    if (to <= from)
        return;
    std::memmove(m_tags + from, m_tags + to, (m_size - size_t(to)) * sizeof(Tag));
    m_size -= uint32_t(to - from);
}

// Looks from position from up to but not including to; a negative to means the end of the list.
// Gives -1 when no group has the code.
int TagList::find(int code, int from, int to) const
{
    const int end = to < 0 ? size() : to;
    for (int i = from; i < end; ++i) {
        if (m_tags[size_t(i)].code == code)
            return i;
    }
    return -1;
}

int TagList::findSubclass(std::string_view name) const
{
    for (int i = 0; i < size(); ++i) {
        // The subclass name must match exactly, including case, and the position returned is that
        // of the marker itself.
        if (m_tags[size_t(i)].code == 100 && toUtf8(i) == name)
            return i;
    }
    return -1;
}

// Treats numbers as equal when they print alike with 16 significant digits, so rounding in the
// last bits does not count: 0.1 + 0.2 and 0.3 both print 3.000000000000000e-01.
bool sameDouble(double a, double b)
{
    // Also joins 0.0 and -0.0, whose printed forms differ by the sign.
    if (a == b)
        return true;
    // NaN is unequal to itself under ==, so without this a list holding one would differ from its
    // own copy.
    if (std::isnan(a) && std::isnan(b))
        return true;
    char x[40], y[40];
    std::snprintf(x, sizeof x, "%.15e", a);
    std::snprintf(y, sizeof y, "%.15e", b);
    return std::strcmp(x, y) == 0;
}

// Compares contents in order, not storage: capacity, text offsets and borrowed memory play no
// part. The same groups in another order make different lists.
bool TagList::operator==(const TagList& other) const
{
    if (size() != other.size())
        return false;
    for (int i = 0; i < size(); ++i) {
        const Tag& a = m_tags[size_t(i)];
        const Tag& b = other.m_tags[size_t(i)];
        if (a.code != b.code || a.type != b.type)
            return false;
        switch (a.type) {
        case ValueType::Double:
            if (!sameDouble(a.d, b.d))
                return false;
            break;
        case ValueType::String:
        case ValueType::Binary:
            if (toUtf8(i) != other.toUtf8(i))
                return false;
            break;
        default:
            if (a.i != b.i)
                return false;
        }
    }
    return true;
}

}  // namespace kit
