#include "writer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "../parsers.h"
#include "../sections.h"
#include "kit/dwg/crc.h"
#include "kit/dwg/format_error.h"
#include "../fixed_types.h"
#include "../kinds/control.h"
#include "../table_kinds.h"
#include "kind_writing.h"
#include "write_solids.h"
#include "kit/arena.h"
#include "kit/error.h"

namespace kit::dwg::detail {

namespace {


const TableKind* tableKind(const QByteArray& name)
{
    for (const TableKind& k : kTableKinds)
        if (name == k.name)
            return &k;
    return nullptr;
}

bool isSubEntity(std::string_view name) { return name == "ATTRIB" || name == "VERTEX" || name == "SEQEND"; }

// The code page numbers of the file header by $DWGCODEPAGE name.
int codepageNumber(const QByteArray& name)
{
    for (int n = 0; n < 64; ++n)
        if (!name.isEmpty() && codepageName(n).compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0)
            return n;
    return 30;  // ANSI_1252
}

// The header variables of the DXF, by the names the DWG reader gives them.
class DxfHeaderValues : public HeaderValues {
public:
    DxfHeaderValues(const Writer& w, const QHash<QByteArray, uint64_t>& structure) : m_w(w), m_structure(structure) {}

    double real(const char* name) const override
    {
        const int k = at(name);
        if (k < 0)
            return defaultReal(name);
        const Group& g = m_w.in().at(k);
        return g.type == ValueType::Double ? g.d() : double(g.i());
    }
    int64_t integer(const char* name, int64_t def) const override
    {
        const int k = at(name);
        if (k < 0)
            return def;
        const Group& g = m_w.in().at(k);
        return g.type == ValueType::Double ? int64_t(g.d()) : g.i();
    }
    QByteArray text(const char* name) const override
    {
        const int k = at(name);
        return k < 0 ? QByteArray() : unescapedText(m_w.in().at(k).text());
    }
    Point3 point(const char* name) const override
    {
        const int k = at(name);
        if (k < 0)
            return {};
        const auto& in = m_w.in();
        Point3 p{in.at(k).d(), 0, 0};
        if (k + 1 < int(in.groups().size()) && in.at(k + 1).code == 20)
            p.y = in.at(k + 1).d();
        if (k + 2 < int(in.groups().size()) && in.at(k + 2).code == 30)
            p.z = in.at(k + 2).d();
        return p;
    }
    uint64_t handle(const char* name) const override
    {
        if (name[0] != '$')
            return m_structure.value(name);
        const int k = at(name);
        if (k < 0)
            return 0;
        const Group& g = m_w.in().at(k);
        if (g.type == ValueType::Handle)
            return m_w.keptOrNull(g.h());
        const QByteArray value = unescapedText(g.text());
        const std::string_view n(name);
        // Variables the DXF holds as records' names; the others keep a handle's text.
        static constexpr const char* kNamed[] = {
            "$CLAYER", "$TEXTSTYLE", "$CELTYPE", "$DIMSTYLE", "$CMLSTYLE", "$PUCSNAME", "$PUCSORTHOREF", "$PUCSBASE",
            "$UCSNAME", "$UCSORTHOREF", "$UCSBASE", "$DIMTXSTY", "$DIMLDRBLK", "$DIMBLK", "$DIMBLK1", "$DIMBLK2",
            "$DIMLTYPE", "$DIMLTEX1", "$DIMLTEX2",
        };
        if (std::none_of(std::begin(kNamed), std::end(kNamed), [&](const char* k) { return n == k; })) {
            bool ok = false;
            const uint64_t h = value.toULongLong(&ok, 16);
            return ok ? m_w.keptOrNull(h) : 0;
        }
        const char* table = "LAYER";
        if (n == "$TEXTSTYLE" || n == "$DIMTXSTY")
            table = "STYLE";
        else if (n == "$CELTYPE" || n.starts_with("$DIMLT"))
            table = "LTYPE";
        else if (n == "$DIMSTYLE")
            table = "DIMSTYLE";
        else if (n.find("UCS") != std::string_view::npos)
            table = "UCS";
        else if (n.starts_with("$DIMBLK") || n == "$DIMLDRBLK")
            table = "BLOCK_RECORD";
        else if (n == "$CMLSTYLE")
            return m_structure.value("MLINESTYLE:" + value.toUpper());
        if (std::string_view(table) == "BLOCK_RECORD") {
            if (value.isEmpty())
                return 0;
            if (const uint64_t h = m_w.record(table, "_" + value))
                return h;
        }
        return m_w.record(table, value);
    }

private:
    int at(const char* name) const { return m_w.in().header().value(QByteArray::fromRawData(name, qsizetype(std::strlen(name))), -1); }
    static double defaultReal(const char* name)
    {
        static constexpr std::pair<const char*, double> kDefaults[] = {
            {"$LTSCALE", 1}, {"$TEXTSIZE", 2.5}, {"$DIMSCALE", 1}, {"$DIMASZ", 2.5}, {"$DIMTXT", 2.5},
            {"$CELTSCALE", 1}, {"$PSVPSCALE", 0}, {"$FACETRES", 0.5}, {"$CMLSCALE", 1}, {"$DIMLFAC", 1},
            {"$DIMTFAC", 1}, {"$DIMALTF", 25.4}, {"$DIMGAP", 0.625},
        };
        for (const auto& [n, v] : kDefaults)
            if (std::strcmp(n, name) == 0)
                return v;
        return 0;
    }
    const Writer& m_w;
    const QHash<QByteArray, uint64_t>& m_structure;
};

}  // namespace

Writer::Writer(const DxfInput& in, Version version, const kit::Database* db)
    : m_in(in), m_v(version), m_db(db), m_out(version), m_body(version), m_head(version)
{
    if (version < Version::R13)
        throw FormatError(ErrorCode::UnsupportedVersion, "DWG files of this release cannot be written yet");
    index();
    // A DXF of the target's own version read without its tables (a minimal file) has no model
    // space record to hold the entities: writing it would lose them all.
    if (!m_modelSpace)
        throw kit::Error(kit::ErrorCode::NotImplemented,
                         QStringLiteral("DWG output needs the drawing's block table (the drawing has no model space record)"));
    collectBlocks();
}

Writer::~Writer() = default;

void Writer::bookColor(Out& o, const Color& c, const QByteArray& names) const
{
    if (!r2004() || names.isEmpty()) {
        o.d.CMC(c);
        return;
    }
    const qsizetype dollar = names.indexOf('$');
    const QByteArray book = dollar < 0 ? QByteArray() : names.left(dollar);
    const QByteArray name = dollar < 0 ? names : names.mid(dollar + 1);
    o.d.BS(0);
    o.d.BL(int32_t(BitWriter::colorValue(c)));
    o.d.RC(uint8_t((name.isEmpty() ? 0 : 1) | (book.isEmpty() ? 0 : 2)));
    if (!name.isEmpty())
        text(o, name);
    if (!book.isEmpty())
        text(o, book);
}

void Writer::bookColor(Out& o, GroupView g, int indexCode, int rgbCode, int nameCode, int fallback) const
{
    bookColor(o, groupColor(g, indexCode, rgbCode, fallback), g.text(nameCode));
}

Color groupColor(GroupView g, int indexCode, int rgbCode, int fallback)
{
    Color c;
    c.index = int16_t(std::abs(g.integer(indexCode, fallback)));
    if (rgbCode && g.has(rgbCode)) {
        c.hasRgb = true;
        c.rgb = uint32_t(g.integer(rgbCode)) & 0xffffff;
    }
    return c;
}

std::pair<int, uint64_t> Writer::linetypeOf(GroupView e) const { return linetypeNamed(e.text(6)); }

std::pair<int, uint64_t> Writer::linetypeNamed(const QByteArray& name) const
{
    const QByteArray linetype = name.toUpper();
    if (linetype.isEmpty() || linetype == "BYLAYER")
        return {0, 0};
    if (linetype == "BYBLOCK")
        return {1, 0};
    if (linetype == "CONTINUOUS")
        return {2, 0};
    const uint64_t h = record("LTYPE", linetype);
    return {h ? 3 : 0, h};
}

void Writer::text(Out& o, const QByteArray& value) const
{
    // A stored text holds at most 65535 units with its terminating zero: a longer one is cut
    // between characters (no drawing program makes one; the length field cannot say more).
    constexpr qsizetype kMost = 65534;
    if (r2007()) {
        QString s = QString::fromUtf8(value);
        if (s.size() > kMost)
            s.truncate(s.at(kMost - 1).isHighSurrogate() ? kMost - 1 : kMost);
        o.s.TU(s, false);  // an object's texts without their terminating zero, as AutoCAD stores them
    } else if (value.size() > kMost) {
        o.d.TVBytes(value.left(kMost));
    } else {
        o.d.TVBytes(value);
    }
}

uint64_t Writer::record(const char* table, const QByteArray& name) const
{
    const auto it = m_names.constFind(QByteArray::fromRawData(table, qsizetype(std::strlen(table))));
    return it == m_names.cend() ? 0 : it->value(name.toUpper());
}

uint64_t Writer::recordNamed(const char* table, std::string_view raw) const
{
    NamedRecords* named = nullptr;
    for (NamedRecords& n : m_namedRecords)
        if (n.table == table || std::strcmp(n.table, table) == 0) {
            named = &n;
            break;
        }
    if (!named)
        named = &m_namedRecords.emplace_back(NamedRecords{table, {}, 0, {}});
    else if (named->last.data() && GroupText::same(named->last, raw))
        return named->lastRecord;
    const auto [it, added] = named->records.try_emplace(raw, 0);
    if (added)
        it->second = record(table, unescapedText(raw));
    named->last = it->first;
    named->lastRecord = it->second;
    return it->second;
}

const Writer::Table* Writer::table(const char* name) const
{
    for (const Table& t : m_tables)
        if (t.name == name)
            return &t;
    return nullptr;
}

Writer::HandleInfo& Writer::info(uint64_t h)
{
    if (h == 0)
        return m_zeroInfo;
    if (const uint32_t slot = m_handleSlots.find(h))
        return m_handleInfo[slot - 1];
    m_handleInfo.emplace_back();
    m_handleSlots.insert(h, uint32_t(m_handleInfo.size()));
    return m_handleInfo.back();
}

// The handle a dictionary holds under `name` (0 without one).
static uint64_t dictionaryEntry(const Writer& w, uint64_t dictionary, std::string_view name)
{
    const DxfObject* d = w.object(dictionary);
    if (!d)
        return 0;
    const GroupView g(w.in(), *d);
    for (const int k : g.all(3))
        if (k + 1 < g.end() && unescapedText(g.at(k).text()) == QByteArrayView(name.data(), qsizetype(name.size())))
            return g.at(k + 1).h();
    return 0;
}

void Writer::index()
{
    size_t objects = 64;
    for (const auto* list : {&m_in.tables, &m_in.blocks, &m_in.entities, &m_in.objects})
        objects += list->size();
    kit::detail::reserveFilled(m_handleInfo, objects);
    kit::detail::reserveFilled(m_map, objects);
    uint64_t highest = 0;
    for (const auto* list : {&m_in.tables, &m_in.blocks, &m_in.entities, &m_in.objects})
        for (const DxfObject& o : *list)
            highest = std::max(highest, o.handle);
    // The table's array takes the handles up to the highest at once, as far as it would ever
    // reach (four slots an object): growing it would copy it, into pages faulted in one by one.
    m_handleSlots.reserve(size_t(std::min<uint64_t>(highest + 1, 4 * uint64_t(objects) + 4096)));
    for (const auto* list : {&m_in.tables, &m_in.blocks, &m_in.entities, &m_in.objects})
        for (const DxfObject& o : *list)
            if (o.handle)
                info(o.handle).object = &o;
    if (const int k = m_in.header().value("$HANDSEED", -1); k >= 0)
        highest = std::max(highest, m_in.at(k).h() ? m_in.at(k).h() - 1 : 0);
    m_nextHandle = highest + 1;

    // Tables and their records.
    Table* current = nullptr;
    for (const DxfObject& o : m_in.tables) {
        if (o.name == "TABLE") {
            const GroupView g(m_in, o);
            Table t;
            t.name = g.text(2);
            t.control = o.handle;
            t.tableObject = &o;
            if (!tableKind(t.name)) {
                current = nullptr;
                continue;
            }
            // The table's count is a hint for the room its names take.
            m_names[t.name].reserve(qsizetype(std::clamp<int64_t>(g.integer(70), 0, int64_t(m_in.tables.size()))));
            m_tables.push_back(std::move(t));
            current = &m_tables.back();
            continue;
        }
        if (o.name == "ENDTAB") {
            current = nullptr;
            continue;
        }
        if (!current || !o.handle)
            continue;
        current->records.push_back(&o);
        keep(o.handle);
        m_names[current->name].insert(GroupView(m_in, o).text(2).toUpper(), o.handle);
    }
    // A table the DXF lacks is written empty.
    for (const TableKind& k : kTableKinds) {
        if (!table(k.name)) {
            Table t;
            t.name = k.name;
            m_tables.push_back(std::move(t));
        }
    }
    // Objects the DXF does not hold (the VX table, tables it left out) take the lowest free
    // handles: the drawing read back holds no such object, so writing it again picks the same
    // handles and the handle seed stays where it was.
    uint64_t free = 1;
    auto freeHandle = [&] {
        for (const HandleInfo* i = find(free); i && (i->object || i->kept); i = find(free))
            ++free;
        return free++;
    };
    for (Table& t : m_tables) {
        if (!t.control)
            t.control = freeHandle();
        keep(t.control);
    }
    if (!r2004()) {
        m_vxControl = freeHandle();
        keep(m_vxControl);
    }
    m_modelSpace = record("BLOCK_RECORD", "*MODEL_SPACE");
    m_paperSpace = record("BLOCK_RECORD", "*PAPER_SPACE");
    if (!m_in.objects.empty())
        m_namedObjects = m_in.objects.front().handle;

    // Classes: numbered from 500 in the order the DXF lists them.
    int number = 500;
    for (const DxfObject& c : m_in.classes)
        m_classTypes.insert(GroupView(m_in, c).text(1), number++);

    for (const DxfObject& o : m_in.objects) {
        if (o.handle && objectKnown(o))
            keep(o.handle);
        if (o.name == "DBCOLOR" && find(o.handle) && find(o.handle)->kept) {
            const GroupView g(m_in, o);
            if (g.has(430))
                m_bookColors.insert(g.text(430), o.handle);
        }
    }
    // The ByBlock and ByLayer materials, which entities name by a flag (their DXF by the handle).
    const uint64_t materials = dictionaryEntry(*this, m_namedObjects, "ACAD_MATERIAL");
    m_byBlockMaterial = dictionaryEntry(*this, materials, "ByBlock");
    m_byLayerMaterial = dictionaryEntry(*this, materials, "ByLayer");
    m_modeler = std::make_unique<ModelerData>(*this);
}

void Writer::addSequences(std::span<const DxfObject* const> list, Block& block)
{
    block.entities.reserve(block.entities.size() + list.size());
    uint64_t parent = 0;
    for (const DxfObject* o : list) {
        if (isSubEntity(o->name) && parent) {
            HandleInfo& p = info(parent);
            if (p.sequence < 0) {
                p.sequence = int32_t(m_sequenceList.size());
                m_sequenceList.emplace_back();
            }
            Sequence& s = m_sequenceList[size_t(p.sequence)];
            if (o->name == "SEQEND") {
                s.seqEnd = o->handle;
                keep(o->handle);
                setOwner(o->handle, 0, parent);
                parent = 0;
            } else if (entityKnown(*o)) {
                // A sequence's entities follow one another; those of an owner met again (its
                // handle given twice) are moved behind the others first.
                if (s.count && s.first + s.count != m_sequenceOwned.size()) {
                    const size_t from = s.first;
                    s.first = uint32_t(m_sequenceOwned.size());
                    for (size_t k = 0; k < s.count; ++k)
                        m_sequenceOwned.push_back(m_sequenceOwned[from + k]);
                } else if (!s.count) {
                    s.first = uint32_t(m_sequenceOwned.size());
                }
                m_sequenceOwned.push_back(o->handle);
                ++s.count;
                keep(o->handle);
                setOwner(o->handle, 0, parent);
            } else {
                drop(*o, true);
            }
            continue;
        }
        parent = 0;
        if (!o->handle || isSubEntity(o->name) || !entityKnown(*o)) {
            drop(*o, true);
            continue;
        }
        block.entities.push_back(o->handle);
        keep(o->handle);
        const int mode = block.record == m_modelSpace ? 2 : block.record == m_paperSpace ? 1 : 0;
        setOwner(o->handle, mode, block.record);
        if (o->name == "INSERT" || o->name == "POLYLINE")
            parent = o->handle;
    }
}

void Writer::collectBlocks()
{
    // Block definitions: BLOCK, the entities, ENDBLK.
    kit::detail::LargeVector<const DxfObject*> content;
    size_t definitions = 2;  // and model and paper space
    for (const DxfObject& o : m_in.blocks)
        definitions += o.name == "BLOCK";
    kit::detail::reserveLarge(m_blocks, definitions);
    // A sequence holds at least two entities (its owner, and a SEQEND or an owned one).
    kit::detail::reserveLarge(m_sequenceList, (m_in.blocks.size() + m_in.entities.size()) / 2 + 16);
    kit::detail::reserveLarge(m_sequenceOwned, m_in.blocks.size() + m_in.entities.size());
    m_blockIndex.reserve(qsizetype(definitions));
    Block current;
    bool open = false;
    for (const DxfObject& o : m_in.blocks) {
        if (o.name == "BLOCK") {
            current = Block();
            // A DXF may leave the owners out (R13 does): the block record of the block's name.
            current.record = o.owner ? o.owner : record("BLOCK_RECORD", GroupView(m_in, o).text(2));
            current.begin = &o;
            content.clear();
            open = true;
        } else if (o.name == "ENDBLK") {
            if (!open)
                continue;
            current.end = &o;
            addSequences(content, current);
            if (current.record && !m_blockIndex.contains(current.record)) {
                for (const DxfObject* x : {current.begin, current.end})
                    if (x->handle && !x->owner)
                        setOwner(x->handle, 0, current.record);
                m_blockIndex.insert(current.record, qsizetype(m_blocks.size()));
                m_blocks.push_back(std::move(current));
            }
            open = false;
        } else if (open) {
            content.push_back(&o);
        }
    }
    // Model and paper space: the ENTITIES section by owner. Without one (R13 DXF) an entity is in
    // paper space by its group 67, a vertex or attribute in the entity before it.
    const auto ownerOf = [this](const DxfObject& o, uint64_t parent) {
        if (o.owner)
            return o.owner;
        if (isSubEntity(o.name))
            return parent;
        return GroupView(m_in, o).integer(67) ? m_paperSpace : m_modelSpace;
    };
    kit::detail::reserveFilled(content, m_in.entities.size());  // the largest list of the loop below, made once
    for (const uint64_t space : {m_modelSpace, m_paperSpace}) {
        if (!space)
            continue;
        content.clear();
        uint64_t parent = 0;
        for (const DxfObject& o : m_in.entities) {
            const uint64_t owner = ownerOf(o, parent);
            const bool sub = isSubEntity(o.name) && parent && owner == parent;
            if (sub || owner == space) {
                content.push_back(&o);
                if (!sub)
                    parent = o.handle;
            } else {
                parent = 0;
            }
        }
        auto it = m_blockIndex.constFind(space);
        if (it == m_blockIndex.cend()) {
            Block b;
            b.record = space;
            m_blockIndex.insert(space, qsizetype(m_blocks.size()));
            m_blocks.push_back(std::move(b));
            it = m_blockIndex.constFind(space);
        }
        addSequences(content, m_blocks[size_t(*it)]);
    }
    // Links along each block's entities and along each sequence.
    auto link = [this](std::span<const uint64_t> list) {
        for (size_t i = 0; i < list.size(); ++i) {
            HandleInfo& x = info(list[i]);
            x.previous = i ? list[i - 1] : 0;
            x.next = i + 1 < list.size() ? list[i + 1] : 0;
        }
    };
    for (Block& b : m_blocks) {
        link(b.entities);
        if (b.begin && b.begin->handle)
            keep(b.begin->handle);
        if (b.end && b.end->handle)
            keep(b.end->handle);
    }
    for (Sequence& s : m_sequenceList) {
        s.owned = std::span<const uint64_t>(m_sequenceOwned).subspan(s.first, s.count);
        link(s.owned);
    }
    // Entities of the ENTITIES section outside both spaces are left out (the ones of the spaces
    // left out were counted above).
    for (const DxfObject& o : m_in.entities) {
        if (!o.handle || isSubEntity(o.name))
            continue;
        const uint64_t owner = ownerOf(o, 0);  // without an owner group this scans the groups: once
        const HandleInfo* i = find(o.handle);
        if (owner != m_modelSpace && owner != m_paperSpace && !(i && (i->kept || i->hasOwner)))
            drop(o, true);
    }
}

void Writer::drop(const DxfObject& obj, bool entity)
{
    m_stats.droppedByKind[QString::fromLatin1(obj.name.data(), qsizetype(obj.name.size()))]++;
    if (entity)
        ++m_stats.entitiesDropped;
    else
        ++m_stats.objectsDropped;
}

// The kinds R14 added have fixed codes, but AutoCAD stores them under the numbers the classes
// section gives them: all of them in R14 (LWPOLYLINE, HATCH, XRECORD, ACDBPLACEHOLDER, LAYOUT),
// ACDBPLACEHOLDER and LAYOUT still in R2000.
int Writer::storedType(int type) const
{
    const bool byClass = (!r2000() && type >= 77 && type <= 82) || (!r2004() && (type == 80 || type == 82));
    if (!byClass)
        return type;
    for (const FixedType& t : kFixedTypes)
        if (t.code == type) {
            const int number = m_classTypes.value(QByteArray::fromRawData(t.name, qsizetype(std::strlen(t.name))));
            return number ? number : type;
        }
    return type;
}

void Writer::commonStart(Out& o, int type, uint64_t handle, GroupView g, const std::vector<Group>* acad)
{
    o.d.OT(storedType(type));
    if (r2000() && !r2010()) {
        o.sizeAt = o.d.position();
        o.d.RL(0);  // bit size of the data, set in finish()
    }
    o.d.H(0, handle);
    extendedData(o.d, g, acad);
}

// The end of the marked item (1000) of ACAD extended data starting at `at`: past its list.
static int listEnd(const Group* g, int at, int n)
{
    int k = at + 1;
    if (k >= n || g[k].code != 1002 || g[k].text() == "}")
        return k;
    int depth = 0;
    for (; k < n; ++k) {
        if (g[k].code != 1002)
            continue;
        depth += g[k].text() == "}" ? -1 : 1;
        if (depth == 0)
            return k + 1;
    }
    return n;
}

void Writer::extendedData(BitWriter& w, GroupView all, const std::vector<Group>* acad)
{
    const int end = all.end();
    int k = all.begin();
    while (k < end && all.at(k).code != 1001)
        ++k;
    const uint64_t acadApp = acad ? record("APPID", "ACAD") : 0;
    bool acadWritten = false;
    BitWriter x(m_v);
    auto put = [&](uint64_t app) {
        if (!app || x.sizeBytes() == 0 || x.sizeBytes() > 32767)
            return;
        w.BS(int16_t(x.sizeBytes()));
        w.H(HardPointer, app);
        w.bytes(x.data(), x.sizeBytes());
    };
    while (k < end) {
        const uint64_t app = record("APPID", unescapedText(all.at(k).text()));
        const int from = ++k;
        while (k < end && all.at(k).code != 1001)
            ++k;
        x.clear();
        const Group* g = from < k ? &all.at(from) : nullptr;
        const int n = k - from;
        if (app && app == acadApp) {
            // The list the writer made takes the place of the one of its mark the groups hold.
            const std::string_view mark = acad->front().text();
            int at = 0;
            while (at < n && !(g[at].code == 1000 && g[at].text() == mark))
                ++at;
            extendedItems(x, g, at);
            if (at < n) {
                const int after = listEnd(g, at, n);
                extendedItems(x, g + after, n - after);
            }
            extendedItems(x, acad->data(), int(acad->size()));
            acadWritten = true;
        } else {
            extendedItems(x, g, n);
        }
        put(app);
    }
    if (acadApp && !acadWritten) {
        x.clear();
        extendedItems(x, acad->data(), int(acad->size()));
        put(acadApp);
    }
    w.BS(0);
}

void Writer::extendedItems(BitWriter& x, const Group* items, int count) const
{
    for (int k = 0; k < count; ++k) {
        const Group& g = items[k];
        switch (g.code) {
        case 1000: {
            const QByteArray s = unescapedText(g.text());
            x.RC(0);
            if (r2007()) {
                const QString u = QString::fromUtf8(s);
                x.RS(uint16_t(u.size()));
                for (QChar c : u)
                    x.RS(c.unicode());
            } else {
                const QByteArray t = s.left(255);
                x.RC(uint8_t(t.size()));
                // The text's code page (30: ANSI_1252), its high byte first as AutoCAD stores it.
                x.RC(0);
                x.RC(30);
                x.bytes(t);
            }
            break;
        }
        case 1002:
            x.RC(2);
            x.RC(g.text() == "}" ? 1 : 0);
            break;
        case 1003:
        case 1005: {
            // A layer by name (or by handle where the writer made the item), an entity by handle.
            const uint64_t h = g.code == 1003 && !g.h() ? record("LAYER", unescapedText(g.text())) : g.h();
            x.RC(uint8_t(g.code - 1000));
            for (int b = 7; b >= 0; --b)
                x.RC(uint8_t(h >> (8 * b)));
            break;
        }
        case 1004:
            x.RC(4);
            x.RC(uint8_t(g.text().size()));
            x.bytes(reinterpret_cast<const uint8_t*>(g.text().data()), g.text().size());
            break;
        case 1010: case 1011: case 1012: case 1013: {
            x.RC(uint8_t(g.code - 1000));
            Point3 p{g.d(), 0, 0};
            if (k + 1 < count && items[k + 1].code == g.code + 10)
                p.y = items[++k].d();
            if (k + 1 < count && items[k + 1].code == g.code + 20)
                p.z = items[++k].d();
            x.RD3(p);
            break;
        }
        case 1040: case 1041: case 1042:
            x.RC(uint8_t(g.code - 1000));
            x.RD(g.d());
            break;
        case 1070:
            x.RC(70);
            x.RS(uint16_t(g.i()));
            break;
        case 1071:
            x.RC(71);
            x.RL(uint32_t(g.i()));
            break;
        default:
            break;  // the y or z of a point without its x: nothing the format can hold
        }
    }
}

// Reactors and the extension dictionary of the groups; the entries that are written.
static void ownerGroups(const Writer& w, GroupView g, std::vector<uint64_t>& reactors, uint64_t& dictionary)
{
    const int end = g.end();
    for (int k = g.begin(); k < end; ++k) {
        const Group& x = g.at(k);
        if (x.code == 100 || x.code == 1001)
            break;
        if (x.code != 102 || x.text().empty() || x.text()[0] != '{')
            continue;
        const bool isReactors = x.text() == "{ACAD_REACTORS";
        const bool isDictionary = x.text() == "{ACAD_XDICTIONARY";
        for (++k; k < end && g.at(k).code != 102; ++k) {
            if (isReactors && g.at(k).code == 330 && w.written(g.at(k).h()))
                reactors.push_back(g.at(k).h());
            if (isDictionary && g.at(k).code == 360 && w.written(g.at(k).h()))
                dictionary = g.at(k).h();
        }
    }
}

void Writer::objectCommon(Out& o, GroupView g, uint64_t owner, uint64_t handle)
{
    std::vector<uint64_t> reactors;
    uint64_t dictionary = 0;
    ownerGroups(*this, g, reactors, dictionary);
    if (!r2000()) {
        o.sizeAt = o.d.position();
        o.d.RL(0);
    }
    o.d.BL(int32_t(reactors.size()));
    if (r2004())
        o.d.B(dictionary == 0);
    if (r2013())
        o.d.B(m_modeler->hasRecord(handle));  // data in the data-storage section (a view's thumbnail ...)
    o.handle(SoftPointer, owner);
    for (uint64_t r : reactors)
        o.handle(SoftPointer, r);
    if (!r2004() || dictionary)
        o.handle(HardOwner, dictionary);
}

void Writer::entityCommon(Out& o, const DxfObject& obj, GroupView g, int mode, uint64_t owner)
{
    std::vector<uint64_t> reactors;
    uint64_t dictionary = 0;
    ownerGroups(*this, g, reactors, dictionary);
    const GroupView e = g.sub("AcDbEntity");
    // The groups of AcDbEntity read below, found in one pass: the first of each code before the
    // extended data, as GroupView::find gives it.
    enum Slot { L6, L8, L48, L60, L62, L92, L160, L347, L370, L390, L420, L430, L440, Slots };
    static constexpr int16_t kCodes[Slots] = {6, 8, 48, 60, 62, 92, 160, 347, 370, 390, 420, 430, 440};
    int at[Slots];
    std::fill(std::begin(at), std::end(at), -1);
    for (int k = e.begin(); k < e.end() && e.at(k).code != 1001; ++k) {
        const int16_t code = e.at(k).code;
        for (int slot = 0; slot < Slots; ++slot)
            if (kCodes[slot] == code) {
                if (at[slot] < 0)
                    at[slot] = k;
                break;
            }
    }
    auto has = [&](Slot slot) { return at[slot] >= 0; };
    auto integer = [&](Slot slot, int64_t def) {
        if (at[slot] < 0)
            return def;
        const Group& x = e.at(at[slot]);
        return x.type == ValueType::Double ? int64_t(x.d()) : x.i();
    };
    auto handle = [&](Slot slot) { return at[slot] < 0 ? uint64_t(0) : e.at(at[slot]).h(); };
    auto raw = [&](Slot slot) { return at[slot] < 0 ? std::string_view() : e.at(at[slot]).text().view(); };
    // The entity's graphics for programs that do not know the kind (DXF 92 or 160, then 310).
    QByteArray graphics;
    if (has(L92) || has(L160))
        for (int k : e.all(310))
            graphics.append(e.at(k).text().data(), qsizetype(e.at(k).text().size()));
    o.d.B(!graphics.isEmpty());
    if (!graphics.isEmpty()) {
        if (r2010())
            o.d.BLL(uint64_t(graphics.size()));
        else
            o.d.RL(uint32_t(graphics.size()));
        o.d.bytes(graphics);
    }
    if (!r2000()) {
        o.sizeAt = o.d.position();
        o.d.RL(0);
    }
    o.d.BB(uint8_t(mode));
    o.d.BL(int32_t(reactors.size()));
    if (r2004())
        o.d.B(dictionary == 0);
    if (r2013())
        o.d.B(m_modeler->stored(obj.handle));  // data in the data-storage section
    // Entities one after another mostly share their linetype, as their layer: its name is looked
    // up again only when it differs from the entity's before.
    const std::string_view linetypeName = raw(L6);
    if (!m_lastLinetypeKnown || linetypeName != m_lastLinetypeName) {
        m_lastLinetypeName.assign(linetypeName);
        m_lastLinetype = linetypeNamed(unescapedText(linetypeName));
        m_lastLinetypeKnown = true;
    }
    const auto [linetypeFlags, linetypeHandle] = m_lastLinetype;
    if (!r2000())
        o.d.B(linetypeFlags == 0);
    // Before R2004 an entity names its neighbours, unless they are the handles just before and
    // after its own (then a bit says so); entities outside any chain name null neighbours.
    const HandleInfo* links = find(obj.handle);
    const uint64_t previous = links ? links->previous : 0, next = links ? links->next : 0;
    const bool noLinks = previous && next && previous + 1 == obj.handle && obj.handle + 1 == next;
    if (!r2004())
        o.d.B(noLinks);
    Color c;
    c.index = int16_t(std::abs(integer(L62, 256)));
    if (r2004() && has(L420)) {
        c.hasRgb = true;
        c.rgb = uint32_t(integer(L420, 0)) & 0xffffff;
    }
    // A colour-book colour refers to its colour object; the transparency follows the colour.
    const uint64_t bookColor = r2004() && has(L430) ? m_bookColors.value(unescapedText(raw(L430))) : 0;
    c.isReference = bookColor != 0;
    if (r2004() && has(L440)) {
        c.hasTransparency = true;
        c.transparency = uint32_t(integer(L440, 0));
    }
    o.d.ENC(c);
    {
        const int k = at[L48];
        o.d.BD(k < 0 ? 1.0 : e.at(k).type == ValueType::Double ? e.at(k).d() : double(e.at(k).i()));
    }
    const uint64_t plotStyle = keptOrNull(handle(L390));
    const uint64_t material = r2007() ? keptOrNull(handle(L347)) : 0;
    // Material flags: 1 ByBlock, 3 a material of the entity's own.
    const int materialFlags = !material ? 0 : material == m_byBlockMaterial ? 1 : 3;
    if (r2000()) {
        o.d.BB(uint8_t(linetypeFlags));
        if (r2007())
            o.d.BB(uint8_t(materialFlags));
        o.d.BB(plotStyle ? 3 : 0);
    }
    if (r2007())
        o.d.RC(0);  // shadows cast and received
    if (r2010()) {
        o.d.B(false);  // no visual styles of its own
        o.d.B(false);
        o.d.B(false);
    }
    o.d.BS(int16_t(integer(L60, 0) & 1));
    if (r2000())
        o.d.RC(uint8_t(lineweightCode(int(integer(L370, -1)))));

    if (mode == 0)
        o.handle(SoftPointer, owner);
    for (uint64_t r : reactors)
        o.handle(SoftPointer, r);
    if (!r2004() || dictionary)
        o.handle(HardOwner, dictionary);
    const std::string_view layerName = raw(L8);
    if (!m_lastLayerKnown || layerName != m_lastLayerName) {
        m_lastLayerName.assign(layerName);
        m_lastLayer = record("LAYER", unescapedText(layerName));
        m_lastLayerKnown = true;
    }
    const uint64_t layer = m_lastLayer;
    if (!r2000()) {
        o.handle(HardPointer, layer);
        if (linetypeFlags != 0)
            o.handle(HardPointer, linetypeFlags == 3 ? linetypeHandle : record("LTYPE", linetypeFlags == 1 ? "BYBLOCK" : "CONTINUOUS"));
    }
    if (!r2004() && !noLinks) {
        o.handle(SoftPointer, previous);
        o.handle(SoftPointer, next);
    }
    if (bookColor)
        o.handle(HardPointer, bookColor);
    if (r2000()) {
        o.handle(HardPointer, layer);
        if (linetypeFlags == 3)
            o.handle(HardPointer, linetypeHandle);
        if (materialFlags == 3)
            o.handle(HardPointer, material);
        if (plotStyle)
            o.handle(HardPointer, plotStyle);
    }
}

void Writer::finish(Out& o, int type, BitWriter& stream, uint64_t handle, const Out* body)
{
    (void)type;
    // The object goes into the stream from its parts (the common data, the body's, from R2007 the
    // texts of both, then the handles of both), its sizes worked out before: from R2007 the texts
    // follow the data, then their bit size and a flag saying they are there.
    const uint64_t textBits = r2007() ? o.s.position() + (body ? body->s.position() : 0) : 0;
    const uint64_t textTail = r2007() ? (textBits ? (textBits >= 0x8000 ? 32 : 16) : 0) + 1 : 0;
    // Before R2010 the bit size of the data (from the type code to the handle stream) is stored
    // in the data; from R2010 the size of the handle stream is stored before the data.
    const uint64_t dataBits = o.d.position() + (body ? body->d.position() : 0) + textBits + textTail;
    if (!r2010())
        o.d.patchRL(o.sizeAt, uint32_t(dataBits));
    const uint64_t handleBits = o.h.position() + (body ? body->h.position() : 0);
    const size_t size = size_t((dataBits + handleBits + 7) >> 3);
    const qint64 offset = qint64(stream.sizeBytes());
    BitWriter& head = m_head;
    head.clear();
    head.MS(uint32_t(size));
    if (r2010())
        head.UMC(uint64_t(size) * 8 - dataBits);
    stream.bytes(head.data(), head.sizeBytes());
    stream.append(o.d);
    if (body)
        stream.append(body->d);
    if (r2007()) {
        if (textBits) {
            stream.append(o.s);
            if (body)
                stream.append(body->s);
            stream.textStreamSize(textBits);
        }
        stream.B(textBits != 0);
    }
    stream.append(o.h);
    if (body)
        stream.append(body->h);
    stream.alignByte();  // the last byte padded with zero bits
    const uint16_t crc = crc8(0xC0C1, stream.data() + offset, stream.sizeBytes() - size_t(offset));
    stream.RS(crc);
    m_map.emplace_back(handle, offset);
}

Writer::ControlEntries Writer::controlEntries(const Table& t) const
{
    const TableKind* k = tableKind(t.name);
    const GroupView g = t.tableObject ? GroupView(m_in, *t.tableObject) : GroupView(m_in, 0, 0);
    ControlEntries c;
    std::vector<const DxfObject*> records;
    for (const DxfObject* r : t.records) {
        const QByteArray name = GroupView(m_in, *r).text(2).toUpper();
        if (k->control == 48 && (r->handle == m_modelSpace || r->handle == m_paperSpace))
            continue;
        if (k->control == 56 && name == "BYBLOCK") {
            c.special[0] = r->handle;
            continue;
        }
        if (k->control == 56 && name == "BYLAYER") {
            c.special[1] = r->handle;
            continue;
        }
        records.push_back(r);
    }
    // The table's count (70) may hold slots of erased records too (no more than 65535): they are
    // null handles. A reader numbers an anonymous block by its slot (*D12: slot 12), so such a
    // block goes back to its slot, the erased ones before it; the rest come last.
    const int64_t count =
        std::clamp<int64_t>(g.integer(70), int64_t(records.size()), int64_t(records.size()) + 65535);
    size_t erased = size_t(count) - records.size();
    for (const DxfObject* r : records) {
        if (k->control == 48 && erased) {
            const QByteArray name = GroupView(m_in, *r).text(2);
            qsizetype end = name.size();
            while (end > 1 && std::isdigit(uchar(name[end - 1])))
                --end;
            bool ok = false;
            const size_t slot = name.startsWith('*') && end < name.size() ? name.mid(end).toULongLong(&ok) : 0;
            if (ok && slot > c.entries.size() && slot - c.entries.size() <= erased) {
                erased -= slot - c.entries.size();
                c.entries.resize(slot, 0);
            }
        }
        c.entries.push_back(r->handle);
    }
    c.entries.resize(size_t(count), 0);
    return c;
}

void Writer::writeControl(const Table& t, const ControlEntries& c, BitWriter& stream)
{
    const TableKind* k = tableKind(t.name);
    Out o(m_v);
    const GroupView g = t.tableObject ? GroupView(m_in, *t.tableObject) : GroupView(m_in, 0, 0);
    commonStart(o, k->control, t.control, g);
    objectCommon(o, g, 0, t.control);
    kinds::Control control;
    control.type = k->control;
    takeControl(*this, t.control, g, control);
    // The slots are the table's; the dimension-style table from R2000 also points to styles (DXF
    // 71 and 340), those the file holds.
    control.count = int(c.entries.size());
    control.entries.resize(control.count);
    std::copy(c.entries.begin(), c.entries.end(), control.entries.begin());
    int kept = 0;
    for (uint64_t h : control.pointers)
        if (h && kept < 255)
            control.pointers[kept++] = h;
    control.pointers.truncate(kept);
    control.pointerCount = kept;
    control.special = k->control == kinds::Control::kBlocks ? std::array<uint64_t, 2>{m_modelSpace, m_paperSpace}
                                                              : std::array<uint64_t, 2>{c.special[0], c.special[1]};
    putControl(*this, o, t.control, control);
    finish(o, k->control, stream, t.control);
}

void Writer::writeVxControl(BitWriter& stream)
{
    Out o(m_v);
    const GroupView none(m_in, 0, 0);
    commonStart(o, 70, m_vxControl, none);
    objectCommon(o, none, 0, m_vxControl);
    // The viewports' entity headers are not written: a control without records.
    kinds::ControlOf<70> control;
    putControl(*this, o, m_vxControl, control);
    finish(o, 70, stream, m_vxControl);
}

bool Writer::storedObject(const DxfObject& obj, QByteArray* bytes, uint64_t* dataBits) const
{
    const bool entity = obj.name == "ACAD_PROXY_ENTITY";
    if (!entity && obj.name != "ACAD_PROXY_OBJECT")
        return false;
    if (entity && !r2004())
        return false;
    const GroupView g = GroupView(m_in, obj).sub(entity ? "AcDbProxyEntity" : "AcDbProxyObject");
    if (g.integer(95) != int64_t(m_v) + 1 || g.integer(90) != (entity ? 498 : 499))
        return false;
    // The stored type: a fixed kind, or a class this file numbers alike (the classes come in the
    // order of the file the object came from) and that is of the same sort.
    const int64_t type = g.integer(91);
    if (type >= 500) {
        const int64_t index = type - 500;
        if (index >= int64_t(m_in.classes.size()))
            return false;
        if ((GroupView(m_in, m_in.classes[size_t(index)]).integer(281) != 0) != entity)
            return false;
    }
    QByteArray data;
    for (int k : g.all(310))
        data.append(g.at(k).text().data(), qsizetype(g.at(k).text().size()));
    const int64_t bits = g.integer(93);
    if (data.isEmpty() || bits <= 0 || uint64_t(bits) > uint64_t(data.size()) * 8)
        return false;
    // The type and the handle at the start of the data must be the ones the groups give.
    BitReader r(data, m_v);
    try {
        if (r.OT() != type)
            return false;
        if (r2000() && !r2010())
            r.RL();  // the data's bit size
        if (r.H().value != obj.handle)
            return false;
    } catch (const FormatError&) {
        return false;
    }
    if (bytes)
        *bytes = std::move(data);
    if (dataBits)
        *dataBits = uint64_t(bits);
    return true;
}

void Writer::writeStored(const DxfObject& obj, BitWriter& stream)
{
    QByteArray data;
    uint64_t dataBits = 0;
    storedObject(obj, &data, &dataBits);
    const qint64 offset = qint64(stream.sizeBytes());
    BitWriter head(m_v);
    head.MS(uint32_t(data.size()));
    if (r2010())
        head.UMC(uint64_t(data.size()) * 8 - dataBits);
    stream.bytes(head.data(), head.sizeBytes());
    stream.bytes(data);
    const uint16_t crc = crc8(0xC0C1, stream.data() + offset, stream.sizeBytes() - size_t(offset));
    stream.RS(crc);
    m_map.emplace_back(obj.handle, offset);
}

bool Writer::writeObject(const DxfObject& obj, BitWriter& stream)
{
    if ((obj.name == "ACAD_PROXY_ENTITY" || obj.name == "ACAD_PROXY_OBJECT") && storedObject(obj)) {
        writeStored(obj, stream);
        return true;
    }
    const GroupView g(m_in, obj);
    // The object and its body are written into buffers kept from object to object.
    Out& o = m_out;
    o.clear();
    int type = -1;
    const HandleInfo* known = find(obj.handle);
    const bool owned = known && known->hasOwner;
    if (owned || obj.name == "BLOCK" || obj.name == "ENDBLK") {
        // Entities: the type comes from the body, which is written after the common parts.
        Out& body = m_body;
        body.clear();
        type = entityBody(body, obj, g);
        if (type < 0)
            return false;
        // The BLOCK and ENDBLK of the model and paper space name their space by the mode, as the
        // entities there do.
        const int mode = owned                      ? known->mode
                         : obj.owner == m_modelSpace ? 2
                         : obj.owner == m_paperSpace ? 1
                                                     : 0;
        const uint64_t ownerHandle = owned ? known->owner : obj.owner;
        commonStart(o, type, obj.handle, g, body.acad.empty() ? nullptr : &body.acad);
        entityCommon(o, obj, g, mode, ownerHandle);
    } else {
        Out& body = m_body;
        body.clear();
        type = objectBody(body, obj, g);
        if (type < 0)
            return false;
        commonStart(o, type, obj.handle, g);
        objectCommon(o, g, keptOrNull(obj.owner), obj.handle);
    }
    finish(o, type, stream, obj.handle, &m_body);
    // A proxy whose stored data is of another release (or of another program) goes as a proxy of
    // this release without that data: what it held is lost, and the report says so.
    if (const bool entity = obj.name == "ACAD_PROXY_ENTITY"; entity || obj.name == "ACAD_PROXY_OBJECT") {
        const GroupView data = g.sub(entity ? "AcDbProxyEntity" : "AcDbProxyObject");
        if (data.begin() != g.begin() && data.has(310))
            drop(obj, entity);
    }
    // Before R2018 the attribute itself holds no MTEXT (101): files of those releases keep a
    // multi-line attribute's text in objects of its extension dictionary, which the writer does
    // not make. It goes as a single-line attribute with its single-line text, and the report
    // counts what is lost.
    if (const bool definition = obj.name == "ATTDEF"; !r2018() && (definition || obj.name == "ATTRIB")) {
        if (g.sub(definition ? "AcDbAttributeDefinition" : "AcDbAttribute").has(101))
            drop(obj, true);
    }
    return true;
}

QByteArray Writer::classesSection() const
{
    QList<ClassInfo> classes;
    int number = 500;
    for (const DxfObject& c : m_in.classes) {
        const GroupView g(m_in, c);
        ClassInfo i;
        i.number = number++;
        i.dxfName = QString::fromLatin1(g.text(1));
        // The DXF of releases before R2004 names the data table class ACDBDATATABLE; DWG files
        // name it DATATABLE in every release.
        if (i.dxfName == QLatin1StringView("ACDBDATATABLE"))
            i.dxfName = QStringLiteral("DATATABLE");
        i.cppName = QString::fromLatin1(g.text(2));
        i.appName = QString::fromLatin1(g.text(3));
        i.proxyFlags = int(g.integer(90));
        i.wasZombie = g.integer(280) != 0;
        i.isEntity = g.integer(281) != 0;
        classes.append(i);
    }
    return writeClasses(classes, m_v, maintenance());
}

QByteArray Writer::headerSection() const
{
    QHash<QByteArray, uint64_t> structure;
    // The header names the block records' control BLOCK_CONTROL.
    for (const Table& t : m_tables)
        structure.insert((t.name == "BLOCK_RECORD" ? QByteArray("BLOCK") : t.name) + "_CONTROL", t.control);
    structure.insert("VX_CONTROL", m_vxControl);
    structure.insert("DICTIONARY_NAMED_OBJECT", m_namedObjects);
    structure.insert("BLOCK_RECORD_PSPACE", m_paperSpace);
    structure.insert("BLOCK_RECORD_MSPACE", m_modelSpace);
    structure.insert("LTYPE_BYLAYER", record("LTYPE", "BYLAYER"));
    structure.insert("LTYPE_BYBLOCK", record("LTYPE", "BYBLOCK"));
    structure.insert("LTYPE_CONTINUOUS", record("LTYPE", "CONTINUOUS"));
    // Dictionaries of the named-object dictionary.
    if (const DxfObject* root = object(m_namedObjects)) {
        const GroupView g(m_in, *root);
        for (const int k : g.all(3)) {
            if (k + 1 >= g.end())
                continue;
            const QByteArray name = unescapedText(g.at(k).text());
            const uint64_t h = keptOrNull(g.at(k + 1).h());
            static constexpr std::pair<const char*, const char*> kNamed[] = {
                {"ACAD_GROUP", "DICTIONARY_ACAD_GROUP"}, {"ACAD_MLINESTYLE", "DICTIONARY_ACAD_MLINESTYLE"},
                {"ACAD_LAYOUT", "DICTIONARY_LAYOUT"}, {"ACAD_PLOTSETTINGS", "DICTIONARY_PLOTSETTINGS"},
                {"ACAD_PLOTSTYLENAME", "DICTIONARY_PLOTSTYLENAME"}, {"ACAD_MATERIAL", "DICTIONARY_MATERIAL"},
                {"ACAD_COLOR", "DICTIONARY_COLOR"}, {"ACAD_VISUALSTYLE", "DICTIONARY_VISUALSTYLE"},
            };
            for (const auto& [entry, var] : kNamed)
                if (name == entry)
                    structure.insert(var, h);
        }
    }
    // Multiline styles by name, for $CMLSTYLE.
    if (const DxfObject* styles = object(structure.value("DICTIONARY_ACAD_MLINESTYLE"))) {
        const GroupView g(m_in, *styles);
        for (const int k : g.all(3))
            if (k + 1 < g.end())
                structure.insert("MLINESTYLE:" + unescapedText(g.at(k).text()).toUpper(), g.at(k + 1).h());
    }
    structure.insert("$HANDSEED", m_nextHandle);
    DxfHeaderValues values(*this, structure);
    struct Seeded : DxfHeaderValues {
        using DxfHeaderValues::DxfHeaderValues;
        uint64_t seed = 0;
        uint64_t handle(const char* name) const override
        {
            return std::strcmp(name, "$HANDSEED") == 0 ? seed : DxfHeaderValues::handle(name);
        }
    } seeded(*this, structure);
    seeded.seed = m_nextHandle;
    return writeHeaderVariables(seeded, m_v, maintenance());
}

QByteArray Writer::write(const std::function<void()>& groupsDone)
{
    QByteArray pieces;
    QByteArray whole = write(
        [&pieces](std::string_view piece) {
            // Room for the objects and what follows them (the map, a small part of their size).
            const qsizetype size = pieces.size() + qsizetype(piece.size());
            if (size > pieces.capacity())
                pieces.reserve(size + qsizetype(piece.size()) / 4);
            pieces.append(piece.data(), qsizetype(piece.size()));
        },
        groupsDone);
    return whole.isEmpty() ? pieces : whole;
}

QByteArray Writer::write(const std::function<void(std::string_view)>& part, const std::function<void()>& groupsDone)
{
    const QByteArray header = headerSection();
    const QByteArray classes = classesSection();
    const int codepage = codepageNumber(DxfHeaderValues(*this, {}).text("$DWGCODEPAGE"));

    // R13 to R2000: file header with three section locators, then the sections; the object data
    // lie in the file itself and the map holds file offsets. From R2004 the objects are a section
    // of their own (starting with a marker) and the map holds offsets into it.
    constexpr int kLocators = 3;
    const qint64 fileHeaderSize = 0x19 + kLocators * 9 + 2 + 16;
    const qint64 objectsAt = r2004() ? 0 : fileHeaderSize + header.size() + classes.size();

    BitWriter stream(m_v);
    // The objects take fewer bytes than their binary DXF: room reserved for that many is never
    // outgrown (copying the stream over as it grows would double the writing), and the part not
    // written is never touched.
    stream.reserve(m_in.byteSize() + 4096);
    kit::detail::adviseHugePages(stream.data(), m_in.byteSize() + 4096);
    if (r2004())
        stream.RL(0x0DCA);
    writeObjects(stream);
    // The rest of what the groups give, then the groups and the writer's lists by handle are
    // given back before the file is put together (its pages compressed): a large drawing's
    // groups are the most memory of a save.
    const QByteArray aux = r2004() ? auxHeader() : QByteArray();
    const QByteArray storage = r2004() ? m_modeler->section(*this) : QByteArray();
    const QByteArray drawingTemplate = m_v == Version::R2007 ? templateSection() : QByteArray();
    decltype(m_handleInfo)().swap(m_handleInfo);
    m_handleSlots = {};
    m_namedRecords.clear();  // their names are views of the groups
    if (groupsDone)
        groupsDone();

    for (auto& [h, offset] : m_map)
        offset += objectsAt;
    const QByteArray map = writeObjectMap(m_map);  // sorted in place
    decltype(m_map)().swap(m_map);

    if (r2004()) {
        std::vector<NamedSection> sections;
        sections.push_back({QStringLiteral("AcDb:Header"), header});
        sections.push_back({QStringLiteral("AcDb:AuxHeader"), aux});
        sections.push_back({QStringLiteral("AcDb:Classes"), classes});
        sections.push_back({QStringLiteral("AcDb:Handles"), map});
        // The objects are handed over where they lie (the stream outlives the container).
        sections.push_back({QStringLiteral("AcDb:AcDbObjects"),
                            QByteArray::fromRawData(reinterpret_cast<const char*>(stream.data()), qsizetype(stream.sizeBytes()))});
        if (!storage.isEmpty())
            sections.push_back({QStringLiteral("AcDb:AcDsPrototype_1b"), storage});
        if (m_v == Version::R2007) {
            sections.push_back({QStringLiteral("AcDb:Template"), drawingTemplate});
            return writeR2007Container(sections, maintenance(), codepage);
        }
        return writeR2004Container(sections, m_v, maintenance(), codepage);
    }

    // The file header, then the sections and the objects as they lie.
    QByteArray file;
    file.reserve(qsizetype(fileHeaderSize));
    file.append(releaseCode(m_v).toLatin1());
    file.append(5, '\0');
    file.append(char(0));      // maintenance release
    file.append(char(1));
    file.append(4, char(0));   // preview image: none
    file.append(char(0x1F));   // writer's release bytes
    file.append(char(0x08));
    file.append(char(uint8_t(codepage)));
    file.append(char(uint8_t(codepage >> 8)));
    auto le32 = [&file](uint32_t v) {
        for (int k = 0; k < 4; ++k)
            file.append(char(uint8_t(v >> (8 * k))));
    };
    le32(kLocators);
    const qint64 mapAt = objectsAt + qint64(stream.sizeBytes());
    const std::pair<qint64, qint64> sections[kLocators] = {
        {fileHeaderSize, header.size()}, {fileHeaderSize + header.size(), classes.size()}, {mapAt, map.size()}};
    for (int i = 0; i < kLocators; ++i) {
        file.append(char(i));
        le32(uint32_t(sections[i].first));
        le32(uint32_t(sections[i].second));
    }
    uint16_t crc = crc8(0, reinterpret_cast<const uint8_t*>(file.constData()), size_t(file.size()));
    crc ^= 0xA598;  // the constant of three locators
    file.append(char(uint8_t(crc)));
    file.append(char(uint8_t(crc >> 8)));
    static constexpr uint8_t kHeaderEnd[16] = {0x95, 0xA0, 0x4E, 0x28, 0x99, 0x82, 0x1A, 0xE5,
                                               0x5E, 0x41, 0xE0, 0x5F, 0x9D, 0x3A, 0x4D, 0x00};
    file.append(reinterpret_cast<const char*>(kHeaderEnd), 16);
    for (const QByteArray* piece : std::initializer_list<const QByteArray*>{&file, &header, &classes})
        part(std::string_view(piece->constData(), size_t(piece->size())));
    part(std::string_view(reinterpret_cast<const char*>(stream.data()), stream.sizeBytes()));
    part(std::string_view(map.constData(), size_t(map.size())));
    return {};
}

QByteArray Writer::templateSection() const
{
    // An empty description (its length) and the drawing's units (0 English, 1 metric).
    const auto measurement = uint16_t(DxfHeaderValues(*this, {}).integer("$MEASUREMENT", 0));
    return QByteArray("\0\0", 2) + char(uint8_t(measurement)) + char(uint8_t(measurement >> 8));
}

QByteArray Writer::auxHeader() const
{
    // The release codes of the kit (19 R13 ... 33 R2018), the save count, the dates and the seed.
    static constexpr int kCodes[] = {19, 21, 23, 25, 27, 29, 31, 33};
    const uint16_t release = uint16_t(kCodes[int(m_v)]);
    BitWriter a(m_v);
    a.RC(0xFF);
    a.RC(0x77);
    a.RC(0x01);
    a.RS(release);
    a.RS(uint16_t(maintenance()));
    a.RL(1);   // saves
    a.RL(0xFFFFFFFF);
    a.RS(1);
    a.RS(0);
    a.RL(0);
    for (int k = 0; k < 2; ++k) {
        a.RS(release);
        a.RS(uint16_t(maintenance()));
    }
    for (uint16_t v : {0x0005, 0x0893, 0x0005, 0x0893, 0x0000, 0x0001})
        a.RS(v);
    for (int k = 0; k < 5; ++k)
        a.RL(0);
    const DxfHeaderValues values(*this, {});
    for (const char* date : {"$TDCREATE", "$TDUPDATE"}) {
        const double t = values.real(date);
        const double days = std::floor(t);
        a.RL(uint32_t(int32_t(days)));
        a.RL(uint32_t(std::llround((t - days) * 86400000.0)));
    }
    a.RL(m_nextHandle <= 0x7FFFFFFF ? uint32_t(m_nextHandle) : 0);
    a.RL(0);
    a.RS(0);
    a.RS(1);
    a.RL(0);
    a.RL(1);
    for (int k = 0; k < 4; ++k)
        a.RL(0);
    if (r2018())
        for (int k = 0; k < 3; ++k)
            a.RS(0);
    return a.bytes();
}

void Writer::writeObjects(BitWriter& stream)
{
    // Tables: the controls and their records.
    for (const Table& t : m_tables) {
        const ControlEntries entries = controlEntries(t);
        writeControl(t, entries, stream);
        // The records' places in the control's list (a block record's name depends on it).
        QHash<uint64_t, int> places;
        if (t.name == "BLOCK_RECORD")
            for (size_t i = 0; i < entries.entries.size(); ++i)
                if (entries.entries[i])
                    places.insert(entries.entries[i], int(i));
        for (const DxfObject* r : t.records) {
            Out& o = m_body;
            o.clear();
            const GroupView g(m_in, *r);
            const int type = tableRecord(o, *r, g, t, places.value(r->handle, -1));
            if (type < 0)
                continue;
            Out& full = m_out;
            full.clear();
            commonStart(full, type, r->handle, g);
            objectCommon(full, g, t.control, r->handle);
            finish(full, type, stream, r->handle, &o);
        }
    }
    if (m_vxControl)
        writeVxControl(stream);
    // Blocks with their entities and sequences.
    for (const Block& b : m_blocks) {
        if (b.begin)
            writeObject(*b.begin, stream);
        for (uint64_t h : b.entities) {
            const DxfObject* e = object(h);
            if (!e || !writeObject(*e, stream))
                continue;
            if (const Sequence* s = sequenceOf(h)) {
                for (uint64_t sub : s->owned)
                    if (const DxfObject* x = object(sub))
                        writeObject(*x, stream);
                if (const DxfObject* x = object(s->seqEnd))
                    writeObject(*x, stream);
            }
        }
        if (b.end)
            writeObject(*b.end, stream);
    }
    for (const DxfObject& o : m_in.objects) {
        if (!o.handle)
            continue;
        const HandleInfo* i = find(o.handle);
        if (!(i && i->kept) || !writeObject(o, stream))
            drop(o, false);
    }
}

}  // namespace kit::dwg::detail
