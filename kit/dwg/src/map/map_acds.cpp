// The modeler data of solids, regions, bodies and surfaces and the data-storage section, written
// as the DXF's AcDbModelerGeometry groups and ACDSDATA section.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "../kinds/modeler.h"
#include "checked_count.h"
#include "kit/dwg/format_error.h"
#include "modeler_part.h"
#include "sab_to_sat.h"

namespace kit::dwg::detail {

namespace {

// Modeler data lines longer than this continue in groups 3.
constexpr qsizetype kLineChunk = 255;

[[noreturn]] void bad(const std::string& what) { throw FormatError(ErrorCode::BadObject, "modeler geometry: " + what); }

// An entity without modeler data is kept as it came, with a finding saying why.
[[noreturn]] void noData() { bad("the entity holds no modeler data; kept as it came"); }

// One wire of the wireframe or silhouette data (a cache the DXF does not hold).
void skipWire(BitReader& d)
{
    d.RC();  // type
    d.BL();  // selection marker
    d.BS();  // colour
    d.BL();  // modeler index
    const int32_t points = checkedCount(d.BL(), d, 6);
    for (int32_t i = 0; i < points; ++i)
        d.BD3();
    if (d.B()) {  // transform
        for (int i = 0; i < 5; ++i)
            d.BD3();  // x, y, z axes, translation, scale
        d.B();        // rotation
        d.B();        // reflection
        d.B();        // shear
    }
}

void skipWires(BitReader& d)
{
    const int32_t wires = checkedCount(d.BL(), d, 17);
    for (int32_t i = 0; i < wires; ++i)
        skipWire(d);
}

// The SAT text before R2013: blocks of (size, bytes) up to a zero size. The text keeps the
// format's character substitution, which the DXF keeps too.
QByteArray satText(BitReader& d)
{
    QByteArray data;
    for (;;) {
        const int32_t size = d.BL();
        if (size == 0)
            return data;
        if (size < 0 || uint64_t(size) * 8 > d.remaining())
            bad("data block runs past the object");
        const qsizetype at = data.size();
        data.resize(at + size);
        d.bytes(reinterpret_cast<uint8_t*>(data.data() + at), size_t(size));
    }
}

// A line of the text as group 1, longer lines continued in groups 3.
void writeSatLine(GroupWriter& w, std::string_view line)
{
    for (size_t at = 0, code = 1; at < line.size(); at += kLineChunk, code = 3)
        w.str(int(code), line.substr(at, std::min(size_t(kLineChunk), line.size() - at)));
}

// The text as groups 1, one per line.
void writeSatLines(GroupWriter& w, const QByteArray& data)
{
    qsizetype from = 0;
    while (from < data.size()) {
        qsizetype end = data.indexOf('\n', from);
        if (end < 0)
            end = data.size();
        qsizetype last = end;
        while (last > from && data[last - 1] == '\r')
            --last;
        writeSatLine(w, std::string_view(data.constData() + from, size_t(last - from)));
        from = end + 1;
    }
}

// The text encoded as stored: characters above the space are mirrored (159 - c).
void encode(std::string& line)
{
    for (char& c : line)
        if (uint8_t(c) > 32)
            c = char(uint8_t(159 - uint8_t(c)));
}

// The entity's revision GUID as the DXF writes it: "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}".
std::string revisionGuid(BitReader& d)
{
    const uint32_t major = uint32_t(d.BL());
    const uint16_t minor1 = uint16_t(d.BS());
    const uint16_t minor2 = uint16_t(d.BS());
    uint8_t b[8];
    for (uint8_t& c : b)
        c = d.RC();
    char text[40];
    std::snprintf(text, sizeof text, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", major, minor1, minor2,
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]);
    return text;
}

}  // namespace

void readModelerPart(Mapper& m, Obj& o, kinds::ModelerPart& part)
{
    BitReader& d = o.d;
    // From R2013 the modeler data lies in the data-storage section, under the entity's handle.
    const bool inStorage = part.inStorage = m.r2013();
    if (inStorage) {
        const DataStorage& ds = m.file().dataStorage();
        if (!ds.damage.isEmpty())
            throw FormatError(ErrorCode::BadSection, "modeler geometry: " + ds.damage.toStdString());
        const auto it = std::lower_bound(ds.records.begin(), ds.records.end(), o.info.handle,
                                         [](const DataStorageRecord& r, uint64_t h) { return r.handle < h; });
        if (it == ds.records.end() || it->handle != o.info.handle)
            noData();
    }
    int format = 2;
    if (!inStorage) {
        if (d.B())
            noData();
        d.B();
        format = d.BS();
        if (format == 1) {
            part.text = satText(d);
        } else if (format == 2) {
            // R2004 to R2010: the binary form, which the DXF holds as text.
            part.lines = sabToSat(d);
            for (std::string& line : part.lines)
                encode(line);
        } else {
            bad("data of the unknown form " + std::to_string(format) + "; kept as it came");
        }
    }
    // The wireframe and silhouettes: a display cache the DXF does not hold.
    if (d.B()) {
        if (d.B())
            d.BD3();  // point
        d.BL();       // isolines
        if (d.B()) {
            skipWires(d);
            const int32_t silhouettes = checkedCount(d.BL(), d, 40);
            for (int32_t i = 0; i < silhouettes; ++i) {
                d.BL();   // viewport
                d.BD3();  // target
                d.BD3();  // direction
                d.BD3();  // up
                d.B();    // perspective
                if (d.B())
                    skipWires(d);
            }
        }
    }
    if (!d.B())
        bad("a second data stream follows, which the reader does not know; kept as it came");
    if (format == 2 && m.r2007()) {
        const int32_t materials = checkedCount(d.BL(), d, 4);
        for (int32_t i = 0; i < materials; ++i) {
            d.BL();  // index
            d.BL();  // absolute reference
            o.h();   // material
        }
    }
    if (m.r2013()) {
        part.hasGuid = d.B();
        part.guid = revisionGuid(d);
        d.BL();  // end marker
    }
}

void modelerGroups(GroupWriter& w, const kinds::ModelerPart& part)
{
    if (part.inStorage) {
        w.integer(290, part.hasGuid);
        w.str(2, part.guid);
    } else {
        w.integer(70, 1);
        writeSatLines(w, part.text);
        for (const std::string& line : part.lines)
            writeSatLine(w, line);
    }
}

namespace {

// The DXF numbers the schemas of records first and the schemas of attributes after them, each in
// stored order.
std::vector<int> dxfSchemaNumbers(const DataStorage& ds)
{
    std::vector<bool> isAttribute(ds.schemas.size(), false);
    for (int a : ds.attributes)
        isAttribute[size_t(a)] = true;
    std::vector<int> number(ds.schemas.size());
    int next = 0;
    for (bool attributes : {false, true})
        for (size_t i = 0; i < ds.schemas.size(); ++i)
            if (isAttribute[i] == attributes)
                number[i] = next++;
    return number;
}

// One attribute: the schema defining it, its property and its value (attributes are set flags;
// the file layer admits only flag attributes of type 1 or 7).
void writeAttribute(GroupWriter& w, const DataStorage& ds, const std::vector<int>& number, int attribute)
{
    const size_t schema = size_t(ds.attributes[size_t(attribute)]);
    const DataStorageProperty& p = ds.schemas[schema].properties.front();
    w.integer(90, number[schema]);
    w.str(2, p.name);
    w.integer(280, p.type);
    w.integer(p.type == 1 ? 291 : 282, 1);
}

void writeSchema(GroupWriter& w, const DataStorage& ds, const std::vector<int>& number, size_t index)
{
    const DataStorageSchema& s = ds.schemas[index];
    w.str(0, "ACDSSCHEMA");
    w.integer(90, number[index]);
    w.str(1, s.name);
    for (const DataStorageProperty& p : s.properties) {
        w.str(2, p.name);
        w.integer(280, p.type);
        w.integer(91, p.typeSize);
        if (p.hasExtra)
            w.integer(284, p.extra);
    }
    for (int a : s.attributes) {
        w.str(101, "ACDSRECORD");
        w.integer(95, number[index]);
        writeAttribute(w, ds, number, a);
    }
    for (const DataStorageProperty& p : s.properties)
        for (int a : p.attributes) {
            w.str(101, "ACDSRECORD");
            w.str(1, p.name);
            writeAttribute(w, ds, number, a);
        }
}

// A record: the object's handle (the schema's handle property) and its data (the binary one).
void writeRecord(GroupWriter& w, const DataStorage& ds, const std::vector<int>& number, const DataStorageRecord& r)
{
    const DataStorageSchema& s = ds.schemas[size_t(r.schema)];
    w.str(0, "ACDSRECORD");
    w.integer(90, number[size_t(r.schema)]);
    for (const DataStorageProperty& p : s.properties) {
        w.str(2, p.name);
        w.integer(280, p.type);
        if (p.type == 10) {
            w.handle(320, r.handle);
        } else {
            w.integer(94, r.data.size());
            w.binary(310, reinterpret_cast<const uint8_t*>(r.data.constData()), size_t(r.data.size()));
        }
    }
}

}  // namespace

void writeDataStorage(Mapper& m)
{
    const DataStorage& ds = m.file().dataStorage();
    if (ds.isEmpty() || !ds.damage.isEmpty())
        return;
    GroupWriter& w = m.w();
    const std::vector<int> number = dxfSchemaNumbers(ds);
    w.str(0, "SECTION");
    w.str(2, "ACDSDATA");
    w.integer(70, ds.version);
    w.integer(71, ds.flags);
    std::vector<size_t> order(ds.schemas.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[size_t(number[i])] = i;
    for (size_t i : order)
        writeSchema(w, ds, number, i);
    for (const DataStorageRecord& r : ds.records)
        writeRecord(w, ds, number, r);
    w.str(0, "ENDSEC");
}

}  // namespace kit::dwg::detail
