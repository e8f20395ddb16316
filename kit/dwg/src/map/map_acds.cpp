// Solids, regions and bodies (their modeler data) and the data-storage section, written as the
// DXF's AcDbModelerGeometry groups and ACDSDATA section.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "checked_count.h"
#include "kit/dwg/format_error.h"
#include "mapper.h"

namespace kit::dwg::detail {

namespace {

constexpr int kSolid = 38;
// Modeler data lines longer than this continue in groups 3.
constexpr qsizetype kLineChunk = 255;

[[noreturn]] void bad(const std::string& what) { throw FormatError(ErrorCode::BadObject, "modeler geometry: " + what); }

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

// The names the text form gives the flags of a record, in their order (true, false); flags past
// them are interval bounds ("F" finite, its value follows, or "I" infinite) where `intervals`.
struct FlagNames {
    const char* entity;
    bool intervals;
    size_t count;
    std::pair<const char*, const char*> names[3];
};
constexpr FlagNames kFlagNames[] = {
    {"face", false, 3, {{"reversed", "forward"}, {"double", "single"}, {"in", "out"}}},
    {"coedge", false, 1, {{"reversed", "forward"}}},
    {"edge", false, 1, {{"reversed", "forward"}}},
    {"transform", false, 3, {{"rotate", "no_rotate"}, {"reflect", "no_reflect"}, {"shear", "no_shear"}}},
    {"plane-surface", true, 1, {{"reverse_v", "forward_v"}}},
    {"straight-curve", true, 0, {}},
};

// The binary form of the modeler data (SAB, stored from R2004 to R2010) as the text form the
// DXF holds (SAT), line by line and without the save date, as the DXF writer does. The text
// names flags by their meaning in each kind of record: records with flags of kinds not in
// kFlagNames, and values of kinds not known, make it fail (the entity is kept raw then).
class SabToSat {
public:
    explicit SabToSat(BitReader& d) : m_d(d) {}

    bool convert(std::vector<std::string>& lines)
    {
        static constexpr char kSignature[] = "ACIS BinaryFile";
        for (const char c : std::string_view(kSignature))
            if (m_d.RC() != uint8_t(c))
                return false;
        const int32_t version = int32_t(m_d.RL());
        m_d.RL();  // records (0: not counted)
        const int32_t entities = int32_t(m_d.RL());
        const int32_t flags = int32_t(m_d.RL());
        std::string product, modeler, saved;
        if (!text(product) || !text(modeler) || !text(saved))
            return false;
        double units[3];  // millimetres per unit, tolerances
        for (double& u : units) {
            if (m_d.RC() != 6)
                return false;
            u = m_d.RD();
        }
        lines.resize(3);
        std::string record;
        for (;;) {
            const int r = nextRecord(record);
            if (r < 0)
                return false;
            if (r == 0)
                break;
            lines.push_back(record);
        }
        const std::string count = std::to_string(lines.size() - 3);
        lines[0] = std::to_string(version) + ' ' + count + ' ' + std::to_string(entities) + ' '
                   + std::to_string(flags) + std::string(size_t(std::max<int>(1, 12 - int(count.size()))), ' ');
        lines[1] = std::to_string(product.size()) + ' ' + product + ' ' + std::to_string(modeler.size()) + ' '
                   + modeler + " 0  ";
        for (double u : units)
            lines[2] += formatted(u) + ' ';
        return true;
    }

private:
    static std::string formatted(double v)
    {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.19g", v);
        return buf;
    }
    bool text(std::string& out)
    {
        if (m_d.RC() != 7)
            return false;
        out.resize(m_d.RC());
        m_d.bytes(reinterpret_cast<uint8_t*>(out.data()), out.size());
        return true;
    }

    // One record as a line: 1, 0 at the end of the data, -1 for what is not known.
    int nextRecord(std::string& line)
    {
        line.clear();
        std::string name;
        const FlagNames* names = nullptr;
        size_t flag = 0;
        bool named = false;
        for (;;) {
            const uint8_t tag = m_d.RC();
            if (!named && tag != 0x0D && tag != 0x0E)
                return -1;
            switch (tag) {
            case 0x04: line += ' ' + std::to_string(int32_t(m_d.RL())); break;
            case 0x06: line += ' ' + formatted(m_d.RD()); break;
            case 0x07: {
                std::string t(m_d.RC(), '\0');
                m_d.bytes(reinterpret_cast<uint8_t*>(t.data()), t.size());
                line += " @" + std::to_string(t.size()) + ' ' + t;
                break;
            }
            case 0x0A:
            case 0x0B: {
                if (!names)
                    return -1;
                const bool value = tag == 0x0A;
                if (flag < names->count) {
                    const auto& n = names->names[flag++];
                    line += ' ';
                    line += value ? n.first : n.second;
                } else if (names->intervals) {
                    line += value ? " F" : " I";
                } else {
                    return -1;
                }
                break;
            }
            case 0x0C: line += " $" + std::to_string(int32_t(m_d.RL())); break;
            case 0x0D:
            case 0x0E: {
                if (named)
                    return -1;
                std::string part(m_d.RC(), '\0');
                m_d.bytes(reinterpret_cast<uint8_t*>(part.data()), part.size());
                name += (name.empty() ? "" : "-") + part;
                if (name.size() > 1024)
                    return -1;
                if (tag == 0x0D) {
                    if (name == "End-of-ACIS-data")
                        return 0;
                    named = true;
                    line = name;
                    for (const FlagNames& f : kFlagNames)
                        if (name == f.entity)
                            names = &f;
                }
                break;
            }
            case 0x11: line += " #"; return 1;
            case 0x13:
            case 0x14:
                for (int i = 0; i < 3; ++i)
                    line += ' ' + formatted(m_d.RD());
                break;
            default: return -1;
            }
        }
    }

    BitReader& m_d;
};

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

bool modelerGeometry(Mapper& m, Obj& o)
{
    BitReader& d = o.d;
    // From R2013 the modeler data lies in the data-storage section, under the entity's handle.
    const bool inStorage = m.r2013();
    if (inStorage) {
        const DataStorage& ds = m.file().dataStorage();
        if (!ds.damage.isEmpty())
            throw FormatError(ErrorCode::BadSection, "modeler geometry: " + ds.damage.toStdString());
        const auto it = std::lower_bound(ds.records.begin(), ds.records.end(), o.info.handle,
                                         [](const DataStorageRecord& r, uint64_t h) { return r.handle < h; });
        if (it == ds.records.end() || it->handle != o.info.handle)
            return false;  // no modeler data
    }
    int format = 2;
    QByteArray sat;
    std::vector<std::string> satLines;
    if (!inStorage) {
        if (d.B())
            return false;  // no modeler data
        d.B();
        format = d.BS();
        if (format == 1) {
            sat = satText(d);
        } else if (format == 2) {
            // R2004 to R2010: the binary form, which the DXF holds as text.
            if (!SabToSat(d).convert(satLines))
                bad("its binary form holds records the converter does not know; kept as it came");
            for (std::string& line : satLines)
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
    std::string guid;
    bool hasGuid = false;
    if (m.r2013()) {
        hasGuid = d.B();
        guid = revisionGuid(d);
        d.BL();  // end marker
    }
    const uint64_t history = o.type == kSolid && m.r2007() ? o.h() : 0;

    GroupWriter& w = m.w();
    w.str(100, "AcDbModelerGeometry");
    if (inStorage) {
        w.integer(290, hasGuid);
        w.str(2, guid);
    } else {
        w.integer(70, 1);
        writeSatLines(w, sat);
        for (const std::string& line : satLines)
            writeSatLine(w, line);
    }
    if (o.type == kSolid && m.r2007()) {
        w.str(100, "AcDb3dSolid");
        w.handle(350, history);
    }
    return true;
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
