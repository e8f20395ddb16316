#include "write_r12.h"

#include <QHash>
#include <QtEndian>
#include <optional>
#include <cmath>
#include <cstring>
#include <numbers>

#include "../le_bytes.h"
#include "kit/dwg/crc.h"
#include "kit/error.h"
#include "r12_layout.h"
#include "record_kinds.h"

namespace kit::dwg::detail {

namespace {

void f64(QByteArray& b, double v)
{
    uint64_t u;
    std::memcpy(&u, &v, 8);
    le64(b, u);
}

// A fixed field of `size` bytes holding a zero-terminated name, cut to fit; false when it was cut.
bool fixedName(QByteArray& b, const QByteArray& n, int size)
{
    const qsizetype kept = std::min<qsizetype>(n.size(), size - 1);
    b.append(n.constData(), kept);
    b.append(QByteArray(size - kept, '\0'));
    return kept == n.size();
}

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

QByteArray upper(const QByteArray& s)
{
    return s.toUpper();
}

void append(QByteArray& b, const Sentinel& s)
{
    b.append(reinterpret_cast<const char*>(s.data()), qsizetype(s.size()));
}

uint16_t crc(const QByteArray& b, qsizetype from, qsizetype to)
{
    return crc8(kR11CrcSeed, reinterpret_cast<const uint8_t*>(b.constData() + from), size_t(to - from));
}

// A handle as its byte count and bytes, most significant first, without leading zero bytes
// (one at least).
void appendHandle(QByteArray& out, uint64_t h)
{
    int n = 1;
    while (n < 8 && (h >> (8 * n)) != 0)
        ++n;
    out.push_back(char(n));
    for (int k = n - 1; k >= 0; --k)
        out.push_back(char(uint8_t(h >> (8 * k))));
}

// A table of named records: their names in file order and an index by upper-case name.
struct Names {
    std::vector<QByteArray> names;
    QHash<QByteArray, int> index;
    int add(const QByteArray& name)
    {
        const int i = int(names.size());
        names.push_back(name);
        index.insert(upper(name), i);
        return i;
    }
    int find(const QByteArray& name) const { return index.value(upper(name), -1); }
};

class R12Writer {
public:
    R12Writer(const DxfInput& in, WriteStats& stats) : m_in(in), m_stats(stats) {}

    QByteArray write()
    {
        collectTables();
        collectBlocks();
        // Entities first: they may name layers and applications the tables lack, which are
        // added to them.
        QByteArray entities;
        for (const DxfObject& o : m_in.entities)
            entity(entities, o);
        QByteArray blockEntities;
        writeBlockEntities(blockEntities);
        return assemble(entities, blockEntities);
    }

private:
    struct Record {
        GroupView g;
        QByteArray name;
    };
    struct Block {
        QByteArray name;
        int flags = 0;
        int begin = 0, end = 0;  // its entities, indexes into the blocks section's objects
        const DxfObject* header = nullptr;
        uint32_t address = 0;
    };

    // ----------------------------------------------------------------------------------------
    // Tables

    void collectTables()
    {
        QByteArray table;
        for (const DxfObject& o : m_in.tables) {
            const GroupView g(m_in, o);
            if (o.name == "TABLE") {
                table = g.text(2).toUpper();
                continue;
            }
            if (o.name == "ENDTAB")
                continue;
            const QByteArray name = g.text(2);
            // Table records of R12 carry no extended data.
            if (g.body().end() < g.end())
                ++m_stats.droppedByKind[QStringLiteral("%1 extended data").arg(QLatin1StringView(table))];
            if (table == "LAYER") {
                m_layers.add(name);
                m_layerRecords.push_back(g);
            } else if (table == "LTYPE") {
                const QByteArray u = upper(name);
                if (u == "BYLAYER" || u == "BYBLOCK")
                    continue;  // no records in R12
                m_ltypes.add(name);
                m_ltypeRecords.push_back(g);
            } else if (table == "STYLE") {
                m_styles.add(name);
                m_styleRecords.push_back(g);
            } else if (table == "VIEW") {
                m_views.push_back({g, name});
            } else if (table == "UCS") {
                m_ucs.push_back({g, name});
            } else if (table == "VPORT") {
                m_vports.push_back({g, name});
            } else if (table == "APPID") {
                m_appIds.add(name);
            } else if (table == "DIMSTYLE") {
                // Only the name: the record's values are not written.
                m_dimStyles.add(name);
                ++m_stats.droppedByKind[QStringLiteral("DIMSTYLE values")];
            }
        }
        // Layer 0 is always there (an R12 DXF may leave its tables out).
        layerIndex("0");
    }

    // The layer of an entity: most entities name the layer of the one before.
    int layerOf(const GroupView& g)
    {
        const std::string_view raw = g.raw(8);
        if (m_lastLayer >= 0 && raw == m_lastLayerName)
            return m_lastLayer;
        m_lastLayer = layerIndex(g.text(8));
        m_lastLayerName = raw;
        return m_lastLayer;
    }

    int layerIndex(const QByteArray& name)
    {
        const int i = m_layers.find(name.isEmpty() ? QByteArrayLiteral("0") : name);
        if (i >= 0)
            return i;
        // R12 drawings may name layers their table lacks: the layer gets a record of its own.
        m_layerRecords.push_back(std::nullopt);
        return m_layers.add(name.isEmpty() ? QByteArrayLiteral("0") : name);
    }
    // Linetype indexes: 256 ByLayer, 255 ByBlock.
    int ltypeIndex(const QByteArray& name) const
    {
        const QByteArray u = upper(name);
        if (u == "BYLAYER" || u.isEmpty())
            return 256;
        if (u == "BYBLOCK")
            return 255;
        const int i = m_ltypes.find(name);
        return i >= 0 ? i : 256;
    }
    int appIdIndex(const QByteArray& name)
    {
        const int i = m_appIds.find(name);
        return i >= 0 ? i : m_appIds.add(name);
    }

    // ----------------------------------------------------------------------------------------
    // Blocks: each BLOCK object of the blocks section with the entities up to its ENDBLK. The
    // model and paper space records are no blocks in R12: their entities are the drawing's.

    static bool isLayoutBlock(const QByteArray& name)
    {
        const QByteArray u = upper(name);
        return u == "*MODEL_SPACE" || u == "*PAPER_SPACE" || u == "$MODEL_SPACE" || u == "$PAPER_SPACE";
    }

    void collectBlocks()
    {
        const auto& objects = m_in.blocks;
        for (int i = 0; i < int(objects.size()); ++i) {
            if (objects[size_t(i)].name != "BLOCK")
                continue;
            const GroupView g(m_in, objects[size_t(i)]);
            Block b;
            b.name = g.text(2);
            b.flags = int(g.integer(70));
            b.header = &objects[size_t(i)];
            b.begin = i + 1;
            int k = i + 1;
            while (k < int(objects.size()) && objects[size_t(k)].name != "ENDBLK" && objects[size_t(k)].name != "BLOCK")
                ++k;
            b.end = k;
            i = k;
            // The paper space of a further layout (its BLOCK in paper space): R12 has one paper
            // space, whose entities are the drawing's.
            if (isLayoutBlock(b.name) || g.integer(67) == 1) {
                for (int e = b.begin; e < b.end; ++e)
                    drop(objects[size_t(e)].name);
                continue;
            }
            m_blockIndex.insert(upper(b.name), int(m_blocks.size()));
            m_blocks.push_back(b);
        }
    }

    void writeBlockEntities(QByteArray& out)
    {
        for (Block& b : m_blocks) {
            b.address = uint32_t(out.size());
            // The block's header record (its base point, name and an external reference's
            // path), its entities, the end record.
            entity(out, *b.header, true);
            for (int e = b.begin; e < b.end; ++e)
                entity(out, m_in.blocks[size_t(e)]);
            RecordOut end(out, 13, layerIndex("0"));
            end.head();
            end.finish();
        }
    }

    // ----------------------------------------------------------------------------------------
    // Entity records

    // One record under construction: kind, mode, size, layer, option bytes, then what the mode
    // announces, the fields and the CRC.
    class RecordOut {
    public:
        RecordOut(QByteArray& out, int type, int layer) : m_out(out), m_type(type), m_layer(layer) {}
        void mode(uint8_t bits) { m_mode |= bits; }
        void options(uint16_t bits) { m_options |= bits; }
        void elevation(double z)
        {
            m_elevation = z;
            if (z != 0.0)
                m_mode |= kHasElevation;
        }
        double elevationValue() const { return m_elevation; }
        uint8_t modeValue() const { return m_mode; }
        // The fixed start of the record (its size filled in by finish).
        void head()
        {
            m_start = m_out.size();
            m_out.push_back(char(m_type));
            m_out.push_back(char(m_mode));
            le16(m_out, 0);
            le16(m_out, uint16_t(m_layer));
            m_out.push_back(char(m_options >> 8));
            m_out.push_back(char(m_options & 0xff));
        }
        // False for a record beyond the 16-bit size of R12 records: it is taken out again.
        bool finish()
        {
            const qsizetype size = m_out.size() - m_start + 2;
            if (size > 0x7fff) {
                m_out.truncate(m_start);
                return false;
            }
            m_out[m_start + 2] = char(uint8_t(size));
            m_out[m_start + 3] = char(uint8_t(size >> 8));
            le16(m_out, crc(m_out, m_start, m_out.size()));
            return true;
        }
        qsizetype start() const { return m_start; }

    private:
        QByteArray& m_out;
        int m_type;
        int m_layer;
        uint8_t m_mode = 0;
        uint16_t m_options = 0;
        double m_elevation = 0;
        qsizetype m_start = 0;
    };

    static void string(QByteArray& out, const QByteArray& s)
    {
        const QByteArray kept = s.left(0x7ffe);
        le16(out, uint16_t(kept.size() + 1));
        out.append(kept);
        out.push_back('\0');
    }

    void drop(std::string_view kind)
    {
        if (kind == "ENDBLK" || kind == "BLOCK")
            return;
        ++m_stats.droppedByKind[QString::fromLatin1(kind.data(), qsizetype(kind.size()))];
        ++m_stats.entitiesDropped;
    }

    // Whether the reader reads a field, given the option bits.
    static bool fieldPresent(const Field& f, uint16_t opts)
    {
        const bool set = (opts & f.option) != 0;
        switch (f.when) {
        case When::Always: return true;
        case When::Set: return set;
        case When::Clear: return !set;
        }
        return false;
    }

    // `header`: the BLOCK record that starts a block's entities.
    void entity(QByteArray& out, const DxfObject& o, bool header = false)
    {
        const Kind* kind = kindNamed(o.name);
        const GroupView all(m_in, o);
        const GroupView g = all.body();
        if (!kind || (kind->type == 12) != header || kind->type == 13) {
            drop(o.name);
            return;
        }
        // Groups the record has no field for (those of later releases the R12 DXF keeps: a
        // linetype scale, invisibility, a dimension's text settings) are counted.
        const bool pointLost = kind->type == 19 && (g.dbl(10) != 0.0 || g.dbl(20) != 0.0);
        for (int k = g.begin(); k < g.end() && !header; ++k) {
            if (pointLost || !holdsGroup(*kind, g.at(k).code)) {
                ++m_stats.droppedByKind[QStringLiteral("%1 fields").arg(QLatin1StringView(o.name.data(), qsizetype(o.name.size())))];
                break;
            }
        }
        RecordOut r(out, kind->type, layerOf(g));
        const int color = g.has(62) ? int(g.integer(62)) : 256;
        if (color >= 0 && color <= 255)
            r.mode(kHasColor);
        if (g.has(6))
            r.mode(kHasLtype);
        if (g.has(39))
            r.mode(kHasThickness);
        if (o.handle)
            r.mode(kHasHandle);
        if (kind->type == 14 && g.integer(66) != 0)
            r.mode(kHasAttributes);
        // The elevation gives the z of the 2D points: that of the first one (of the polyline's
        // own point).
        if (kind->prefix != Prefix::NoElevation) {
            int code = kind->type == 19 ? 10 : 0;
            for (const Field& f : kind->fields)
                if (!code && f.type == F::P2 && f.code)
                    code = f.code;
            if (code)
                r.elevation(g.dbl(code + 20));
        }
        const QByteArray eed = extendedData(all, o.name);
        // The extra flags byte announces the extended data and the entity flags word, whose bit 0
        // puts the entity in paper space (viewports are there in any case).
        const bool paperSpace = !header && (g.integer(67) == 1 || kind->type == 24);
        const uint8_t extraFlags = uint8_t((eed.isEmpty() ? 0 : kExtraHasEed) | (paperSpace ? kExtraHasEntityFlags : 0));
        if (extraFlags)
            r.mode(kHasExtra);
        uint16_t opts = 0;
        // The face records of a polyface mesh have no coordinates.
        const int64_t vertexFlags = kind->type == 20 ? g.integer(70) : 0;
        const bool faceRecord = (vertexFlags & 128) && !(vertexFlags & 64);
        for (const Field& f : kind->fields) {
            if (f.when == When::Set && f.code && g.has(f.code))
                opts |= f.option;
            if (f.when == When::Clear && faceRecord && g.dbl(f.code) == 0.0 && g.dbl(f.code + 10) == 0.0)
                opts |= f.option;
        }
        r.options(opts);
        r.head();

        const uint8_t mode = r.modeValue();
        auto extra = [&] {
            if (mode & kHasExtra)
                out.push_back(char(extraFlags));
        };
        auto eedBlock = [&] {
            if (extraFlags & kExtraHasEed) {
                le16(out, uint16_t(eed.size()));
                out.append(eed);
            }
        };
        auto colorAndLtype = [&] {
            if (mode & kHasColor)
                out.push_back(char(color));
            if (mode & kHasLtype)
                le16(out, uint16_t(ltypeIndex(g.text(6))));
        };
        auto thickness = [&] {
            if (mode & kHasThickness)
                f64(out, g.dbl(39));
        };
        auto elevation = [&] {
            if (mode & kHasElevation)
                f64(out, r.elevationValue());
        };
        switch (kind->prefix) {
        case Prefix::Standard:
        case Prefix::NoElevation:
            extra();
            eedBlock();
            colorAndLtype();
            if (kind->prefix == Prefix::Standard)
                elevation();
            thickness();
            break;
        case Prefix::Late:
            colorAndLtype();
            thickness();
            elevation();
            extra();
            eedBlock();
            break;
        }
        if (mode & kHasHandle)
            appendHandle(out, o.handle);
        if (extraFlags & kExtraHasEntityFlags)
            le16(out, kEntityFlagPaperSpace);
        for (const Field& f : kind->fields) {
            if (!fieldPresent(f, opts))
                continue;
            field(out, f, g, mode);
        }
        if (!r.finish())
            drop(o.name);
    }

    void field(QByteArray& out, const Field& f, const GroupView& g, uint8_t mode)
    {
        const int c = f.code;
        switch (f.type) {
        case F::F64: f64(out, c ? g.dbl(c) : 0.0); break;
        case F::Angle: f64(out, radians(g.dbl(c))); break;
        case F::P2:
            f64(out, g.dbl(c));
            f64(out, g.dbl(c + 10));
            break;
        case F::P3: {
            const Point3 def = c == 210 ? Point3{0, 0, 1} : Point3{};
            const Point3 p = g.point(c, def);
            f64(out, p.x);
            f64(out, p.y);
            f64(out, p.z);
            break;
        }
        case F::P3Z:
        case F::P2Z:
            f64(out, g.dbl(c));
            f64(out, g.dbl(c + 10));
            if (f.type == F::P3Z ? !(mode & kHasElevation) : true)
                f64(out, g.dbl(c + 20));
            break;
        case F::U8: out.push_back(char(uint8_t(c ? g.integer(c) : 0))); break;
        case F::I16:
        case F::U16: le16(out, uint16_t(g.integer(c))); break;
        case F::I32: le32(out, uint32_t(c ? g.integer(c) : 0)); break;
        case F::Str: string(out, g.text(c)); break;
        case F::Block: le16(out, uint16_t(m_blockIndex.value(upper(g.text(c)), -1))); break;
        case F::Style: out.push_back(char(uint8_t(std::max(0, m_styles.find(g.text(c)))))); break;
        case F::DimStyle: le16(out, uint16_t(std::max(0, m_dimStyles.find(g.text(c))))); break;
        case F::Shape: {
            // The record keeps the shape's number in its shape file; a name is lost.
            bool number = false;
            const int n = g.text(c).toInt(&number);
            if (!number)
                ++m_stats.droppedByKind[QStringLiteral("SHAPE names")];
            out.push_back(char(uint8_t(number ? n : 0)));
            break;
        }
        }
    }

    // The entity's extended data (its groups from the first 1001 on) as R11 items; empty without
    // any. Items R11 has no code for are left out and counted.
    QByteArray extendedData(const GroupView& all, std::string_view kind)
    {
        QByteArray out;
        int k = all.begin();
        while (k < all.end() && all.at(k).code != 1001)
            ++k;
        bool lost = false;
        for (; k < all.end(); ++k) {
            const Group& x = all.at(k);
            const EedValue v = eedKind(x.code);
            if (v == EedValue::None) {
                lost = true;
                continue;
            }
            out.push_back(char(uint8_t(x.code - 1000)));
            switch (v) {
            case EedValue::Text: {
                const QByteArray t = unescapedText(x.text()).left(255);
                out.push_back(char(uint8_t(t.size())));
                out.append(t);
                break;
            }
            case EedValue::Binary: {
                const std::string_view b = x.text().substr(0, 255);
                out.push_back(char(uint8_t(b.size())));
                out.append(b.data(), qsizetype(b.size()));
                break;
            }
            case EedValue::AppId: le16(out, uint16_t(appIdIndex(unescapedText(x.text())))); break;
            case EedValue::Brace: out.push_back(char(x.text() == "}" ? 1 : 0)); break;
            case EedValue::Layer: le16(out, uint16_t(layerIndex(unescapedText(x.text())))); break;
            case EedValue::Handle:
                for (int b = 7; b >= 0; --b)
                    out.push_back(char(uint8_t(x.h() >> (8 * b))));
                break;
            case EedValue::Point: {
                const double px = x.d();
                const double py = k + 1 < all.end() && all.at(k + 1).type == ValueType::Double ? all.at(k + 1).d() : 0.0;
                const double pz = k + 2 < all.end() && all.at(k + 2).code == x.code + 20 ? all.at(k + 2).d() : 0.0;
                k += (k + 2 < all.end() && all.at(k + 2).code == x.code + 20) ? 2 : 1;
                f64(out, px);
                f64(out, py);
                f64(out, pz);
                break;
            }
            case EedValue::Real: f64(out, x.type == ValueType::Double ? x.d() : double(x.i())); break;
            case EedValue::I16: le16(out, uint16_t(x.i())); break;
            case EedValue::I32: le32(out, uint32_t(x.i())); break;
            case EedValue::None: break;
            }
        }
        if (out.size() > 0xffff) {
            out.clear();
            lost = true;
        }
        if (lost)
            ++m_stats.droppedByKind[QStringLiteral("%1 extended data").arg(QLatin1StringView(kind.data(), qsizetype(kind.size())))];
        return out;
    }

    // ----------------------------------------------------------------------------------------
    // The file

    QByteArray assemble(const QByteArray& entities, const QByteArray& blockEntities)
    {
        QByteArray file(kR11HeaderVariablesEnd, '\0');
        std::memcpy(file.data(), "AC1009", 6);
        file[0x0c] = 3;
        qToLittleEndian<int16_t>(3, file.data() + 0x0d);  // entity sections
        qToLittleEndian<int16_t>(kR11SectionCount, file.data() + 0x0f);
        qToLittleEndian<int16_t>(kR11HeaderVariableCount, file.data() + 0x11);
        headerVariables(file);
        le16(file, crc(file, 0, file.size()));

        auto section = [&](const SentinelPair& s, const QByteArray& data) {
            append(file, s.begin);
            const auto at = uint32_t(file.size());
            file.append(data);
            append(file, s.end);
            return at;
        };
        const uint32_t ents = section(kEntitiesSentinels, entities);
        put32(file, kEntitiesStart, ents);
        put32(file, kEntitiesEnd, ents + uint32_t(entities.size()));

        std::array<uint32_t, kTableCount> tableAt{};
        std::array<int, kTableCount> counts{};
        for (int t = 0; t < kTableCount; ++t) {
            QByteArray items;
            counts[size_t(t)] = tableItems(Table(t), items);
            if (counts[size_t(t)] > 0x7fff)
                throw Error(ErrorCode::NotImplemented, QStringLiteral("DWG writer: a table has more records than an R12 file holds"));
            tableAt[size_t(t)] = section(kTableSentinels[t], items);
            const int at = kTableLocator[t];
            qToLittleEndian<uint16_t>(uint16_t(kR11RecordSize[t]), file.data() + at);
            qToLittleEndian<uint16_t>(uint16_t(counts[size_t(t)]), file.data() + at + 2);
            qToLittleEndian<uint16_t>(0, file.data() + at + 4);
            put32(file, at + 6, tableAt[size_t(t)]);
        }
        // The locators sit inside the header, whose CRC covers them.
        qToLittleEndian<uint16_t>(crc(file, 0, kR11HeaderVariablesEnd), file.data() + kR11HeaderVariablesEnd);

        // The block entities' size keeps its top byte for flags.
        if (blockEntities.size() > 0xffffff)
            throw Error(ErrorCode::NotImplemented, QStringLiteral("DWG writer: the blocks are too large for an R12 file"));
        const uint32_t blocks = section(kBlockEntitiesSentinels, blockEntities);
        put32(file, kBlockEntitiesStart, blocks);
        put32(file, kBlockEntitiesSize, uint32_t(blockEntities.size()) | 0x40000000u);
        const uint32_t extras = section(kExtraEntitiesSentinels, QByteArray());
        put32(file, kExtraEntitiesStart, extras);
        put32(file, kExtraEntitiesSize, 0);
        qToLittleEndian<uint16_t>(crc(file, 0, kR11HeaderVariablesEnd), file.data() + kR11HeaderVariablesEnd);

        // The auxiliary header repeats the section positions, the handle seed and the table
        // locators.
        const auto auxAt = uint32_t(file.size());
        append(file, kAuxHeaderSentinels.begin);
        const qsizetype auxBody = file.size();
        le16(file, 5);
        le16(file, 0);
        le32(file, ents);
        le32(file, ents + uint32_t(entities.size()));
        le32(file, blocks);
        le32(file, extras);
        le16(file, 1);
        file.append(file.constData() + 0x4ee, 8);
        le16(file, kTableCount);
        for (int t = 0; t < kTableCount; ++t) {
            le16(file, uint16_t(t + 1));
            le16(file, uint16_t(kR11RecordSize[t]));
            le16(file, uint16_t(counts[size_t(t)]));
            le32(file, tableAt[size_t(t)]);
        }
        le32(file, auxAt);
        qToLittleEndian<uint16_t>(uint16_t(file.size() - auxBody + 2), file.data() + auxBody + 2);
        le16(file, crc(file, auxBody, file.size()));
        append(file, kAuxHeaderSentinels.end);
        return file;
    }

    void headerVariables(QByteArray& h)
    {
        const auto& header = m_in.header();
        for (const HeaderVar& v : kHeaderVars) {
            const int i = header.value(QByteArray(v.name), -1);
            char* at = h.data() + v.offset;
            auto dbl = [&](int k) {
                if (i < 0 || i + k >= int(m_in.groups().size()))
                    return 0.0;
                const Group& x = m_in.at(i + k);
                if (x.code == 9 || x.code == 0)
                    return 0.0;
                return x.type == ValueType::Double ? x.d() : double(x.i());
            };
            auto put = [&](int k, double d) { qToLittleEndian<double>(d, at + 8 * k); };
            switch (v.type) {
            case Var::I16:
                qToLittleEndian<int16_t>(int16_t(qstrcmp(v.name, "$HANDLING") == 0 ? 1 : dbl(0)), at);
                break;
            case Var::F64: put(0, dbl(0)); break;
            case Var::Angle: put(0, radians(dbl(0))); break;
            case Var::P2: put(0, dbl(0)), put(1, dbl(1)); break;
            case Var::P3: put(0, dbl(0)), put(1, dbl(1)), put(2, dbl(2)); break;
            case Var::LayerIndex:
                qToLittleEndian<int16_t>(int16_t(i < 0 ? 0 : std::max(0, m_layers.find(unescapedText(m_in.at(i).text())))), at);
                break;
            case Var::StyleIndex:
                qToLittleEndian<int16_t>(int16_t(i < 0 ? 0 : std::max(0, m_styles.find(unescapedText(m_in.at(i).text())))), at);
                break;
            case Var::Date: {
                const double d = dbl(0);
                const double days = std::floor(d);
                qToLittleEndian<uint32_t>(uint32_t(days), at);
                qToLittleEndian<uint32_t>(uint32_t(std::llround((d - days) * 86400000.0)), at + 4);
                break;
            }
            case Var::Handle: {
                uint64_t seed = i < 0 ? 0 : m_in.at(i).h();
                for (const DxfObject& o : m_in.entities)
                    seed = std::max(seed, o.handle + 1);
                for (const DxfObject& o : m_in.blocks)
                    seed = std::max(seed, o.handle + 1);
                qToBigEndian<quint64>(seed, at);
                break;
            }
            }
        }
    }

    // The records of a table; returns their count.
    int tableItems(Table t, QByteArray& out)
    {
        const qsizetype begin = out.size();
        int count = 0;
        // Texts longer than their fields are cut and counted.
        auto text = [&](const QByteArray& value, int size) {
            if (!fixedName(out, value, size))
                ++m_stats.droppedByKind[QStringLiteral("table texts cut to their R12 field")];
        };
        auto start = [&](int flags, const QByteArray& name) {
            out.push_back(char(uint8_t(flags)));
            text(name, kNameSize);
            ++count;
        };
        auto end = [&] {
            const qsizetype recordStart = begin + qsizetype(count - 1) * kR11RecordSize[int(t)];
            const qsizetype want = recordStart + kR11RecordSize[int(t)] - 2;
            if (out.size() < want)
                out.append(QByteArray(want - out.size(), '\0'));
            le16(out, crc(out, recordStart, out.size()));
        };
        auto p = [&](const GroupView& g, int code, int n) {
            const Point3 v = g.point(code);
            f64(out, v.x);
            f64(out, v.y);
            if (n == 3)
                f64(out, v.z);
        };
        switch (t) {
        case Table::Block:
            for (const Block& b : m_blocks) {
                start(b.flags, b.name);
                le16(out, 0);
                le32(out, b.address | 0x40000000u);
                end();
            }
            break;
        case Table::Layer:
            for (size_t i = 0; i < m_layers.names.size(); ++i) {
                const auto& g = m_layerRecords[i];
                start(g ? int(g->integer(70)) : 0, m_layers.names[i]);
                le16(out, 0);
                le16(out, uint16_t(g ? int16_t(g->integer(62, 7)) : 7));
                le16(out, uint16_t(g ? std::max(0, m_ltypes.find(g->text(6))) : 0));
                end();
            }
            break;
        case Table::Style:
            for (size_t i = 0; i < m_styleRecords.size(); ++i) {
                const GroupView& g = m_styleRecords[i];
                start(int(g.integer(70)), m_styles.names[i]);
                le16(out, 0);
                f64(out, g.dbl(40));
                f64(out, g.dbl(41, 1.0));
                f64(out, radians(g.dbl(50)));
                out.push_back(char(uint8_t(g.integer(71))));
                f64(out, g.dbl(42));
                text(g.text(3), 64);
                text(g.text(4), 64);
                end();
            }
            break;
        case Table::Ltype:
            for (size_t i = 0; i < m_ltypeRecords.size(); ++i) {
                const GroupView& g = m_ltypeRecords[i];
                start(int(g.integer(70)), m_ltypes.names[i]);
                le16(out, 0);
                text(g.text(3), 48);
                out.push_back(char(uint8_t(g.integer(72, 'A'))));
                const std::vector<int> dashes = g.all(49);
                const int n = std::min<int>(int(dashes.size()), 12);
                out.push_back(char(uint8_t(n)));
                f64(out, g.dbl(40));
                for (int k = 0; k < 12; ++k)
                    f64(out, k < n ? m_in.at(dashes[size_t(k)]).d() : 0.0);
                if (dashes.size() > 12)
                    ++m_stats.droppedByKind[QStringLiteral("LTYPE dashes")];
                end();
            }
            break;
        case Table::View:
            for (const Record& v : m_views) {
                start(int(v.g.integer(70)), v.name);
                le16(out, 0);
                f64(out, v.g.dbl(40));
                p(v.g, 10, 2);
                f64(out, v.g.dbl(41));
                const Point3 dir = v.g.point(11, {0, 0, 1});
                f64(out, dir.x), f64(out, dir.y), f64(out, dir.z);
                le16(out, 0);  // a 16-bit value no DXF carries
                p(v.g, 12, 3);
                le16(out, uint16_t(v.g.integer(71)));
                f64(out, v.g.dbl(42, 50.0));
                f64(out, v.g.dbl(43));
                f64(out, v.g.dbl(44));
                f64(out, radians(v.g.dbl(50)));
                end();
            }
            break;
        case Table::Ucs:
            for (const Record& u : m_ucs) {
                start(int(u.g.integer(70)), u.name);
                le16(out, 0);
                p(u.g, 10, 3);
                p(u.g, 11, 3);
                p(u.g, 12, 3);
                end();
            }
            break;
        case Table::Vport:
            for (const Record& v : m_vports) {
                start(int(v.g.integer(70)), v.name);
                le16(out, 0);
                p(v.g, 10, 2);
                p(v.g, 11, 2);
                p(v.g, 17, 3);
                p(v.g, 16, 3);
                f64(out, radians(v.g.dbl(51)));
                f64(out, v.g.dbl(40));
                p(v.g, 12, 2);
                for (int c : {41, 42, 43, 44})
                    f64(out, v.g.dbl(c));
                for (int c = 71; c <= 78; ++c)
                    le16(out, uint16_t(v.g.integer(c)));
                f64(out, radians(v.g.dbl(50)));
                p(v.g, 13, 2);
                p(v.g, 14, 2);
                p(v.g, 15, 2);
                end();
            }
            break;
        case Table::AppId:
        case Table::DimStyle:
            // Records of a name only (a dimension style's values are not written).
            for (const QByteArray& n : (t == Table::AppId ? m_appIds : m_dimStyles).names) {
                start(0, n);
                le16(out, 0);
                end();
            }
            break;
        case Table::Vx:
            break;
        }
        return count;
    }

    const DxfInput& m_in;
    WriteStats& m_stats;
    Names m_layers, m_ltypes, m_styles, m_appIds, m_dimStyles;
    std::vector<std::optional<GroupView>> m_layerRecords;
    std::vector<GroupView> m_ltypeRecords, m_styleRecords;
    std::vector<Record> m_views, m_ucs, m_vports;
    std::vector<Block> m_blocks;
    QHash<QByteArray, int> m_blockIndex;
    int m_lastLayer = -1;
    std::string_view m_lastLayerName;
};

}  // namespace

QByteArray writeR12(const DxfInput& in, WriteStats& stats)
{
    return R12Writer(in, stats).write();
}

}  // namespace kit::dwg::detail
