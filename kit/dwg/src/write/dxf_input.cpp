#include "dxf_input.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "kit/arena.h"
#include "kit/dxf_group_sink.h"
#include "kit/error.h"

namespace kit::dwg::detail {

namespace {

// Binary DXF's first bytes: counted in the groups' size as binary DXF.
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

// Builds the list of groups as the DXF writer hands them over, each as binary DXF would give it
// back: the value type follows the code, a handle's text is read as hexadecimal (a text that is
// not stays a text), an empty text points at an empty string (numbers have none).
class DxfInput::Collector final : public kit::DxfGroupSink {
public:
    explicit Collector(DxfInput& in) : m_in(in) {}

    void expect(size_t groups, size_t objects) override
    {
        // Each object adds its name and handle, conversions and binary chunks add some: room
        // that is not used is never touched.
        kit::detail::reserveLarge(m_in.m_groups, groups + groups / 4 + objects * 3 + 1024);
    }
    void text(int code, std::string_view bytes, bool lasting) override
    {
        if (bytes.size() > UINT32_MAX)
            bad("a text of more than 4 GiB");
        if (code == 0) {
            // The objects of each section are counted, so that their lists take their room once.
            if (bytes == "SECTION")
                m_in.m_sectionObjects.push_back(0);
            else if (!m_in.m_sectionObjects.empty())
                ++m_in.m_sectionObjects.back();
        }
        Group& g = add(code, 3 + bytes.size());
        // A handle is kept as its number (its text, made for the call, is not copied); any other
        // text stays a text, under a number's code too, or a handle's that is not hexadecimal.
        uint64_t h = 0;
        if (g.type == ValueType::Handle && parseHex(bytes, h)) {
            g.setH(h);
            return;
        }
        g.type = ValueType::String;
        g.setText(keep(bytes, lasting));
    }
    void handle(int code, uint64_t value) override
    {
        if (valueTypeOf(code) != ValueType::Handle) {
            DxfGroupSink::handle(code, value);  // a handle under another code: kept as its text
            return;
        }
        // Counted as its text in binary DXF: its hexadecimal digits and the code's bytes.
        Group& g = add(code, 3 + std::max<size_t>(1, (size_t(std::bit_width(value)) + 3) / 4));
        g.setH(value);
    }
    void real(int code, double value) override
    {
        Group& g = add(code, 10);
        g.type = ValueType::Double;
        g.setD(value);
    }
    void integer(int code, int64_t value) override
    {
        Group& g = add(code, 10);
        if (g.type != ValueType::Int16 && g.type != ValueType::Int32 && g.type != ValueType::Int64 && g.type != ValueType::Bool)
            g.type = ValueType::Int64;
        g.setI(g.type == ValueType::Bool ? int64_t(uint8_t(value)) : value);
    }
    void binary(int code, std::string_view bytes, bool lasting) override
    {
        Group& g = add(code, 3 + bytes.size());
        g.type = ValueType::Binary;
        g.setText(keep(bytes, lasting));
    }

private:
    Group& add(int code, size_t bytes)
    {
        m_in.m_byteSize += bytes;
        Group& g = m_in.m_groups.emplace_back();
        g.code = int16_t(code);
        g.type = valueTypeOf(g.code);
        return g;
    }
    GroupText keep(std::string_view bytes, bool lasting)
    {
        if (bytes.empty())
            return std::string_view(kEmptyText, 0);
        if (lasting)
            return bytes;
        if (!m_in.m_texts)
            m_in.m_texts = std::make_unique<kit::detail::Arena>();
        char* copy = static_cast<char*>(m_in.m_texts->allocate(bytes.size(), 1));
        std::memcpy(copy, bytes.data(), bytes.size());
        return std::string_view(copy, bytes.size());
    }

    DxfInput& m_in;
};

DxfInput::DxfInput(const kit::Database& db, kit::Version version, const kit::SaveOptions& options, kit::ProgressMeter* meter)
{
    m_byteSize = sizeof(kSentinel);
    Collector collector(*this);
    kit::writeDxfGroups(db, collector, version, options, meter);
    index();
}

void DxfInput::index()
{
    // Sections and objects.
    const int n = int(m_groups.size());
    int i = 0;
    size_t sectionIndex = 0;
    while (i < n) {
        if (m_groups[size_t(i)].code == 999) {
            ++i;  // comment
            continue;
        }
        if (m_groups[size_t(i)].code == 0 && m_groups[size_t(i)].text() == "EOF")
            break;
        if (m_groups[size_t(i)].code != 0 || m_groups[size_t(i)].text() != "SECTION" || i + 1 >= n)
            bad("a section was expected");
        const std::string_view section = m_groups[size_t(i + 1)].text();
        const size_t objectCount = sectionIndex < m_sectionObjects.size() ? m_sectionObjects[sectionIndex] : 0;
        ++sectionIndex;
        i += 2;
        if (section == "HEADER") {
            while (i < n && m_groups[size_t(i)].code != 0) {
                if (m_groups[size_t(i)].code == 9) {
                    const std::string_view name = m_groups[size_t(i)].text();
                    m_header.insert(QByteArray(name.data(), qsizetype(name.size())), i + 1);
                }
                ++i;
            }
            if (i < n)
                ++i;  // ENDSEC
            continue;
        }
        kit::detail::LargeVector<DxfObject>* list = section == "CLASSES" ? &classes
                                       : section == "TABLES" ? &tables
                                       : section == "BLOCKS" ? &blocks
                                       : section == "ENTITIES" ? &entities
                                       : section == "OBJECTS" ? &objects
                                       : section == "ACDSDATA" ? &dataStorage
                                                              : nullptr;
        if (section == "ACDSDATA")
            dataStorageAt = i;
        if (list)
            kit::detail::reserveFilled(*list, list->size() + objectCount);
        while (i < n) {
            const Group& g = m_groups[size_t(i)];
            if (g.code != 0) {
                ++i;  // data of a section without objects (THUMBNAILIMAGE)
                continue;
            }
            if (g.text() == "ENDSEC") {
                ++i;
                break;
            }
            if (g.text() == "EOF")
                return;
            DxfObject o;
            o.name = g.text();
            o.begin = ++i;
            while (i < n && m_groups[size_t(i)].code != 0)
                ++i;
            o.end = i;
            bool reactors = false;
            for (int k = o.begin; k < o.end; ++k) {
                const Group& x = m_groups[size_t(k)];
                if (x.code == 5 || x.code == 105) {
                    if (!o.handle)
                        o.handle = x.h();
                } else if (x.code == 102) {
                    reactors = !x.text().empty() && x.text()[0] == '{';
                } else if (x.code == 330 && !reactors && !o.owner) {
                    o.owner = x.h();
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
        kit::detail::LargeVector<DxfObject>().swap(*list);
    kit::detail::LargeVector<Group>().swap(m_groups);
    m_texts.reset();
    m_header = {};
}

GroupView GroupView::sub(std::string_view marker) const
{
    for (int k = m_begin; k < m_end; ++k) {
        const Group& g = at(k);
        if (g.code == 1001)
            break;
        if (g.code == 100 && g.text() == marker) {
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
    return g.type == ValueType::Double ? g.d() : double(g.i());
}

int64_t GroupView::integer(int code, int64_t def) const
{
    const int k = find(code);
    if (k < 0)
        return def;
    const Group& g = at(k);
    return g.type == ValueType::Double ? int64_t(g.d()) : g.i();
}

uint64_t GroupView::handle(int code) const
{
    const int k = find(code);
    return k < 0 ? 0 : at(k).h();
}

QByteArray GroupView::text(int code) const
{
    const int k = find(code);
    return k < 0 ? QByteArray() : unescapedText(at(k).text());
}

std::string_view GroupView::raw(int code) const
{
    const int k = find(code);
    return k < 0 ? std::string_view() : at(k).text().view();
}

Point3 GroupView::point(int code, Point3 def) const
{
    const int k = find(code);
    if (k < 0)
        return def;
    Point3 p{at(k).d(), 0, 0};
    if (k + 1 < m_end && at(k + 1).code == code + 10)
        p.y = at(k + 1).d();
    if (k + 2 < m_end && at(k + 2).code == code + 20)
        p.z = at(k + 2).d();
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
