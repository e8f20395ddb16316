// Reads the data-storage section of R2013 and later files (the modeler data of solids).
#include <algorithm>
#include <optional>

#include "kit/dwg/file.h"
#include "kit/dwg/format_error.h"
#include "le_bytes.h"
#include "sections.h"

namespace kit::dwg {

namespace {

// The data-storage section: a header, then segments found through a segment index. Each segment
// has a 48-byte header (signature, six-letter name, sizes and two offsets in units of 16 bytes);
// "schidx" lists the schemas and names them, "schdat" holds their properties, "datidx" lists
// the records, which lie in "_data_" segments. All values little-endian.
class DataStorageReader {
public:
    explicit DataStorageReader(const QByteArray& s) : m_s(s) {}

    DataStorage read()
    {
        if (le32(0) != 0x6472616A)
            bad("no signature");
        DataStorage ds;
        ds.flags = int(le32(8));
        ds.version = int(le32(12));
        const uint32_t indexAt = le32(24);
        const uint32_t segments = le32(32);
        if (indexAt >= uint64_t(m_s.size()) || uint64_t(segments) * 12 > uint64_t(m_s.size()))
            bad("segment index out of the section");
        checkSegmentHeader(indexAt, "segidx");
        m_index.reserve(segments);
        for (uint32_t i = 0; i < segments; ++i) {
            const qint64 at = qint64(indexAt) + 48 + 12 * qint64(i);
            m_index.push_back({qint64(detail::readLE64(m_s, at)), le32(at + 8)});
        }
        readSchemas(ds, le32(36));
        readRecords(ds, le32(40));
        checkLayouts(ds);
        return ds;
    }

private:
    struct Segment {
        qint64 begin = 0;  // after the segment header
        qint64 end = 0;
        qint64 start = 0;  // the segment header
        uint32_t namesAt = 0, dataAt = 0;  // offsets from start, in units of 16 bytes
    };

    [[noreturn]] static void bad(const std::string& what)
    {
        throw FormatError(ErrorCode::BadSection, "DWG data storage: " + what);
    }
    uint32_t le32(qint64 at) const { return detail::readLE32(m_s, at); }
    // Bytes from `at` to `end`, 0 when `at` lies beyond.
    static uint64_t room(qint64 at, qint64 end) { return at < end ? uint64_t(end - at) : 0; }
    uint16_t le16(qint64 at) const { return detail::readLE16(m_s, at); }
    uint64_t le64(qint64 at) const { return detail::readLE64(m_s, at); }

    bool isSegmentHeader(qint64 at, const char* name) const
    {
        return at >= 0 && at + 8 <= m_s.size() && le16(at) == 0xD5AC && m_s.mid(at + 2, 6) == QByteArray(name);
    }

    void checkSegmentHeader(qint64 at, const char* name) const
    {
        if (!isSegmentHeader(at, name))
            bad(std::string("segment ") + name + " not found where its index points");
    }

    // Whether the index entry (offset, size) holds a whole segment of that name.
    bool holds(qint64 offset, uint32_t size, const char* name) const
    {
        return offset >= 0 && size >= 48 && offset <= m_s.size() && qint64(size) <= m_s.size() - offset
               && isSegmentHeader(offset, name);
    }

    // The segments as the section really holds them, by the number each one's header gives
    // itself: the segment index of some drawings points past the section or at other bytes
    // while the segments themselves are there. Segments start on 16-byte boundaries; a header is
    // its signature, one of the segment names, its number and its size.
    const QHash<uint32_t, std::pair<qint64, uint32_t>>& laidOut() const
    {
        if (m_laidOut)
            return *m_laidOut;
        m_laidOut.emplace();
        static constexpr const char* kNames[] = {"segidx", "datidx", "_data_", "schidx", "schdat",
                                                 "search", "blob01", "prvsav", "freesp"};
        for (qint64 at = 0; at + 48 <= m_s.size(); at += 16) {
            const uint32_t size = le32(at + 16);
            if (le16(at) != 0xD5AC || size < 48 || qint64(size) > m_s.size() - at)
                continue;
            const QByteArray name = m_s.mid(at + 2, 6);
            const uint32_t number = le32(at + 8);
            if (std::any_of(std::begin(kNames), std::end(kNames), [&](const char* n) { return name == n; })
                && !m_laidOut->contains(number))
                m_laidOut->insert(number, {at, size});  // the first of a number stands
        }
        return *m_laidOut;
    }

    Segment segment(uint32_t index, const char* name) const
    {
        if (index >= m_index.size())
            bad(std::string("segment ") + name + " index " + std::to_string(index) + " out of range");
        qint64 offset = m_index[index].first;
        uint32_t size = m_index[index].second;
        if (!holds(offset, size, name)) {
            const auto found = laidOut().constFind(index);
            if (found == laidOut().constEnd() || !holds(found->first, found->second, name)) {
                if (offset < 0 || size < 48 || offset > m_s.size() || qint64(size) > m_s.size() - offset)
                    bad(std::string("segment ") + name + " lies outside the section");
                checkSegmentHeader(offset, name);
            }
            offset = found->first;
            size = found->second;
        }
        Segment s{offset + 48, offset + qint64(size), offset, le32(offset + 32), le32(offset + 36)};
        return s;
    }

    // A list of zero-terminated names at the segment's names offset: a count, then the names.
    std::vector<QByteArray> names(const Segment& seg) const
    {
        qint64 at = seg.start + 16 * qint64(seg.namesAt);
        const uint32_t n = le32(at);
        at += 4;
        if (n > room(at, seg.end))
            bad("name list runs past its segment");
        std::vector<QByteArray> out;
        for (uint32_t i = 0; i < n; ++i) {
            const qint64 zero = m_s.indexOf('\0', at);
            if (zero < 0 || zero >= seg.end)
                bad("name runs past its segment");
            out.push_back(m_s.mid(at, zero - at));
            at = zero + 1;
        }
        return out;
    }

    void readSchemas(DataStorage& ds, uint32_t index)
    {
        const Segment seg = segment(index, "schidx");
        qint64 at = seg.begin;
        const uint32_t count = le32(at);
        at += 8;
        if (uint64_t(count) * 12 > room(at, seg.end))
            bad("schema index runs past its segment");
        if (count > kMaxSchemas)
            throw FormatError(ErrorCode::LimitExceeded, "DWG data storage lists " + std::to_string(count) + " schemas");
        std::vector<std::pair<uint32_t, uint32_t>> where(count, {UINT32_MAX, 0});
        for (uint32_t i = 0; i < count; ++i, at += 12) {
            const uint32_t schema = le32(at);
            if (schema >= count)
                bad("schema index names schema " + std::to_string(schema));
            where[schema] = {le32(at + 4), le32(at + 8)};
        }
        at += 8;  // tag
        const uint32_t attributes = le32(at);
        at += 8;
        if (uint64_t(attributes) * 12 > room(at, seg.end))
            bad("attribute index runs past its segment");
        for (uint32_t i = 0; i < attributes; ++i, at += 12) {
            const uint32_t schema = le32(at + 8);
            if (schema >= count)
                bad("attribute names schema " + std::to_string(schema));
            ds.attributes.push_back(int(schema));
        }
        const std::vector<QByteArray> schemaNames = names(seg);
        if (schemaNames.size() != count)
            bad("schema names and schemas differ in number");
        ds.schemas.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            ds.schemas[i].name = schemaNames[i];
            readSchema(ds, ds.schemas[i], where[i].first, where[i].second);
        }
    }

    std::vector<int> attributeList(const DataStorage& ds, qint64& at, uint32_t n, qint64 end)
    {
        if (uint64_t(n) * 8 > room(at, end))
            bad("attribute list runs past its segment");
        spend(n);
        std::vector<int> out;
        for (uint32_t i = 0; i < n; ++i, at += 8) {
            const uint64_t a = le64(at);
            if (a >= ds.attributes.size())
                bad("attribute " + std::to_string(a) + " out of range");
            out.push_back(int(a));
        }
        return out;
    }

    void readSchema(const DataStorage& ds, DataStorageSchema& schema, uint32_t segIndex, uint32_t offset)
    {
        // Bytes of a value by type; 14 stores its size.
        static constexpr int kTypeSize[16] = {0, 0, 2, 1, 2, 4, 8, 1, 2, 4, 8, 4, 8, 0, 0, 0};
        const Segment seg = segment(segIndex, "schdat");
        qint64 at = seg.begin + offset;
        if (at >= seg.end)
            bad("schema " + schema.name.toStdString() + " lies outside its segment");
        auto cached = m_names.find(segIndex);
        if (cached == m_names.end())
            cached = m_names.insert(segIndex, names(seg));
        const std::vector<QByteArray>& propertyNames = *cached;
        const uint16_t own = le16(at);
        at += 2;
        schema.attributes = attributeList(ds, at, own, seg.end);
        const uint16_t properties = le16(at);
        at += 2;
        spend(properties);
        for (uint16_t i = 0; i < properties; ++i) {
            DataStorageProperty p;
            const uint32_t flags = le32(at);
            const uint32_t name = le32(at + 4);
            at += 8;
            if (name >= propertyNames.size())
                bad("property name " + std::to_string(name) + " out of range");
            p.name = propertyNames[name];
            if (!(flags & 2)) {
                p.type = int(le32(at));
                at += 4;
                if (p.type < 0 || p.type > 15)
                    bad("property type " + std::to_string(p.type) + " is not known");
                if (p.type == 14) {
                    p.typeSize = int(le32(at));
                    at += 4;
                } else {
                    p.typeSize = kTypeSize[p.type];
                }
            }
            if (flags == 8) {
                p.hasExtra = true;
                p.extra = le32(at);
                at += 4;
            } else if (flags != 0) {
                bad("property flags " + std::to_string(flags) + " are not known");
            }
            const uint16_t values = le16(at);
            at += 2;
            // Handle-sized values name the property's attributes; other values are its default.
            if (p.typeSize == 8) {
                p.attributes = attributeList(ds, at, values, seg.end);
            } else {
                at += qint64(values) * p.typeSize;
                if (at > seg.end)
                    bad("property values run past their segment");
            }
            schema.properties.push_back(std::move(p));
        }
    }

    void readRecords(DataStorage& ds, uint32_t index)
    {
        const Segment seg = segment(index, "datidx");
        qint64 at = seg.begin;
        const uint32_t count = le32(at);
        at += 8;
        if (uint64_t(count) * 12 > room(at, seg.end))
            bad("record index runs past its segment");
        // Records never share data in real files: their bytes stay within the section's size.
        qint64 budget = m_s.size();
        for (uint32_t i = 0; i < count; ++i, at += 12) {
            const Segment data = segment(le32(at), "_data_");
            const qint64 entry = data.begin + le32(at + 4);
            const uint32_t schema = le32(at + 8);
            if (schema >= ds.schemas.size())
                bad("record of schema " + std::to_string(schema) + " out of range");
            if (entry < data.begin || entry + 20 > data.end || le32(entry) != 20 || le32(entry + 4) != 1)
                bad("record entry " + std::to_string(i) + " is not a record of one value");
            const qint64 value = data.start + 16 * qint64(data.dataAt) + le32(entry + 16);
            const uint32_t size = value >= data.start && value + 4 <= data.end ? le32(value) : UINT32_MAX;
            if (size > room(value + 4, data.end) || (budget -= size) < 0)
                bad("record data runs past its segment");
            ds.records.push_back({int(schema), le64(entry + 8), m_s.mid(value + 4, size)});
        }
        std::stable_sort(ds.records.begin(), ds.records.end(),
                         [](const DataStorageRecord& a, const DataStorageRecord& b) { return a.handle < b.handle; });
    }

    // The layouts the DXF can hold: records of one handle and one binary value, attributes that
    // are flags (one property of type 1 or 7).
    static void checkLayouts(const DataStorage& ds)
    {
        for (const DataStorageRecord& r : ds.records) {
            const DataStorageSchema& s = ds.schemas[size_t(r.schema)];
            if (s.properties.size() != 2 || s.properties[0].type != 10 || s.properties[1].type != 15)
                bad("records of schema " + s.name.toStdString() + " are not known");
        }
        for (int a : ds.attributes) {
            const DataStorageSchema& s = ds.schemas[size_t(a)];
            if (s.properties.size() != 1 || (s.properties[0].type != 1 && s.properties[0].type != 7))
                bad("attributes of schema " + s.name.toStdString() + " are not known");
        }
    }

    // Schemas may point at the same bytes: the items they decode stay near the section's size.
    void spend(uint64_t items)
    {
        m_items += items;
        if (m_items > uint64_t(m_s.size()) / 8 + 1024)
            throw FormatError(ErrorCode::LimitExceeded, "DWG data storage: schemas repeat the same data");
    }

    static constexpr uint32_t kMaxSchemas = 4096;
    const QByteArray& m_s;
    uint64_t m_items = 0;
    std::vector<std::pair<qint64, uint32_t>> m_index;
    QHash<uint32_t, std::vector<QByteArray>> m_names;  // property names by schdat segment
    mutable std::optional<QHash<uint32_t, std::pair<qint64, uint32_t>>> m_laidOut;  // segments by number
};

}  // namespace

DataStorage readDataStorage(const QByteArray& section) { return DataStorageReader(section).read(); }

}  // namespace kit::dwg

// Writing: the layout the reader above reads, as the drawing program lays it out. The header
// (0x80 bytes), then one segment each for the record index, the records, the schema index, the
// schemas, the search index by handle and the previous save's header, then the segment index.
// Segments start with their 48-byte header and fill whole units of 0x80 bytes.
namespace kit::dwg {

namespace {

using detail::le16;
using detail::le32;
using detail::le64;
using detail::put32;

constexpr uint32_t kRevision = 0x70;
constexpr char kFill = 0x70;  // the bytes that fill a segment to its size
constexpr qsizetype kSegmentUnit = 0x80;
enum SegmentIndex : uint32_t { kNone, kSegidx, kDatidx, kData, kSchidx, kSchdat, kSearch, kPrvsav, kSegments };

void align16(QByteArray& b, char fill)
{
    while (b.size() % 16)
        b.push_back(fill);
}

// A segment: its header, then `body` (offsets in the header in units of 16 bytes from the
// segment's start: the names list and the values).
QByteArray segment(const char* name, uint32_t index, const QByteArray& body, uint32_t namesAt = 0, uint32_t dataAt = 0)
{
    QByteArray s;
    le16(s, 0xD5AC);
    s.append(name, 6);
    le32(s, index);
    le32(s, 0);  // not a blob
    const qsizetype size = (48 + body.size() + kSegmentUnit - 1) / kSegmentUnit * kSegmentUnit;
    le32(s, uint32_t(size));
    le32(s, 0);
    le32(s, kRevision);
    le32(s, 0);
    le32(s, namesAt);
    le32(s, dataAt);
    s.append(8, char(0x55));
    s.append(body);
    s.append(size - s.size(), kFill);
    return s;
}

// A list of names: their number, then each with its terminating zero.
void nameList(QByteArray& b, const std::vector<QByteArray>& names)
{
    le32(b, uint32_t(names.size()));
    for (const QByteArray& n : names)
        b.append(n).append('\0');
}

}  // namespace

QByteArray encodeDataStorage(const DataStorage& ds)
{
    // Records by schema, then by handle (the index the search segment keeps).
    std::vector<size_t> order(ds.records.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const DataStorageRecord &x = ds.records[a], &y = ds.records[b];
        return x.schema != y.schema ? x.schema < y.schema : x.handle < y.handle;
    });

    // The records: an entry of 20 bytes each (its size, one value, the handle, the value's
    // offset), then the values (size and bytes) from a 16-byte boundary.
    QByteArray data, values;
    for (size_t i : order) {
        const DataStorageRecord& r = ds.records[i];
        le32(data, 20);
        le32(data, 1);
        le64(data, r.handle);
        le32(data, uint32_t(values.size()));
        le32(values, uint32_t(r.data.size()));
        values.append(r.data);
    }
    const uint32_t valuesAt = uint32_t((48 + data.size() + 15) / 16);
    data.append(qsizetype(valuesAt) * 16 - 48 - data.size(), '\0');
    data.append(values);
    QByteArray datidx;
    le32(datidx, uint32_t(order.size()));
    le32(datidx, 0);
    for (size_t k = 0; k < order.size(); ++k) {
        le32(datidx, kData);
        le32(datidx, uint32_t(20 * k));
        le32(datidx, uint32_t(ds.records[order[k]].schema));
    }

    // The schemas: the attributes' values first (8 bytes each), then each schema, then the
    // property names.
    QByteArray schdat;
    for (int a : ds.attributes) {
        const DataStorageSchema& s = ds.schemas[size_t(a)];
        le32(schdat, 8);
        le32(schdat, !s.properties.empty() && s.properties.front().type == 1 ? 1 : 0);
    }
    std::vector<QByteArray> propertyNames;
    auto nameIndex = [&](const QByteArray& n) {
        const auto it = std::find(propertyNames.begin(), propertyNames.end(), n);
        if (it != propertyNames.end())
            return uint32_t(it - propertyNames.begin());
        propertyNames.push_back(n);
        return uint32_t(propertyNames.size() - 1);
    };
    std::vector<uint32_t> schemaAt;
    for (const DataStorageSchema& s : ds.schemas) {
        schemaAt.push_back(uint32_t(schdat.size()));
        le16(schdat, uint16_t(s.attributes.size()));
        for (int a : s.attributes)
            le64(schdat, uint64_t(a));
        le16(schdat, uint16_t(s.properties.size()));
        for (const DataStorageProperty& p : s.properties) {
            le32(schdat, p.hasExtra ? 8 : 0);
            le32(schdat, nameIndex(p.name));
            le32(schdat, uint32_t(p.type));
            if (p.type == 14)
                le32(schdat, uint32_t(p.typeSize));
            if (p.hasExtra)
                le32(schdat, p.extra);
            if (p.typeSize == 8) {
                le16(schdat, uint16_t(p.attributes.size()));
                for (int a : p.attributes)
                    le64(schdat, uint64_t(a));
            } else if (p.hasExtra) {
                le16(schdat, 1);  // one default value, zero
                schdat.append(p.typeSize, '\0');
            } else {
                le16(schdat, 0);
            }
        }
    }
    align16(schdat, char(0x73));
    const uint32_t schdatNamesAt = uint32_t((48 + schdat.size()) / 16);
    nameList(schdat, propertyNames);

    // The schema index: where each schema lies, the attributes, then the schemas' names.
    QByteArray schidx;
    le32(schidx, uint32_t(ds.schemas.size()));
    le32(schidx, 0x55555555);
    for (size_t i = 0; i < ds.schemas.size(); ++i) {
        le32(schidx, uint32_t(i));
        le32(schidx, kSchdat);
        le32(schidx, schemaAt[i]);
    }
    le64(schidx, 0x0AF10C);
    le32(schidx, uint32_t(ds.attributes.size()));
    le32(schidx, 0);
    for (size_t i = 0; i < ds.attributes.size(); ++i) {
        le32(schidx, kSchdat);
        le32(schidx, uint32_t(8 * i));
        le32(schidx, uint32_t(ds.attributes[i]));
    }
    align16(schidx, char(0x55));
    const uint32_t schidxNamesAt = uint32_t((48 + schidx.size()) / 16);
    std::vector<QByteArray> schemaNames;
    for (const DataStorageSchema& s : ds.schemas)
        schemaNames.push_back(s.name);
    nameList(schidx, schemaNames);

    // The search index: per schema with records, its records in handle order and each handle
    // with its record.
    QByteArray search;
    std::vector<std::pair<int, std::vector<size_t>>> bySchema;
    for (size_t k = 0; k < order.size(); ++k) {
        const int schema = ds.records[order[k]].schema;
        if (bySchema.empty() || bySchema.back().first != schema)
            bySchema.push_back({schema, {}});
        bySchema.back().second.push_back(k);
    }
    le32(search, uint32_t(bySchema.size()));
    for (const auto& [schema, records] : bySchema) {
        le32(search, uint32_t(schema));
        le32(search, uint32_t(records.size()));
        le32(search, 0);
        for (size_t k : records)
            le64(search, k);
        le32(search, 1);
        le32(search, 0);
        le32(search, uint32_t(records.size()));
        for (size_t k : records) {
            le64(search, ds.records[order[k]].handle);
            le64(search, 1);
            le64(search, k);
        }
    }

    // The header; the previous save's header is this one.
    QByteArray header;
    le32(header, 0x6472616A);
    le32(header, 0x00010080);
    le32(header, uint32_t(ds.flags));
    le32(header, uint32_t(ds.version));
    le32(header, 0);
    le32(header, kRevision);
    header.append(0x80 - header.size(), '\0');

    QByteArray out = header;
    std::vector<std::pair<uint64_t, uint32_t>> index(kSegments, {0, 0});
    auto add = [&](SegmentIndex i, const QByteArray& s) {
        index[i] = {uint64_t(out.size()), uint32_t(s.size())};
        out.append(s);
    };
    add(kDatidx, segment("datidx", kDatidx, datidx));
    add(kSchidx, segment("schidx", kSchidx, schidx, schidxNamesAt));
    add(kSchdat, segment("schdat", kSchdat, schdat, schdatNamesAt));
    add(kSearch, segment("search", kSearch, search));
    add(kPrvsav, segment("prvsav", kPrvsav, header.left(0x48)));
    add(kData, segment("_data_", kData, data, 0, valuesAt));
    const qsizetype segidxAt = out.size();
    QByteArray segidx;
    index[kSegidx] = {uint64_t(segidxAt), uint32_t((48 + 12 * kSegments + kSegmentUnit - 1) / kSegmentUnit * kSegmentUnit)};
    for (const auto& [offset, size] : index) {
        le64(segidx, offset);
        le32(segidx, size);
    }
    out.append(segment("segidx", kSegidx, segidx));
    put32(out, 24, uint32_t(segidxAt));
    put32(out, 32, kSegments);
    put32(out, 36, kSchidx);
    put32(out, 40, kDatidx);
    put32(out, 44, kSearch);
    put32(out, 48, kPrvsav);
    put32(out, 52, uint32_t(out.size()));
    put32(out, 64, 1);
    return out;
}

}  // namespace kit::dwg
