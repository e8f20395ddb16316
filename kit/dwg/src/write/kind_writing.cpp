// Writes the kinds described in kinds/ (kind_io.h): groups in, bits out.
#include "kind_writing.h"

#include <array>
#include <numbers>

#include "../kinds/entity_kinds.h"

namespace kit::dwg::detail {

namespace {

using kinds::Omit;

constexpr double kDegToRad = std::numbers::pi / 180.0;

// dxf() walked taking the fields from the object's groups, subclass by subclass.
class GroupsIn {
public:
    GroupsIn(const Writer& w, uint64_t handle, GroupView own)
        : m_w(w), m_handle(handle), m_own(own), m_g(own), m_next(own.begin())
    {
    }
    // The groups of the next subclass of the name, up to the next marker; the whole object when
    // there is none.
    void marker(const char* subclass)
    {
        const std::string_view name(subclass);
        for (int k = m_next; k < m_own.end(); ++k) {
            if (m_own.at(k).code != 100 || m_own.at(k).text != name)
                continue;
            int e = k + 1;
            while (e < m_own.end() && m_own.at(e).code != 100)
                ++e;
            m_g = GroupView(m_w.in(), k + 1, e);
            m_next = e;
            return;
        }
        m_g = m_own;
    }
    void real(int code, double& v, double fallback = 0, Omit = Omit::Never) { v = m_g.dbl(code, fallback); }
    void angle(int code, double& radians, Omit = Omit::Never) { radians = m_g.dbl(code) * kDegToRad; }
    void point(int code, Point3& p, Point3 fallback = {}, Omit = Omit::Never) { p = m_g.point(code, fallback); }
    void integer(int code, int& v, int fallback = 0, Omit = Omit::Never) { v = int(m_g.integer(code, fallback)); }
    void optionalPoint(int code, Point3& p, bool, bool& given, Point3 fallback)
    {
        given = m_g.has(code);
        p = m_g.point(code, fallback);
    }
    bool shows(bool) const { return true; }
    // The sequence the writer made for the object (not the DXF's flag: what is written).
    void owned(int, bool& present, int& count)
    {
        const Writer::Sequence* s = m_w.sequenceOf(m_handle);
        present = s && !s->owned.empty();
        count = present ? int(s->owned.size()) : 0;
    }
    void text(int code, QByteArray& v) { v = m_g.text(code); }
    void record(int code, const char* table, uint64_t& handle, const char* fallback)
    {
        QByteArray name = m_g.text(code);
        if (name.isEmpty())
            name = fallback;
        handle = m_w.record(table, name);
    }

private:
    const Writer& m_w;
    uint64_t m_handle;
    GroupView m_own, m_g;
    int m_next;  // where the search for the next subclass starts
};

// dwg() walked writing the object's data, texts and handles.
class BitsOut {
public:
    BitsOut(const Writer& w, uint64_t handle, Out& o) : m_w(w), m_handle(handle), m_o(o), m_d(o.d) {}
    bool since(Version v) const { return m_w.version() >= v; }
    void B(bool& v) { m_d.B(v); }
    void BB(int& v) { m_d.BB(uint8_t(v)); }
    void RC(int& v) { m_d.RC(uint8_t(v)); }
    void BS(int& v) { m_d.BS(int16_t(v)); }
    void BL(int& v) { m_d.BL(int32_t(v)); }
    void BD(double& v) { m_d.BD(v); }
    void RD(double& v) { m_d.RD(v); }
    void DD(double& v, double base) { m_d.DD(v, base); }
    void BT(double& v) { m_d.BT(v); }
    void BE(Point3& v) { m_d.BE(v); }
    void BD3(Point3& v) { m_d.BD3(v); }
    void RD2(Point2& v) { m_d.RD2(v); }
    void T(QByteArray& v) { m_w.text(m_o, v); }
    void H(uint64_t& v, uint8_t reference) { m_o.handle(reference, v); }
    void sequence(bool present, int) { writeSequenceHandles(m_w, m_o, present ? m_w.sequenceOf(m_handle) : nullptr); }

private:
    const Writer& m_w;
    uint64_t m_handle;
    Out& m_o;
    BitWriter& m_d;
};

template <class K>
void walk(Writer& w, Out& o, uint64_t handle, GroupView own)
{
    K kind;
    GroupsIn in(w, handle, own);
    kind.dxf(in);
    BitsOut out(w, handle, o);
    kind.dwg(out);
}

template <class K>
int write(Writer& w, Out& o, uint64_t handle, GroupView own)
{
    walk<K>(w, o, handle, own);
    return K::kType;
}

// What kinds sharing a DXF name tell their objects apart by.
class Selector {
public:
    explicit Selector(GroupView own) : m_own(own) {}
    int64_t integer(int code) const { return m_own.integer(code); }
    bool hasMarker(std::string_view name) const
    {
        for (int k = m_own.begin(); k < m_own.end(); ++k)
            if (m_own.at(k).code == 100 && m_own.at(k).text == name)
                return true;
        return false;
    }

private:
    GroupView m_own;
};

struct Entry {
    std::string_view name;
    bool (*fits)(const Selector&);  // nullptr: the name alone tells the kind
    int (*write)(Writer&, Out&, uint64_t, GroupView);
};

template <class K>
constexpr Entry entry()
{
    if constexpr (requires(const Selector& s) { K::fits(s); })
        return {K::kName, &K::template fits<Selector>, &write<K>};
    else
        return {K::kName, nullptr, &write<K>};
}

template <class... K>
constexpr std::array<Entry, sizeof...(K)> byName(kinds::KindList<K...>)
{
    return {entry<K>()...};
}

constexpr auto kWriters = byName(kinds::EntityKinds{});

// The kind of the name whose objects the groups are.
const Entry* find(std::string_view name, GroupView own)
{
    const Selector selector(own);
    for (const Entry& e : kWriters)
        if (e.name == name && (!e.fits || e.fits(selector)))
            return &e;
    return nullptr;
}

}  // namespace

bool describedEntityKnown(std::string_view dxfName)
{
    for (const Entry& e : kWriters)
        if (e.name == dxfName)
            return true;
    return false;
}

void writeDimensionPart(Writer& w, Out& o, const DxfObject& obj, GroupView own)
{
    walk<kinds::DimensionBase>(w, o, obj.handle, own);
}

int writeDescribedEntity(Writer& w, Out& o, const DxfObject& obj, GroupView own)
{
    const Entry* e = find(obj.name, own);
    return e ? e->write(w, o, obj.handle, own) : -1;
}

}  // namespace kit::dwg::detail
