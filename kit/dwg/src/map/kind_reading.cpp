// Reads the kinds described in kinds/ (kind_io.h): bits in, groups out.
#include "kind_reading.h"

#include <array>

#include "../kinds/entity_kinds.h"

namespace kit::dwg::detail {

namespace {

using kinds::Omit;

// dwg() walked over the object's data, texts and handles.
class BitsIn {
public:
    BitsIn(Mapper& m, Obj& o) : m_m(m), m_o(o), m_d(o.d) {}
    bool since(Version v) const { return m_m.version() >= v; }
    void B(bool& v) { v = m_d.B(); }
    void BB(int& v) { v = m_d.BB(); }
    void RC(int& v) { v = m_d.RC(); }
    void BS(int& v) { v = m_d.BS(); }
    void BL(int& v) { v = m_d.BL(); }
    void BD(double& v) { v = m_d.BD(); }
    void RD(double& v) { v = m_d.RD(); }
    void DD(double& v, double base) { v = m_d.DD(base); }
    void BT(double& v) { v = m_d.BT(); }
    void BE(Point3& v) { v = m_d.BE(); }
    void BD3(Point3& v) { v = m_d.BD3(); }
    void RD2(Point2& v) { v = m_d.RD2(); }
    void T(QByteArray& v) { v = m_m.text(m_o); }
    void H(uint64_t& v, uint8_t) { v = m_o.h(); }
    void sequence(bool present, int count)
    {
        if (!present)
            return;
        if (!since(Version::R2004)) {
            const uint64_t first = m_o.h();
            const uint64_t last = m_o.h();
            m_m.collectChain(first, last, m_m.owned());
        } else {
            for (int i = 0; i < count; ++i)
                m_m.owned().push_back(m_o.h());
        }
        m_m.setSequenceEnd(m_o.h());
    }

private:
    Mapper& m_m;
    Obj& m_o;
    BitReader& m_d;
};

// dxf() walked writing the groups.
class GroupsOut {
public:
    explicit GroupsOut(Mapper& m) : m_m(m), m_w(m.w()) {}
    void marker(const char* subclass) { m_w.str(100, subclass); }
    void real(int code, double& v, double fallback = 0, Omit omit = Omit::Never)
    {
        if (omit == Omit::Never || v != fallback)
            m_w.dbl(code, v);
    }
    void angle(int code, double& radians, Omit omit = Omit::Never)
    {
        if (omit == Omit::Never || radians != 0)
            m_w.dbl(code, radians * kRadToDeg);
    }
    void point(int code, Point3& p, Point3 fallback = {}, Omit omit = Omit::Never)
    {
        if (omit == Omit::Never || p.x != fallback.x || p.y != fallback.y || p.z != fallback.z)
            m_w.point(code, p);
    }
    void integer(int code, int& v, int fallback = 0, Omit omit = Omit::Never)
    {
        if (omit == Omit::Never || v != fallback)
            m_w.integer(code, v);
    }
    void optionalPoint(int code, Point3& p, bool shown, bool&, Point3)
    {
        if (shown)
            m_w.point(code, p);
    }
    bool shows(bool condition) const { return condition; }
    void owned(int code, bool& present, int&)
    {
        if (present)
            m_w.integer(code, 1);
    }
    void text(int code, QByteArray& v) { m_w.str(code, v); }
    void record(int code, const char*, uint64_t& handle, const char*) { m_w.str(code, m_m.nameOf(handle)); }

private:
    Mapper& m_m;
    GroupWriter& m_w;
};

template <class K>
void read(Mapper& m, Obj& o)
{
    K kind;
    BitsIn in(m, o);
    kind.dwg(in);
    GroupsOut out(m);
    kind.dxf(out);
}

using Reader = void (*)(Mapper&, Obj&);

// Type code -> reader, built at compile time from the kinds' table.
template <class... K>
constexpr std::array<Reader, 500> byType(kinds::KindList<K...>)
{
    std::array<Reader, 500> t{};
    ((t[size_t(K::kType)] = &read<K>), ...);
    return t;
}

constexpr auto kReaders = byType(kinds::EntityKinds{});

}  // namespace

bool readDescribedEntity(Mapper& m, Obj& o)
{
    if (o.type <= 0 || o.type >= int(kReaders.size()) || !kReaders[size_t(o.type)])
        return false;
    kReaders[size_t(o.type)](m, o);
    return true;
}

void readDimensionPart(Mapper& m, Obj& o)
{
    read<kinds::DimensionBase>(m, o);
}

}  // namespace kit::dwg::detail
