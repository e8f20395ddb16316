#include "kit/tags.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace kit {

namespace {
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
    std::array<ValueType, 1077> types{};
    for (int c = -5; c <= 1071; ++c)
        types[size_t(c + 5)] = typeOfCode(c);
    return types;
}
}  // namespace

namespace detail {
constinit const std::array<ValueType, 1077> kCodeValueTypes = codeTypes();
ValueType valueTypeOfOtherCode(int code) { return typeOfCode(code); }
}  // namespace detail

void TagList::clear()
{
    m_tags.clear();
    m_text.clear();
}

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

std::string_view TagList::toUtf8(int i) const
{
    const Tag& t = m_tags[size_t(i)];
    if (t.type != ValueType::String && t.type != ValueType::Binary)
        return {};
    return std::string_view(m_text.data() + t.offset, t.size);
}

QString TagList::toString(int i) const
{
    const Tag& t = m_tags[size_t(i)];
    if (t.type != ValueType::String)
        return QString();
    return QString::fromUtf8(m_text.data() + t.offset, qsizetype(t.size));
}

uint64_t TagList::storeText(std::string_view bytes)
{
    uint64_t off = m_text.size();
    m_text.append(bytes.data(), bytes.size());
    return off;
}

void TagList::shrinkToFit()
{
    m_tags.shrink_to_fit();
    m_text.shrink_to_fit();
}

void TagList::appendDouble(int code, double v)
{
    Tag t;
    t.code = int16_t(code);
    t.type = valueTypeOf(code);
    if (t.type == ValueType::Double)
        t.d = v;
    else
        t.i = int64_t(v);
    m_tags.push_back(t);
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
    m_tags.push_back(t);
}

void TagList::appendHandle(int code, uint64_t h)
{
    Tag t;
    t.code = int16_t(code);
    t.type = ValueType::Handle;
    t.h = h;
    m_tags.push_back(t);
}

void TagList::appendString(int code, std::string_view utf8)
{
    Tag t;
    t.code = int16_t(code);
    t.type = valueTypeOf(code) == ValueType::Binary ? ValueType::Binary : ValueType::String;
    t.size = uint32_t(utf8.size());
    t.offset = storeText(utf8);
    m_tags.push_back(t);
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
    t.size = uint32_t(bytes.size());
    t.offset = storeText(bytes);
    m_tags.push_back(t);
}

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
    if (utf8.size() <= t.size) {
        std::memcpy(m_text.data() + t.offset, utf8.data(), utf8.size());
    } else {
        t.offset = storeText(utf8);
    }
    t.size = uint32_t(utf8.size());
}

void TagList::insert(int pos, const TagList& other, int from, int to)
{
    if (to <= from)
        return;
    std::vector<Tag> added(other.m_tags.begin() + from, other.m_tags.begin() + to);
    for (Tag& t : added) {
        if (t.type == ValueType::String || t.type == ValueType::Binary)
            t.offset = storeText(std::string_view(other.m_text.data() + t.offset, t.size));
    }
    m_tags.insert(m_tags.begin() + pos, added.begin(), added.end());
}

void TagList::remove(int from, int to)
{
    if (to > from)
        m_tags.erase(m_tags.begin() + from, m_tags.begin() + to);
}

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
        if (m_tags[size_t(i)].code == 100 && toUtf8(i) == name)
            return i;
    }
    return -1;
}

bool sameDouble(double a, double b)
{
    if (a == b)
        return true;
    if (std::isnan(a) && std::isnan(b))
        return true;
    char x[40], y[40];
    std::snprintf(x, sizeof x, "%.15e", a);
    std::snprintf(y, sizeof y, "%.15e", b);
    return std::strcmp(x, y) == 0;
}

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
