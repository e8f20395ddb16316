// Writes the kinds described in kinds/ (kind_io.h): groups in, bits out.
#include "kind_writing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>

#include "../kinds/kind_table.h"
#include "../kinds/name_table.h"
#include "../parsers.h"
#include "write_table.h"
#include "write_solids.h"

namespace kit::dwg::detail {

namespace {

using kinds::Omit;

constexpr double kRadToDeg = 180.0 / std::numbers::pi;  // as the reader converts

// The radians of an angle the DXF gives in degrees: of the doubles nearest the product, the one
// whose degrees (as the reader computes them) are the group's value again, so that an angle read
// from a DWG is written back as it was stored wherever one double maps onto its degrees.
double radiansOf(double degrees)
{
    const double r = degrees * kDegToRad;
    if (r * kRadToDeg == degrees)
        return r;
    double up = r, down = r;
    for (int i = 0; i < 2; ++i) {
        up = std::nextafter(up, HUGE_VAL);
        down = std::nextafter(down, -HUGE_VAL);
        if (up * kRadToDeg == degrees)
            return up;
        if (down * kRadToDeg == degrees)
            return down;
    }
    return r;
}

// The value of a dimension style's group `code` the object overrides in the DSTYLE list of its
// ACAD extended data ({ 1070 code, value ... }); none when it does not (or gives a text).
std::optional<double> styleOverride(GroupView all, int code)
{
    bool acad = false;
    for (int k = all.begin(); k < all.end(); ++k) {
        const Group& g = all.at(k);
        if (g.code == 1001) {
            acad = g.text() == "ACAD";
            continue;
        }
        if (!acad || g.code != 1000 || g.text() != "DSTYLE")
            continue;
        int i = k + 1;
        if (i < all.end() && all.at(i).code == 1002)
            ++i;
        for (; i + 1 < all.end() && all.at(i).code == 1070; i += 2)
            if (all.at(i).i() == code) {
                const Group& value = all.at(i + 1);
                if (value.code == 1000)
                    return std::nullopt;
                return value.type == ValueType::Double ? value.d() : double(value.i());
            }
        return std::nullopt;
    }
    return std::nullopt;
}

// dxf() walked taking the fields from the object's groups, subclass by subclass: a field from
// the subclass's first group of its code, a list's items from the groups that follow the list's
// count, in order.
class GroupsIn {
public:
    GroupsIn(const Writer& w, uint64_t handle, GroupView own, Out* o = nullptr)
        : m_w(w), m_o(o), m_handle(handle), m_own(own), m_g(own), m_next(own.begin()), m_at(own.begin()), m_floor(own.begin())
    {
    }
    // The groups of the next subclass of the name, up to the next marker; the whole object when
    // there is none.
    void marker(std::string_view name)  // a view: the names the kinds give are literals, their length known
    {
        for (int k = m_next; k < m_own.end(); ++k) {
            if (m_own.at(k).code != 100 || m_own.at(k).text() != name)
                continue;
            enterAfter(k);
            return;
        }
        m_g = m_own;
        m_at = m_floor = m_g.begin();
    }
    bool since(Version v) const { return m_w.version() >= v; }
    // The groups of the next "Embedded Object" (101), up to the next marker; none when there is
    // none.
    bool embeddedObject()
    {
        for (int k = m_next; k < m_own.end(); ++k) {
            if (m_own.at(k).code != 101)
                continue;
            enterAfter(k);
            return true;
        }
        m_g = GroupView(m_w.in(), m_own.end(), m_own.end());
        m_at = m_floor = m_g.begin();
        return false;
    }
    // The group `code` before the first group `beside`, or after it.
    void integerBeside(int code, int& v, int beside, bool after, Omit = Omit::Never)
    {
        const int b = m_g.find(beside);
        int k = after ? (b >= 0 ? m_g.find(code, b + 1) : -1) : m_g.find(code);
        if (!after && b >= 0 && k > b)
            k = -1;
        v = k >= 0 ? int(m_g.at(k).i()) : 0;
        if (k >= 0)
            m_at = k + 1;
    }
    void real(int code, double& v, double fallback = 0, Omit = Omit::Never)
    {
        const Group* g = take(code);
        v = g ? number(*g) : fallback;
    }
    void angle(int code, double& radians, Omit = Omit::Never)
    {
        const Group* g = take(code);
        radians = g ? radiansOf(number(*g)) : 0;
    }
    void angle(int code, double& radians, double fallbackDegrees)
    {
        const Group* g = take(code);
        radians = radiansOf(g ? number(*g) : fallbackDegrees);
    }
    void point(int code, Point3& p, Point3 fallback = {}, Omit = Omit::Never)
    {
        const Group* g = take(code);
        if (!g) {
            p = fallback;
            return;
        }
        p = Point3{g->d(), 0, 0};
        if (next(code + 10))
            p.y = m_g.at(m_at++).d();
        if (next(code + 20))
            p.z = m_g.at(m_at++).d();
    }
    void point2(int code, Point2& p, Point2 fallback = {})
    {
        Point3 q;
        point(code, q, Point3{fallback.x, fallback.y, 0});
        p = Point2{q.x, q.y};
    }
    void integer(int code, int& v, int fallback = 0, Omit = Omit::Never)
    {
        const Group* g = take(code);
        v = g ? int(g->type == ValueType::Double ? int64_t(g->d()) : g->i()) : fallback;
    }
    void optionalPoint(int code, Point3& p, bool, bool& given, Point3 fallback)
    {
        given = find(code) >= 0;
        point(code, p, fallback);
    }
    bool shows(bool) const { return true; }
    // The sequence the writer made for the object (not the DXF's flag: what is written).
    void owned(int, bool& present, int& count)
    {
        const Writer::Sequence* s = m_w.sequenceOf(m_handle);
        present = s && !s->owned.empty();
        count = present ? int(s->owned.size()) : 0;
    }
    void text(int code, QByteArray& v)
    {
        const Group* g = take(code);
        v = g ? unescapedText(g->text()) : QByteArray();
    }
    // A text of any length: its pieces (3), then the rest (1); in a list's item those that follow.
    void longText(QByteArray& v)
    {
        v.clear();
        if (m_inList) {
            while (next(3))
                v += unescapedText(m_g.at(m_at++).text());
            if (next(1))
                v += unescapedText(m_g.at(m_at++).text());
            return;
        }
        for (int k = m_g.begin(); k < m_g.end(); ++k)
            if (m_g.at(k).code == 3 || m_g.at(k).code == 1)
                v += unescapedText(m_g.at(k).text());
    }
    void bookColor(int index, int rgb, int names, Color& c, int fallback = 256)
    {
        c = groupColor(m_g, index, rgb, fallback);
        const QByteArray both = m_g.text(names);
        const qsizetype dollar = both.indexOf('$');
        c.bookName = dollar < 0 ? QString() : QString::fromUtf8(both.left(dollar));
        c.colorName = QString::fromUtf8(dollar < 0 ? both : both.mid(dollar + 1));
    }
    void colorNames(int code, Color& c)
    {
        QByteArray both;
        text(code, both);
        const qsizetype dollar = both.indexOf('$');
        c.bookName = dollar < 0 ? QString() : QString::fromUtf8(both.left(dollar));
        c.colorName = QString::fromUtf8(dollar < 0 ? both : both.mid(dollar + 1));
    }
    void record(int code, const char* table, uint64_t& handle, const char* fallback)
    {
        const Group* g = take(code);
        const std::string_view name = g ? g->text().view() : std::string_view();
        handle = m_w.recordNamed(table, name.empty() ? std::string_view(fallback) : name);
    }
    void handle(int code, uint64_t& h)
    {
        const Group* g = take(code);
        h = g && m_w.written(g->h()) ? g->h() : 0;
    }
    void shape(int code, int& number, uint64_t& style)
    {
        const Group* g = take(code);
        const ShapeNumber s = m_w.shapeNumber(g ? unescapedText(g->text()) : QByteArray());
        number = s.number;
        style = s.style;
    }
    void ownerOfOwner(uint64_t& h)
    {
        const DxfObject* self = m_w.object(m_handle);
        const DxfObject* owner = self ? m_w.object(self->owner) : nullptr;
        h = owner ? m_w.keptOrNull(owner->owner) : 0;
    }
    void binary(int code, QByteArray& data)
    {
        data.clear();
        const int k = find(code);
        if (k < 0)
            return;
        for (m_at = k; next(code); ++m_at) {
            const std::string_view part = m_g.at(m_at).text();
            data.append(part.data(), qsizetype(part.size()));
        }
    }
    template <class F>
    void inOrder(F each)
    {
        const bool outer = m_inList;
        m_inList = true;
        each();
        m_inList = outer;
    }
    void references(const char*, int code, kinds::Many<uint64_t>& list, int& count)
    {
        list.clear();
        for (int k = m_g.begin(); k < m_g.end(); ++k)
            if (m_g.at(k).code == code && m_w.written(m_g.at(k).h()))
                list.add() = m_g.at(k).h();
        count = list.size();
    }
    template <class T, class F>
    void uncounted(kinds::Many<T>& list, int& count, int first, F each)
    {
        const bool outer = m_inList;
        m_inList = true;
        list.clear();
        while (next(first)) {
            const int before = m_at;
            each(list.add());
            if (m_at == before) {
                list.truncate(list.size() - 1);
                break;
            }
        }
        count = list.size();
        m_inList = outer;
    }
    void color(int code, Color& c, int fallback = -1)
    {
        c = Color{};
        if (fallback >= 0)
            c.index = int16_t(fallback);
        if (const Group* g = take(code))
            c.index = int16_t(g->i());
        if (const Group* g = take(code + 358)) {
            c.hasRgb = true;
            c.rgb = uint32_t(g->i()) & 0xffffff;
        }
    }
    void colorIndex(int code, Color& c, int fallback, int beside = 0)
    {
        int index = fallback;
        if (beside)
            integerBeside(code, index, beside, true);
        else
            integer(code, index, fallback);
        c = Color{};
        c.index = int16_t(index);
    }
    template <class T, class F>
    void scattered(kinds::Many<T>& list, int& count, int first, F each)
    {
        const bool outer = m_inList;
        m_inList = true;
        int n = 0;
        for (int k = m_floor; k < m_g.end(); ++k)
            n += m_g.at(k).code == first;
        list.resize(n);
        int i = 0, last = m_at;
        for (int k = m_floor; k < m_g.end() && i < n; ++k) {
            if (m_g.at(k).code != first)
                continue;
            m_at = k;
            each(list[i++]);
            last = std::max(last, m_at);
        }
        m_at = last;
        count = i;
        m_inList = outer;
    }
    template <class T, class F>
    void items(kinds::Many<T>& list, int& count, F each)
    {
        const bool outer = m_inList;
        m_inList = true;
        // Every item takes one group at least.
        const int n = std::clamp(count, 0, m_g.end() - m_at);
        list.resize(n);
        int i = 0;
        for (; i < n; ++i) {
            const int before = m_at;
            each(list[i]);
            if (m_at == before)
                break;
        }
        list.truncate(i);
        count = i;
        m_inList = outer;
    }
    void ownerExtendedText(const char* app, int code, QByteArray& v) const
    {
        v.clear();
        const DxfObject* self = m_w.object(m_handle);
        const DxfObject* owner = self ? m_w.object(self->owner) : nullptr;
        if (!owner)
            return;
        const GroupView all(m_w.in(), *owner);
        const std::string_view name(app);
        bool inApp = false;
        for (int k = all.find(1001); k >= 0 && k < all.end(); ++k) {
            const Group& g = all.at(k);
            if (g.code == 1001) {
                // Application names are the same in any case (R14 stores them in capitals).
                const std::string_view t = g.text();
                inApp = t.size() == name.size()
                        && std::equal(t.begin(), t.end(), name.begin(), [](char a, char b) {
                               return std::toupper(uchar(a)) == std::toupper(uchar(b));
                           });
            } else if (inApp && g.code == code) {
                v = unescapedText(g.text());
                return;
            }
        }
    }
    // A part between the text group `open` and its "}": its fields in order; the fields after
    // it from the groups after it.
    template <class F>
    bool section(int openCode, const char* open, int closeCode, F each)
    {
        const int k = opening(openCode, open);
        if (k < 0)
            return false;
        int close = k + 1;
        while (close < m_g.end() && !(m_g.at(close).code == closeCode && m_g.at(close).text() == std::string_view("}")))
            ++close;
        const GroupView outer = m_g;
        const bool outerList = m_inList;
        const int outerFloor = m_floor;
        m_g = GroupView(m_w.in(), k + 1, close);
        m_at = m_floor = m_g.begin();
        m_inList = true;
        each();
        m_g = outer;
        m_inList = outerList;
        m_at = std::min(close + 1, m_g.end());
        m_floor = outerList ? outerFloor : m_at;
        return true;
    }
    template <class T, class F>
    void sections(int openCode, const char* open, int closeCode, kinds::Many<T>& list, int& count, F each)
    {
        // The parts that follow one another.
        int n = 0;
        {
            const int at = m_at, floor = m_floor;
            while (section(openCode, open, closeCode, [] {}))
                ++n;
            m_at = at;
            m_floor = floor;
        }
        list.resize(n);
        for (T& item : list)
            section(openCode, open, closeCode, [&] { each(item); });
        count = n;
    }
    template <class T>
    void written(kinds::Many<T>& list, int& count, uint64_t T::*reference)
    {
        keepWritten(list, reference);
        count = list.size();
    }
    void tableContent(tablefields::Content& t) { tablePart("AcDbLinkedData", [&](auto& io) { tablefields::content(io, t); }); }
    void tableGeometry(tablefields::Geometry& g)
    {
        tablePart("AcDbTableGeometry", [&](auto& io) { tablefields::tableGeometry(io, g); });
    }
    // A cell style from the groups in order, from the next one on.
    void cellStyle(kinds::StyleData& s)
    {
        tablewrite::Walk groups(m_w, *m_o, GroupView(m_w.in(), m_at, m_g.end()));
        tablewrite::GroupIo io(groups, nullptr);
        kinds::cellStyle(io, s);
        m_at = groups.position();
    }
    void label(int code, const char* text)
    {
        if (next(code) && m_g.at(m_at).text() == std::string_view(text))
            ++m_at;
    }
    void tableColor(int code, Color& c, int fallback)
    {
        int index = fallback;
        integer(code, index, fallback);
        c = kinds::tableColorOf(index);
    }
    // A cell's value from its groups in order (of the form of R2007 and later, the only one a DXF
    // gives values in).
    bool tableValue(tablefields::Value& v)
    {
        const int k = find(301);
        if (k < 0 || m_g.at(k).text() != "CELL_VALUE")
            return false;
        tablewrite::Walk groups(m_w, *m_o, GroupView(m_w.in(), k + 1, m_g.end()));
        tablewrite::GroupIo io(groups, nullptr, true);
        tablefields::value(io, v);
        m_at = groups.position();
        return true;
    }
    void roundTrip(const char* name, QByteArray& data) const
    {
        data.clear();
        const GroupView x = roundTripRecord(name);
        for (int k = x.begin(); k < x.end() && x.at(k).code == 310; ++k)
            data.append(x.at(k).text().data(), qsizetype(x.at(k).text().size()));
    }
    // A colour of the groups that follow: the index (256 without one), the true colour and the
    // colour-book names.
    void nextBookColor(int index, int rgb, int names, Color& c)
    {
        c = Color{};
        c.index = 256;
        if (next(index))
            c.index = int16_t(std::abs(m_g.at(m_at++).i()));
        if (next(rgb)) {
            c.hasRgb = true;
            c.rgb = uint32_t(m_g.at(m_at++).i()) & 0xffffff;
        }
        if (next(names)) {
            const QByteArray both = unescapedText(m_g.at(m_at++).text());
            const qsizetype dollar = both.indexOf('$');
            c.bookName = dollar < 0 ? QString() : QString::fromUtf8(both.left(dollar));
            c.colorName = QString::fromUtf8(dollar < 0 ? both : both.mid(dollar + 1));
        }
    }
    // A linetype by its place among the table's records, ByLayer and ByBlock apart (32767
    // ByLayer, 32766 ByBlock), from its name.
    void linetypeIndex(int code, int& index)
    {
        QByteArray name;
        text(code, name);
        name = name.toUpper();
        index = 32767;
        if (name == "BYBLOCK") {
            index = 32766;
            return;
        }
        if (name.isEmpty() || name == "BYLAYER")
            return;
        const Writer::Table* t = m_w.table("LTYPE");
        if (!t)
            return;
        int at = 0;
        for (const DxfObject* r : t->records) {
            const QByteArray record = GroupView(m_w.in(), *r).text(2).toUpper();
            if (record == "BYLAYER" || record == "BYBLOCK")
                continue;
            if (record == name) {
                index = at;
                return;
            }
            ++at;
        }
    }
    // A linetype by its record, from its name.
    void linetypeRecord(int code, uint64_t& h)
    {
        QByteArray name;
        text(code, name);
        h = m_w.record("LTYPE", name);
    }
    void viewportNumber(int&) {}
    void owner(int) {}
    void rawHandle(int code, uint64_t& h)
    {
        const Group* g = take(code);
        h = g ? g->h() : 0;
    }
    // Drops the items whose reference was read as 0 (an object the file leaves out).
    template <class T>
    void keepWritten(kinds::Many<T>& list, uint64_t T::* ref)
    {
        int kept = 0;
        for (int i = 0; i < list.size(); ++i)
            if (list[i].*ref) {
                if (kept != i)
                    list[kept] = std::move(list[i]);
                ++kept;
            }
        list.truncate(kept);
    }
    void keepWritten(kinds::Many<uint64_t>& list)
    {
        int kept = 0;
        for (int i = 0; i < list.size(); ++i)
            if (list[i])
                list[kept++] = list[i];
        list.truncate(kept);
    }
    // The written entities of the kind in the block record's block, in order.
    void entitiesOf(uint64_t block, const char* kind, kinds::Many<uint64_t>& list)
    {
        const Writer::Block* b = m_w.blockOf(block);
        const std::string_view name(kind);
        auto fits = [&](uint64_t h) {
            const DxfObject* x = m_w.object(h);
            return x && x->name == name && m_w.written(h);
        };
        int n = 0;
        if (b)
            for (uint64_t h : b->entities)
                n += fits(h) ? 1 : 0;
        list.resize(n);
        if (!n)
            return;
        int i = 0;
        for (uint64_t h : b->entities)
            if (fits(h))
                list[i++] = h;
    }
    // The groups that follow, up to the extended data, as the DWG stores them.
    void taggedGroups(QByteArray& data)
    {
        data.clear();
        const GroupView body = m_own.body();
        auto raw = [&](uint64_t v, int bytes) {
            for (int k = 0; k < bytes; ++k)
                data.append(char((v >> (8 * k)) & 0xff));
        };
        auto real = [&](double v) { raw(std::bit_cast<uint64_t>(v), 8); };
        int k = m_at;
        for (; k < body.end(); ++k) {
            const Group& it = body.at(k);
            const int code = it.code;
            raw(uint16_t(int16_t(code)), 2);
            if (code >= 280 && code <= 299) {
                raw(uint8_t(it.i()), 1);
                continue;
            }
            if ((code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 || (code >= 1010 && code <= 1013)) {
                Point3 p{it.d(), 0, 0};
                if (k + 1 < body.end() && body.at(k + 1).code == code + 10)
                    p.y = body.at(++k).d();
                if (k + 1 < body.end() && body.at(k + 1).code == code + 20)
                    p.z = body.at(++k).d();
                real(p.x);
                real(p.y);
                real(p.z);
                continue;
            }
            switch (it.type) {
            case ValueType::String: {
                const QByteArray s = unescapedText(it.text());
                if (m_w.r2007()) {
                    const QString u = QString::fromUtf8(s);
                    raw(uint16_t(u.size()), 2);
                    for (QChar c : u)
                        raw(c.unicode(), 2);
                } else {
                    const QByteArray t = s.left(65535);
                    raw(uint16_t(t.size()), 2);
                    raw(30, 1);
                    data.append(t);
                }
                break;
            }
            case ValueType::Double: real(it.d()); break;
            case ValueType::Int16: raw(uint16_t(it.i()), 2); break;
            case ValueType::Int32: raw(uint32_t(it.i()), 4); break;
            case ValueType::Int64: raw(uint64_t(it.i()), 8); break;
            case ValueType::Bool: raw(uint8_t(it.i()), 1); break;
            case ValueType::Handle: raw(it.h(), 8); break;
            case ValueType::Binary:
                raw(uint8_t(it.text().size()), 1);
                data.append(it.text().data(), qsizetype(it.text().size()));
                break;
            }
        }
        m_at = std::max(m_at, k);
    }
    // The modeler data is taken from the groups when its bits are written.
    void modeler(kinds::ModelerPart&) {}
    // The groups give what the walk needs.
    void styleValue(uint64_t, int, double&, double) const {}
    void mtextExtents(uint64_t, double&, double&) const {}
    bool ahead(bool, int code, std::initializer_list<int> after = {}) const
    {
        if (!next(code))
            return false;
        if (after.size() == 0)
            return true;
        const int then = m_at + 1 < m_g.end() ? m_g.at(m_at + 1).code : -1;
        for (int c : after)
            if (c == then)
                return true;
        return false;
    }

private:
    // The groups after the name of the round-trip record `name` in the object's extension
    // dictionary; none when there is none.
    GroupView roundTripRecord(std::string_view name) const
    {
        const GroupView none(m_w.in(), 0, 0);
        uint64_t dictionary = 0;
        for (int k = m_own.begin(); k + 1 < m_own.end() && !dictionary; ++k)
            if (m_own.at(k).code == 102 && m_own.at(k).text() == "{ACAD_XDICTIONARY" && m_own.at(k + 1).code == 360)
                dictionary = m_own.at(k + 1).h();
        const DxfObject* d = dictionary ? m_w.object(dictionary) : nullptr;
        if (!d)
            return none;
        const GroupView entries(m_w.in(), *d);
        uint64_t record = 0;
        for (int k = entries.begin(); k + 1 < entries.end() && !record; ++k)
            if (entries.at(k).code == 3 && entries.at(k).text() == "ACAD_XREC_ROUNDTRIP"
                && (entries.at(k + 1).code == 350 || entries.at(k + 1).code == 360))
                record = entries.at(k + 1).h();
        const DxfObject* x = record ? m_w.object(record) : nullptr;
        if (!x || x->name != "XRECORD")
            return none;
        const GroupView groups(m_w.in(), *x);
        for (int k = groups.begin(); k < groups.end(); ++k)
            if (groups.at(k).code == 102 && groups.at(k).text() == name)
                return GroupView(m_w.in(), k + 1, groups.end());
        return none;
    }
    // Takes the groups after the marker at k, up to the next subclass or embedded-object marker.
    void enterAfter(int k)
    {
        int e = k + 1;
        while (e < m_own.end() && m_own.at(e).code != 100 && m_own.at(e).code != 101)
            ++e;
        m_g = GroupView(m_w.in(), k + 1, e);
        m_next = e;
        m_at = m_floor = m_g.begin();
    }
    // A part of ../table_fields.h from the groups in order, from its subclass marker on.
    template <class F>
    void tablePart(std::string_view subclass, F walk)
    {
        const GroupView body = m_own.body();
        int k = body.begin();
        while (k < body.end() && !(body.at(k).code == 100 && body.at(k).text() == subclass))
            ++k;
        tablewrite::Walk groups(m_w, *m_o, GroupView(m_w.in(), k, body.end()));
        tablewrite::GroupIo io(groups, nullptr);
        walk(io);
    }
    // Where the part opened by the text group is: in a list the next group when it is, else the
    // first such group after the parts taken before; -1 when there is none.
    int opening(int code, std::string_view text) const
    {
        if (m_inList)
            return next(code) && m_g.at(m_at).text() == text ? m_at : -1;
        for (int k = m_floor; k < m_g.end(); ++k)
            if (m_g.at(k).code == code && m_g.at(k).text() == text)
                return k;
        return -1;
    }
    static double number(const Group& g) { return g.type == ValueType::Double ? g.d() : double(g.i()); }
    bool next(int code) const { return m_at < m_g.end() && m_g.at(m_at).code == code; }
    // Where the group of the code is: in a list the next group when it has the code, else the
    // subclass's first one; -1 when there is none.
    int find(int code) const
    {
        if (m_inList)
            return next(code) ? m_at : -1;
        return m_g.find(code, m_floor);
    }
    const Group* take(int code)
    {
        const int k = find(code);
        if (k < 0)
            return nullptr;
        m_at = k + 1;
        return &m_g.at(k);
    }

    const Writer& m_w;
    Out* m_o;  // the object being written, which the walks of table_fields.h need
    uint64_t m_handle;
    GroupView m_own, m_g;
    int m_next;          // where the search for the next subclass starts
    int m_at;            // after the last group taken
    int m_floor;         // where fields are looked for: after the parts taken (section())
    bool m_inList = false;
};

// The items of a list of the ACAD extended data the writer makes (BitsOut::extendedList), as
// the groups of extended data they are.
class ExtendedItemsOut {
public:
    explicit ExtendedItemsOut(std::vector<Group>& x) : m_x(x) {}
    void open() { item(1002).setText("{"); }
    void close() { item(1002).setText("}"); }
    void int16(int& v) { item(1070).setI(v); }
    void real(double& v) { item(1040).setD(v); }
    void point(Point3& p)
    {
        item(1010).setD(p.x);
        item(1020).setD(p.y);
        item(1030).setD(p.z);
    }
    // The layers as a list of their handles (1003).
    void layers(kinds::Many<uint64_t>& list, int&)
    {
        open();
        for (uint64_t h : list) {
            Group& g = item(1003);  // a layer by its handle, where the DXF names it
            g.type = ValueType::Handle;
            g.setH(h);
        }
        close();
    }

private:
    Group& item(int code)
    {
        Group& g = m_x.emplace_back();
        g.code = int16_t(code);
        g.type = valueTypeOf(code);
        return g;
    }

    std::vector<Group>& m_x;
};

// dwg() walked writing the object's data, texts and handles.
class BitsOut {
public:
    BitsOut(const Writer& w, uint64_t handle, GroupView own, Out& o)
        : m_w(w), m_handle(handle), m_own(own), m_o(o), m_d(o.d)
    {
    }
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
    void BD2(Point2& v) { m_d.BD2(v); }
    void CMC(Color& v) { m_d.CMC(v); }
    // A colour kept as its 32-bit value: before R2004 as its index.
    void colorValue(int& raw)
    {
        const uint32_t v = uint32_t(raw);
        if (!since(Version::R2004)) {
            const uint32_t method = v >> 24;
            m_d.BS(int16_t(method == 0xC3 ? int(v & 0xff) : method == 0xC1 ? 0 : 256));
            return;
        }
        m_d.BS(0);
        m_d.BL(int32_t(v));
        m_d.RC(0);
    }
    // A colour with its colour-book names.
    void bookColor(Color& c)
    {
        m_w.bookColor(m_o, c, (c.bookName.isEmpty() ? c.colorName : c.bookName + QLatin1Char('$') + c.colorName).toUtf8());
    }
    void noneCMC(Color& c)
    {
        if (c.index == 257 && !c.hasRgb && since(Version::R2004)) {
            m_d.BS(0);
            m_d.BL(int32_t(0xC8000000u));
            m_d.RC(0);
            return;
        }
        m_d.CMC(c);
    }
    bool keptAsItCame(bool) { return false; }
    void T(QByteArray& v) { m_w.text(m_o, v); }
    void TF(QByteArray& v, int n)
    {
        if (v.size() == n) {
            m_d.bytes(v);
            return;
        }
        QByteArray fixed = v.left(n);
        fixed.resize(n, '\0');
        m_d.bytes(fixed);
    }
    void binary(QByteArray& v)
    {
        m_d.BL(int32_t(v.size()));
        m_d.bytes(v);
    }
    void H(uint64_t& v, uint8_t reference) { m_o.handle(reference, v); }
    void tableContent(tablefields::Content& t)
    {
        tablewrite::ModelIo io(m_w, m_o);
        tablefields::content(io, t);
    }
    void tableGeometry(tablefields::Geometry& g)
    {
        tablewrite::ModelIo io(m_w, m_o);
        tablefields::tableGeometry(io, g);
    }
    void cellStyle(kinds::StyleData& s)
    {
        tablewrite::ModelIo io(m_w, m_o);
        kinds::cellStyle(io, s);
    }
    void wholeCMC(Color& c) { tablewrite::tableCmc(m_d, c); }
    void tableValue(tablefields::Value& v)
    {
        tablewrite::ModelIo io(m_w, m_o);
        tablefields::value(io, v);
    }
    void room(int64_t, int) {}
    void countBL(int& n, int) { m_d.BL(int32_t(n)); }
    void countBS(int& n, int) { m_d.BS(int16_t(n)); }
    void countHandles(int& n) { m_d.BL(int32_t(n)); }
    void countHandlesBS(int& n) { m_d.BS(int16_t(n)); }
    template <class T>
    void sized(kinds::Many<T>&, int)
    {
    }
    void refuse(const char*) {}
    void modeler(kinds::ModelerPart&) { m_w.modeler().write(m_o, m_handle, m_own); }
    void skipBytes(int) {}
    void bits(QByteArray& data, int count)
    {
        const auto* p = reinterpret_cast<const uint8_t*>(data.constData());
        count = std::clamp(count, 0, int(data.size()) * 8);
        m_d.bytes(p, size_t(count / 8));
        if (const unsigned rest = unsigned(count % 8))
            m_d.bits(p[count / 8] >> (8 - rest), rest);
    }
    // The entity header of the MTEXT a multi-line attribute embeds, which its DXF form does not
    // hold: a text of the attribute's layer, colour, linetype, linetype scale, lineweight and
    // visibility, with a null owner (the attribute holds it) and no reactors or dictionary. As in
    // AutoCAD's files it names its linetype by the record (BYLAYER too) and the ByLayer material.
    void embeddedEntityHeader()
    {
        const GroupView e = m_own.sub("AcDbEntity");
        BitWriter& d = m_d;
        d.BB(0);
        d.BL(0);
        d.B(true);   // no extension dictionary
        d.B(false);  // no data in the data-storage section
        d.ENC(groupColor(e, 62, 420));
        d.BD(e.dbl(48, 1.0));
        const auto [linetypeFlags, linetype] = m_w.linetypeOf(e);
        static constexpr const char* kNamed[] = {"BYLAYER", "BYBLOCK", "CONTINUOUS"};
        const uint64_t linetypeRecord = linetypeFlags == 3 ? linetype : m_w.record("LTYPE", kNamed[linetypeFlags]);
        const uint64_t material = m_w.byLayerMaterial();
        d.BB(linetypeRecord ? 3 : uint8_t(linetypeFlags));
        d.BB(material ? 3 : 0);
        d.RC(0);     // shadows cast and received
        d.BB(0);     // plot style ByLayer
        d.B(false);  // no visual styles of its own
        d.B(false);
        d.B(false);
        d.BS(int16_t(e.integer(60) & 1));
        d.RC(uint8_t(lineweightCode(int(e.integer(370, -1)))));
        m_o.handle(SoftPointer, 0);
        m_o.handle(HardPointer, m_w.record("LAYER", e.text(8)));
        if (linetypeRecord)
            m_o.handle(HardPointer, linetypeRecord);
        if (material)
            m_o.handle(HardPointer, material);
    }
    // The extended data goes as the groups give it.
    template <class T>
    void extendedValue(const char*, int, T&)
    {
    }
    // The value of the ACAD extended data's first group `code` after its text `mark`, when
    // there is one.
    void extendedItem(const char* mark, int code, int& v)
    {
        const std::string_view want(mark);
        bool acad = false, marked = false;
        for (int k = m_own.begin(); k < m_own.end(); ++k) {
            const Group& g = m_own.at(k);
            if (g.code == 1001) {
                acad = g.text() == "ACAD";
                marked = false;
            } else if (acad && g.code == 1000) {
                marked = g.text() == want;
            } else if (acad && marked && g.code == code) {
                v = int(g.i());
                return;
            }
        }
    }
    // The list goes into the ACAD extended data the object's start holds (Out::acad), after its
    // mark, in place of one the groups hold.
    template <class F>
    bool extendedList(const char* mark, F each)
    {
        m_o.acad.clear();
        Group& first = m_o.acad.emplace_back();
        first.code = 1000;
        first.setText(mark);
        ExtendedItemsOut items(m_o.acad);
        each(items);
        return true;
    }
    void dataHandle(uint64_t& v) { m_d.H(0, v); }
    // The object's own override of the style's value, else the style record's.
    void styleValue(uint64_t style, int code, double& v, double fallback) const
    {
        if (const DxfObject* self = m_w.object(m_handle))
            if (const std::optional<double> own = styleOverride(GroupView(m_w.in(), *self), code)) {
                v = *own;
                return;
            }
        const DxfObject* record = style ? m_w.object(style) : nullptr;
        v = record ? GroupView(m_w.in(), *record).dbl(code, fallback) : fallback;
    }
    void taggedData(QByteArray& v)
    {
        m_d.BL(int32_t(v.size()));
        m_d.bytes(v);
    }
    void sequence(bool present, int)
    {
        if (!present)
            return;
        const Writer::Sequence* s = m_w.sequenceOf(m_handle);
        if (s && !s->owned.empty()) {
            writeSequenceHandles(m_w, m_o, s);
            return;
        }
        // An owner of no entities: before R2004 null first and last ones, then its SEQEND.
        if (!since(Version::R2004)) {
            m_o.handle(SoftPointer, 0);
            m_o.handle(SoftPointer, 0);
        }
        m_o.handle(HardOwner, s ? s->seqEnd : 0);
    }

private:
    const Writer& m_w;
    uint64_t m_handle;
    GroupView m_own;
    Out& m_o;
    BitWriter& m_d;
};

template <class K>
void walk(Writer& w, Out& o, uint64_t handle, GroupView own, K& kind)
{
    GroupsIn in(w, handle, own, &o);
    kind.dxf(in);
    BitsOut out(w, handle, own, o);
    kind.dwg(out);
}

template <class K>
void walk(Writer& w, Out& o, uint64_t handle, GroupView own)
{
    if constexpr (requires { K::kReused; }) {
        // A kind with lists keeps its lists' storage from object to object.
        thread_local K kind;
        kind = K{};
        walk(w, o, handle, own, kind);
    } else {
        K kind;
        walk(w, o, handle, own, kind);
    }
}

template <class K>
int write(Writer& w, Out& o, uint64_t handle, GroupView own)
{
    walk<K>(w, o, handle, own);
    if constexpr (requires { K::kType; })
        return K::kType;
    else
        return w.classType(K::kName);  // a class kind: the number of its class
}

// What kinds sharing a DXF name tell their objects apart by.
class Selector {
public:
    explicit Selector(GroupView own) : m_own(own) {}
    // The kinds sharing a name all ask for the same group (a DIMENSION's seven forms for its 70):
    // it is looked for once.
    int64_t integer(int code) const
    {
        if (code != m_code) {
            m_code = code;
            m_value = m_own.integer(code);
        }
        return m_value;
    }
    int64_t integerIn(std::string_view subclass, int code, int64_t fallback) const
    {
        return m_own.sub(subclass).integer(code, fallback);
    }
    template <class P>
    bool every(int code, P predicate) const
    {
        for (int k = m_own.begin(); k < m_own.end(); ++k)
            if (m_own.at(k).code == code && !predicate(m_own.at(k).i()))
                return false;
        return true;
    }
    bool hasText(int code, std::string_view text) const
    {
        for (int k = m_own.begin(); k < m_own.end(); ++k)
            if (m_own.at(k).code == code && m_own.at(k).text() == text)
                return true;
        return false;
    }
    bool hasMarker(std::string_view name) const
    {
        for (int k = m_own.begin(); k < m_own.end(); ++k)
            if (m_own.at(k).code == 100 && m_own.at(k).text() == name)
                return true;
        return false;
    }

private:
    GroupView m_own;
    mutable int m_code = -1;
    mutable int64_t m_value = 0;
};

struct Entry {
    std::string_view name;
    bool (*fits)(const Selector&);  // nullptr: the name alone tells the kind
    int (*write)(Writer&, Out&, uint64_t, GroupView);
    int type;  // -1: a class kind
};

template <class K>
constexpr int typeOf()
{
    if constexpr (requires { K::kType; })
        return K::kType;
    else
        return -1;
}

template <class K>
constexpr Entry entry()
{
    if constexpr (requires(const Selector& s) { K::fits(s); })
        return {K::kName, &K::template fits<Selector>, &write<K>, typeOf<K>()};
    else
        return {K::kName, nullptr, &write<K>, typeOf<K>()};
}

template <class... K>
constexpr std::array<Entry, sizeof...(K)> byName(kinds::KindList<K...>)
{
    return {entry<K>()...};
}

constexpr kinds::NameTable kWriters(byName(kinds::Kinds{}));

// The kind of the name whose objects the groups are.
const Entry* find(std::string_view name, GroupView own)
{
    const std::span<const Entry> named = kWriters.find(name);
    if (named.empty())
        return nullptr;
    const Selector selector(own);
    for (const Entry& e : named)
        if (!e.fits || e.fits(selector))
            return &e;
    return nullptr;
}

}  // namespace

bool describedKindKnown(std::string_view dxfName)
{
    return !kWriters.find(dxfName).empty();
}

bool describedObjectWritable(const Writer& w, const DxfObject& obj, GroupView own)
{
    const Entry* e = find(obj.name, own);
    if (!e)
        return false;
    return e->type >= 0 || w.classType(QByteArray::fromRawData(obj.name.data(), qsizetype(obj.name.size()))) != 0;
}

void takeControl(const Writer& w, uint64_t handle, GroupView table, kinds::Control& control)
{
    GroupsIn in(w, handle, table);
    control.dxf(in);
}

void putControl(const Writer& w, Out& o, uint64_t handle, kinds::Control& control)
{
    BitsOut out(w, handle, GroupView(w.in(), 0, 0), o);
    control.dwg(out);
}

void takeBlockRecord(const Writer& w, uint64_t handle, GroupView own, kinds::BlockRecord& record)
{
    GroupsIn in(w, handle, own);
    record.dxf(in);
}

void putBlockRecord(const Writer& w, Out& o, uint64_t handle, kinds::BlockRecord& record)
{
    BitsOut out(w, handle, GroupView(w.in(), 0, 0), o);
    record.dwg(out);
}

int writeDescribedKind(Writer& w, Out& o, const DxfObject& obj, GroupView own)
{
    const Entry* e = find(obj.name, own);
    if (!e)
        return -1;
    const int type = e->write(w, o, obj.handle, own);
    // HATCH came with R14 as a class: before R2000 it takes its class's number when the drawing
    // lists the class.
    if (constexpr int kHatch = fixedTypeCode("HATCH"); type == kHatch && !w.r2000())
        if (const int number = w.classType("HATCH"))
            return number;
    return type;
}

}  // namespace kit::dwg::detail
