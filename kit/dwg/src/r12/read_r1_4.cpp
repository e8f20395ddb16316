// Drawings of AutoCAD R1.4 ("AC1.40"): a fixed header of drawing variables (with a colour for each
// of the first 127 layers), then the entities one after the other, each a 16-bit kind, a 16-bit
// layer number and the kind's fixed fields, without record sizes. Block definitions lie among the
// entities, framed by BLOCK and ENDBLK; there are no tables: layers are numbers, blocks and shape
// files are named where they are used.
#include <set>
#include <vector>

#include "dxf_groups.h"
#include "read_r12.h"

namespace kit::dwg::detail {

namespace {

constexpr int kHeaderSize = 0x202;
constexpr int kFileSize = 0x24;     // the bytes of the drawing, header included
constexpr int kEntityCount = 0x28;  // 16-bit
constexpr int kLayerColors = 0xca;  // 127 16-bit colours, of layers 0 to 126
constexpr int kColoredLayers = 127;

enum class Var : uint8_t { I16, F64, P2, P3, Unit, Layer };
struct HeaderVar {
    int offset;
    Var type;
    const char* name;
    int code;
};

// Unit: one value for both directions.
constexpr HeaderVar kHeaderVars[] = {
    {0x00c, Var::P3, "$INSBASE", 10},  {0x02a, Var::P3, "$EXTMIN", 10},     {0x042, Var::P3, "$EXTMAX", 10},
    {0x05a, Var::P2, "$LIMMIN", 10},   {0x06a, Var::P2, "$LIMMAX", 10},     {0x07a, Var::P3, "$VIEWCTR", 10},
    {0x092, Var::F64, "$VIEWSIZE", 40}, {0x09a, Var::I16, "$SNAPMODE", 70}, {0x09c, Var::Unit, "$SNAPUNIT", 10},
    {0x0a4, Var::I16, "$GRIDMODE", 70}, {0x0a6, Var::Unit, "$GRIDUNIT", 10}, {0x0ae, Var::I16, "$ORTHOMODE", 70},
    {0x0b2, Var::I16, "$FILLMODE", 70}, {0x0b4, Var::F64, "$TEXTSIZE", 40}, {0x0bc, Var::F64, "$TRACEWID", 40},
    {0x0c4, Var::Layer, "$CLAYER", 8},  {0x1c8, Var::F64, "$DIMASZ", 40},   {0x1d8, Var::I16, "$LUNITS", 70},
    {0x1da, Var::I16, "$LUPREC", 70},  {0x1fa, Var::F64, "$FILLETRAD", 40},
};

// The fields of each kind after its layer number.
enum class F : uint8_t { P2, F64, Angle, I16, Str };
struct Field {
    F type;
    int16_t code;  // 0: read and dropped
};
struct Kind {
    int type;
    const char* name;  // null: read and left out (repeat frames, shape-file loads)
    std::vector<Field> fields;
};

constexpr int kRepeatEnd = 6, kBlock = 12, kEndBlock = 13;

const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> table = {
        {1, "LINE", {{F::P2, 10}, {F::P2, 11}}},
        {2, "POINT", {{F::P2, 10}}},
        {3, "CIRCLE", {{F::P2, 10}, {F::F64, 40}}},
        {4, "SHAPE", {{F::P2, 10}, {F::F64, 40}, {F::Angle, 50}, {F::I16, 2}}},
        {5, nullptr, {}},
        {6, nullptr, {{F::I16, 0}, {F::I16, 0}, {F::F64, 0}, {F::F64, 0}}},
        {7, "TEXT", {{F::P2, 10}, {F::F64, 40}, {F::Angle, 50}, {F::Str, 1}}},
        {8, "ARC", {{F::P2, 10}, {F::F64, 40}, {F::Angle, 50}, {F::Angle, 51}}},
        {9, "TRACE", {{F::P2, 10}, {F::P2, 11}, {F::P2, 12}, {F::P2, 13}}},
        {10, nullptr, {{F::Str, 0}}},
        {11, "SOLID", {{F::P2, 10}, {F::P2, 11}, {F::P2, 12}, {F::P2, 13}}},
        {12, "BLOCK", {{F::Str, 2}, {F::P2, 10}}},
        {13, "ENDBLK", {}},
        {14, "INSERT", {{F::Str, 2}, {F::P2, 10}, {F::F64, 41}, {F::F64, 42}, {F::Angle, 50}}},
    };
    return table;
}

class R1Translator {
public:
    R1Translator(const QByteArray& b, QStringList& findings) : m_b(b), m_findings(findings) {}

    std::string run()
    {
        if (m_b.size() < kHeaderSize)
            throw FormatError(ErrorCode::Truncated, "old DWG: the file ends inside its header");
        readEntities();
        m_out.text(0, "SECTION");
        m_out.text(2, "HEADER");
        m_out.text(9, "$ACADVER");
        m_out.text(1, "AC1009");
        for (const HeaderVar& v : kHeaderVars) {
            m_out.text(9, v.name);
            switch (v.type) {
            case Var::I16: m_out.integer(v.code, at(v.offset).i16()); break;
            case Var::F64: m_out.real(v.code, at(v.offset).f64()); break;
            case Var::Unit: {
                const double d = at(v.offset).f64();
                m_out.real(v.code, d);
                m_out.real(v.code + 10, d);
                break;
            }
            case Var::P2: {
                Reader p = at(v.offset);
                const double x = p.f64(), y = p.f64();
                m_out.real(v.code, x);
                m_out.real(v.code + 10, y);
                break;
            }
            case Var::P3: {
                Reader p = at(v.offset);
                const double x = p.f64(), y = p.f64(), z = p.f64();
                m_out.point(v.code, x, y, z);
                break;
            }
            case Var::Layer: {
                const int layer = at(v.offset).i16();
                m_layers.insert(layer);
                m_out.text(v.code, std::to_string(layer));
                break;
            }
            }
        }
        m_out.text(0, "ENDSEC");
        writeTables();
        m_out.text(0, "SECTION");
        m_out.text(2, "BLOCKS");
        m_out.str() += m_blocks.str();
        m_out.text(0, "ENDSEC");
        m_out.text(0, "SECTION");
        m_out.text(2, "ENTITIES");
        m_out.str() += m_entities.str();
        m_out.text(0, "ENDSEC");
        m_out.text(0, "EOF");
        return std::move(m_out.str());
    }

private:
    Reader at(qint64 offset) const { return Reader(m_b, offset, kHeaderSize); }

    // Layers are numbers; the header gives the colours of the first 127, negative for a layer
    // that is off.
    void writeTables()
    {
        m_out.text(0, "SECTION");
        m_out.text(2, "TABLES");
        m_out.text(0, "TABLE");
        m_out.text(2, "LTYPE");
        m_out.integer(70, 1);
        m_out.text(0, "LTYPE");
        m_out.text(2, "CONTINUOUS");
        m_out.integer(70, 0);
        m_out.text(3, "Solid line");
        m_out.integer(72, 65);
        m_out.integer(73, 0);
        m_out.real(40, 0.0);
        m_out.text(0, "ENDTAB");
        m_layers.insert(0);
        m_out.text(0, "TABLE");
        m_out.text(2, "LAYER");
        m_out.integer(70, qint64(m_layers.size()));
        for (int layer : m_layers) {
            int color = 7;
            if (layer >= 0 && layer < kColoredLayers) {
                const int c = at(kLayerColors + 2 * layer).i16();
                if (c != 0 && c >= -255 && c <= 255)
                    color = c;
            }
            m_out.text(0, "LAYER");
            m_out.text(2, std::to_string(layer));
            m_out.integer(70, 0);
            m_out.integer(62, color);
            m_out.text(6, "CONTINUOUS");
        }
        m_out.text(0, "ENDTAB");
        m_out.text(0, "TABLE");
        m_out.text(2, "STYLE");
        m_out.integer(70, 1);
        m_out.text(0, "STYLE");
        m_out.text(2, "STANDARD");
        m_out.integer(70, 0);
        m_out.real(40, 0.0);
        m_out.real(41, 1.0);
        m_out.real(50, 0.0);
        m_out.integer(71, 0);
        m_out.real(42, 0.2);
        m_out.text(3, "txt");
        m_out.text(4, "");
        m_out.text(0, "ENDTAB");
        m_out.text(0, "ENDSEC");
    }

    // The entities follow the header; their count is in the header, their end at the drawing's
    // byte count. Without record sizes, a kind this reader does not know ends the reading.
    void readEntities()
    {
        const qint64 bytes = qFromLittleEndian<int32_t>(m_b.constData() + kFileSize);
        const qint64 end = bytes >= kHeaderSize && bytes <= m_b.size() ? bytes : m_b.size();
        const int count = qFromLittleEndian<uint16_t>(m_b.constData() + kEntityCount);
        Reader r(m_b, kHeaderSize, end);
        int repeats = 0;
        for (int i = 0; i < count; ++i) {
            const qint64 start = r.pos();
            try {
                const int type = r.i16();
                if (type < 1 || type > int(kinds().size())) {
                    m_findings << QStringLiteral("old DWG: an entity of unknown kind %1 at byte %2; the %3 entities after it are left out")
                                      .arg(type)
                                      .arg(start)
                                      .arg(count - i);
                    break;
                }
                const Kind& kind = kinds()[size_t(type - 1)];
                const int layer = r.i16();
                entity(kind, layer, r);
                if (kind.type == kRepeatEnd)
                    ++repeats;
            } catch (const FormatError&) {
                m_findings << QStringLiteral("old DWG: the drawing ends inside an entity; %1 of %2 entities are read")
                                  .arg(i)
                                  .arg(count);
                break;
            }
        }
        if (m_inBlock)
            endBlock();
        if (repeats)
            m_findings << QStringLiteral("old DWG: %1 repeated groups (REPEAT/ENDREP) are kept as their first copy")
                              .arg(repeats);
    }

    void entity(const Kind& kind, int layer, Reader& r)
    {
        Groups g;
        std::string blockName;
        for (const Field& f : kind.fields) {
            switch (f.type) {
            case F::P2: {
                const double x = r.f64(), y = r.f64();
                g.point(f.code, x, y, 0.0);
                break;
            }
            case F::F64: {
                const double v = r.f64();
                if (f.code)
                    g.real(f.code, v);
                break;
            }
            case F::Angle: g.real(f.code, degrees(r.f64())); break;
            case F::I16: {
                const int v = r.i16();
                if (f.code)
                    g.integer(f.code, v);
                break;
            }
            case F::Str: {
                std::string_view s = r.bytes(r.u16());
                s = s.substr(0, std::min(s.size(), s.find('\0')));
                if (kind.type == kBlock)
                    blockName = s;
                else if (f.code)
                    g.text(f.code, s);
                break;
            }
            }
        }
        if (!kind.name)
            return;
        if (kind.type == kBlock) {
            if (m_inBlock)
                endBlock();
            if (blockName.empty())
                blockName = "*U" + std::to_string(++m_anonymous);
            m_blocks.text(0, "BLOCK");
            m_blocks.text(8, std::to_string(layer));
            m_blocks.text(2, blockName);
            m_blocks.integer(70, blockName[0] == '*' ? 1 : 0);
            m_blocks.str() += g.str();  // the base point
            m_blocks.text(3, blockName);
            m_layers.insert(layer);
            m_inBlock = true;
            return;
        }
        if (kind.type == kEndBlock) {
            if (m_inBlock)
                endBlock();
            return;
        }
        Groups& out = m_inBlock ? m_blocks : m_entities;
        out.text(0, kind.name);
        out.text(8, std::to_string(layer));
        out.str() += g.str();
        m_layers.insert(layer);
    }

    void endBlock()
    {
        m_blocks.text(0, "ENDBLK");
        m_blocks.text(8, "0");
        m_inBlock = false;
    }

    const QByteArray& m_b;
    QStringList& m_findings;
    Groups m_out, m_blocks, m_entities;
    std::set<int> m_layers;
    bool m_inBlock = false;
    int m_anonymous = 0;
};

}  // namespace

std::string translateR1_4(const QByteArray& bytes, QStringList& findings)
{
    return R1Translator(bytes, findings).run();
}

}  // namespace kit::dwg::detail
