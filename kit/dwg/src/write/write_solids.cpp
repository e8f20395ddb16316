// Solids, regions, bodies and surfaces: their modeler data in each release (the mirror of
// map/map_acds.cpp, which reads what this writes).
#include "write_solids.h"

#include <algorithm>
#include <cstdio>

#include "../map/sab_to_sat.h"
#include "kit/dwg/format_error.h"
#include "sat_to_sab.h"
#include "writer.h"

namespace kit::dwg::detail {

namespace {

constexpr qsizetype kBlock = 4096;  // the text form goes in blocks of at most this many bytes
constexpr const char* kAsmSchema = "AcDb3DSolid_ASM_Data";

// The text form's lines (group 1, continued in groups 3) joined with '\n', as stored: with the
// character substitution of the DWG and DXF. A caret not followed by a space is taken as itself:
// the text holds no control characters, and binary DXF and some writers leave the substituted
// 'A', a caret, unescaped.
QByteArray storedText(GroupView g)
{
    QByteArray text;
    for (int k = g.begin(); k < g.end(); ++k) {
        const Group& x = g.at(k);
        if (x.code != 1 && x.code != 3)
            continue;
        if (x.code == 1 && !text.isEmpty())
            text += '\n';
        for (size_t i = 0; i < x.text().size(); ++i) {
            text += x.text()[i];
            if (x.text()[i] == '^' && i + 1 < x.text().size() && x.text()[i + 1] == ' ')
                ++i;
        }
    }
    return text.isEmpty() ? text : text + '\n';
}

// The substitution undone (and done): characters above the space are mirrored (159 - c).
QByteArray mirrored(QByteArray text)
{
    for (char& c : text)
        if (uint8_t(c) > 32)
            c = char(uint8_t(159 - uint8_t(c)));
    return text;
}

// The entity's revision GUID from its DXF text "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" (zeros
// when there is none).
void writeGuid(BitWriter& d, const QByteArray& text)
{
    unsigned major = 0, minor1 = 0, minor2 = 0, b[8] = {};
    std::sscanf(text.constData(), "{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}", &major, &minor1, &minor2, &b[0], &b[1],
                &b[2], &b[3], &b[4], &b[5], &b[6], &b[7]);
    d.BL(int32_t(major));
    d.BS(int16_t(minor1));
    d.BS(int16_t(minor2));
    for (unsigned c : b)
        d.RC(uint8_t(c));
}

// The data-storage section as the DXF's ACDSDATA holds it (map_acds.cpp writes it): schemas
// numbered in the DXF's order with their properties and attributes, then the records. False
// when the groups do not describe a section.
bool readStorage(const DxfInput& in, DataStorage& ds)
{
    ds.version = 2;
    ds.flags = 8;
    if (in.dataStorageAt < 0)
        return true;
    for (int k = in.dataStorageAt; k < int(in.groups().size()) && in.at(k).code != 0; ++k) {
        if (in.at(k).code == 70)
            ds.version = int(in.at(k).i());
        else if (in.at(k).code == 71)
            ds.flags = int(in.at(k).i());
    }
    for (const DxfObject& o : in.dataStorage) {
        if (o.name != "ACDSSCHEMA")
            continue;
        const GroupView g(in, o);
        const int number = int(g.integer(90, -1));
        if (number < 0 || number > 4096)
            return false;
        if (size_t(number) >= ds.schemas.size())
            ds.schemas.resize(size_t(number) + 1);
        DataStorageSchema& s = ds.schemas[size_t(number)];
        s.name = g.text(1);
        std::vector<int>* attributes = nullptr;
        for (int k = g.begin(); k < g.end(); ++k) {
            const Group& x = g.at(k);
            if (x.code == 101) {
                attributes = nullptr;
                // Whose attribute: the schema's own (95) or a property's (1, its name).
                for (int a = k + 1; a < g.end() && g.at(a).code != 101; ++a) {
                    if (g.at(a).code == 95)
                        attributes = &s.attributes;
                    if (g.at(a).code == 1)
                        for (DataStorageProperty& p : s.properties)
                            if (p.name == unescapedText(g.at(a).text()))
                                attributes = &p.attributes;
                    if (g.at(a).code == 90 && attributes) {
                        ds.attributes.push_back(int(g.at(a).i()));
                        attributes->push_back(int(ds.attributes.size()) - 1);
                        break;
                    }
                }
                while (k + 1 < g.end() && g.at(k + 1).code != 101)
                    ++k;
                continue;
            }
            if (x.code == 2) {
                s.properties.emplace_back();
                s.properties.back().name = unescapedText(x.text());
            } else if (!s.properties.empty() && x.code == 280) {
                s.properties.back().type = int(x.i());
            } else if (!s.properties.empty() && x.code == 91) {
                s.properties.back().typeSize = int(x.i());
            } else if (!s.properties.empty() && x.code == 284) {
                s.properties.back().hasExtra = true;
                s.properties.back().extra = uint32_t(x.i());
            }
        }
    }
    for (int a : ds.attributes)
        if (a < 0 || size_t(a) >= ds.schemas.size())
            return false;
    for (const DxfObject& o : in.dataStorage) {
        if (o.name != "ACDSRECORD")
            continue;
        const GroupView g(in, o);
        DataStorageRecord r;
        r.schema = int(g.integer(90, -1));
        if (r.schema < 0 || size_t(r.schema) >= ds.schemas.size())
            return false;
        r.handle = g.handle(320);
        for (int k : g.all(310))
            r.data.append(g.at(k).text().data(), qsizetype(g.at(k).text().size()));
        ds.records.push_back(std::move(r));
    }
    std::stable_sort(ds.records.begin(), ds.records.end(),
                     [](const DataStorageRecord& a, const DataStorageRecord& b) { return a.handle < b.handle; });
    return true;
}

// The schema of solids' binary data, with the attribute schemas it uses (the ones the drawing
// program writes), added to `ds` when it lacks them.
int asmSchema(DataStorage& ds)
{
    auto find = [&](const char* name) {
        for (size_t i = 0; i < ds.schemas.size(); ++i)
            if (ds.schemas[i].name == name)
                return int(i);
        return -1;
    };
    if (const int s = find(kAsmSchema); s >= 0)
        return s;
    // A flag attribute: its schema (made when missing) and a new attribute of it.
    auto attribute = [&](const char* schema, const char* property, int type) {
        int s = find(schema);
        if (s < 0) {
            DataStorageSchema x;
            x.name = schema;
            DataStorageProperty p;
            p.name = property;
            p.type = type;
            p.typeSize = type == 7 ? 1 : 0;
            p.hasExtra = type == 7;
            p.extra = 1;
            x.properties.push_back(p);
            ds.schemas.push_back(std::move(x));
            s = int(ds.schemas.size()) - 1;
        }
        ds.attributes.push_back(s);
        return int(ds.attributes.size()) - 1;
    };
    DataStorageSchema x;
    x.name = kAsmSchema;
    x.attributes = {attribute("AcDbDs::TreatedAsObjectDataSchema", "AcDbDs::TreatedAsObjectData", 1),
                    attribute("AcDbDs::LegacySchema", "AcDbDs::Legacy", 1)};
    DataStorageProperty id;
    id.name = "AcDbDs::ID";
    id.type = 10;
    id.typeSize = 8;
    id.attributes = {attribute("AcDbDs::IndexedPropertySchema", "AcDs:Indexable", 1),
                     attribute("AcDbDs::HandleAttributeSchema", "AcDbDs::HandleAttribute", 7)};
    DataStorageProperty data;
    data.name = "ASM_Data";
    data.type = 15;
    x.properties = {id, data};
    // Schemas of records come before the schemas of attributes (the order the DXF numbers them).
    ds.schemas.insert(ds.schemas.begin(), std::move(x));
    for (int& a : ds.attributes)
        ++a;
    for (DataStorageRecord& r : ds.records)
        ++r.schema;
    return 0;
}

}  // namespace

bool hasModelerData(std::string_view dxfName)
{
    // Asked for every entity: the names are compared with their lengths known.
    static constexpr std::string_view kNames[] = {"3DSOLID",         "REGION",          "BODY",
                                                  "PLANESURFACE",    "NURBSURFACE",     "EXTRUDEDSURFACE",
                                                  "REVOLVEDSURFACE", "SWEPTSURFACE",    "LOFTEDSURFACE"};
    for (const std::string_view k : kNames)
        if (dxfName == k)
            return true;
    return false;
}

ModelerData::ModelerData(const Writer& w) : m_r2013(w.r2013())
{
    const DxfInput& in = w.in();
    if (!readStorage(in, m_storage))
        m_storage = DataStorage();  // groups the reader never writes: the records are not used
    for (size_t i = 0; i < m_storage.records.size(); ++i) {
        const DataStorageRecord& r = m_storage.records[i];
        m_withRecord.insert(r.handle);
        if (m_storage.schemas[size_t(r.schema)].name == kAsmSchema)
            m_recordOf.insert(r.handle, int(i));
    }
    for (const auto* list : {&in.blocks, &in.entities})
        for (const DxfObject& o : *list) {
            if (!o.handle || !hasModelerData(o.name))
                continue;
            const GroupView g = GroupView(in, o).sub("AcDbModelerGeometry");
            const bool hasText = g.has(1);
            const bool hasRecord = m_recordOf.contains(o.handle);
            if (m_r2013 && !hasRecord && hasText) {
                // The binary form from the text, or the entity is left out.
                if (std::optional<QByteArray> sab = satToSab(mirrored(storedText(g))))
                    m_converted.insert(o.handle, std::move(*sab));
                else
                    m_unwritable.insert(o.handle);
            } else if (!m_r2013 && !hasText && hasRecord) {
                // The text form from the binary one (as the reader turns R2004 to R2010 data into
                // the DXF's text), or the entity is left out.
                BitReader d(m_storage.records[size_t(m_recordOf.value(o.handle))].data, w.version());
                try {
                    QByteArray text;
                    for (const std::string& line : sabToSat(d))
                        text.append(line.data(), qsizetype(line.size())).append('\n');
                    m_text.insert(o.handle, mirrored(std::move(text)));
                } catch (const FormatError&) {
                    m_unwritable.insert(o.handle);
                }
            }
        }
}

void ModelerData::write(Out& o, uint64_t handle, GroupView own) const
{
    BitWriter& d = o.d;
    const GroupView g = own.sub("AcDbModelerGeometry");
    if (!m_r2013) {
        QByteArray text = m_text.contains(handle) ? m_text.value(handle) : storedText(g);
        text.replace('\n', "\r\n");  // the object's text ends its lines as AutoCAD's does
        d.B(text.isEmpty());  // no modeler data
        if (!text.isEmpty()) {
            d.B(true);  // set in every object AutoCAD writes (what it tells is not known)
            d.BS(1);    // the text form
            for (qsizetype at = 0; at < text.size(); at += kBlock) {
                const qsizetype n = std::min(kBlock, text.size() - at);
                d.BL(int32_t(n));
                d.bytes(reinterpret_cast<const uint8_t*>(text.constData() + at), size_t(n));
            }
            d.BL(0);
        }
    }
    d.B(false);  // no wireframe (a display cache)
    d.B(true);   // a single data stream
    if (m_r2013) {
        d.BL(0);  // materials
        d.B(g.integer(290, 0) != 0);
        writeGuid(d, g.text(2));
        d.BL(0);  // end marker
    }
}

QByteArray ModelerData::section(const Writer& w) const
{
    if (!m_r2013)
        return {};
    DataStorage out = m_storage;
    out.records.clear();
    for (const DataStorageRecord& r : m_storage.records)
        if (w.written(r.handle))
            out.records.push_back(r);
    if (!m_converted.isEmpty()) {
        const int schema = asmSchema(out);
        for (auto it = m_converted.cbegin(); it != m_converted.cend(); ++it)
            if (w.written(it.key()))
                out.records.push_back({schema, it.key(), *it});
    }
    if (out.records.empty())
        return {};
    return encodeDataStorage(out);
}

}  // namespace kit::dwg::detail
