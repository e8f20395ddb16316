#include "read_r12.h"

#include <QtEndian>
#include <charconv>
#include <cstring>
#include <cmath>
#include <numbers>
#include <vector>

#include "kit/dwg/format_error.h"
#include "dxf_groups.h"
#include "record_kinds.h"

namespace kit::dwg::detail {

namespace {

// ---------------------------------------------------------------------------------------------
// The file's fixed layout: the header variables lie at fixed offsets; five tables are located
// right after the section positions, four more among the variables.

// The older releases have the same layout as far as they go:
// - R10 ("AC1006"): the header ends after the application table's locator (0x512, or 0x51e when
//   the header holds 160 variables); no dimension styles, no extra entities, no use counts in
//   the table records; entity records keep colour and linetype in one byte each, no extra flags.
// - R9 ("AC1004"), R2.6 ("AC1003"), R2.5 ("AC1002"): the header ends before the UCS table's
//   locator (R9 at 0x3ef; R2.6 at 0x3d5, or 0x3c5 without $DIMALTF and $DIMLFAC; R2.5 at 0x3a1,
//   or 0x36f without the user variables); no application ids; the block entities end where
//   0x24 says; entity records keep the layer index in one byte, have an unused byte before the
//   option bytes, always read the elevation the mode announces, and have no handles.
// - R2.1 ("AC2.10"): the header ends at 0x2e5; entity records as R9's but with a 16-bit layer
//   index and no unused byte; the block table keeps a 16-bit address; styles have no big font.
struct Release {
    Era era = Era::R11;
    int headerSize = 0x6bb;  // through $PELEVATION; later variables are optional
    bool hasAppIds = true;

    static Release of(const QByteArray& b)
    {
        Release r;
        const int vars = b.size() > 0x12 ? qFromLittleEndian<int16_t>(b.constData() + 0x11) : 0;
        if (b.startsWith("AC1006")) {
            r.era = Era::R10;
            r.hasAppIds = vars >= 160;
            r.headerSize = r.hasAppIds ? 0x51e : 0x512;
        } else if (b.startsWith("AC1009")) {
            return r;
        } else {
            r.hasAppIds = false;
            r.era = Era::R9;
            // R2.5 and R2.6 headers come in a short and a full length; the entities follow the
            // header, so where they start tells the length when the variable count is unusual.
            const int entities = b.size() >= 0x18 ? qFromLittleEndian<int32_t>(b.constData() + 0x14) : 0;
            auto length = [&](int shortSize, int fullSize, int fullVars) {
                if (entities == shortSize || entities == fullSize)
                    return entities;
                return vars == fullVars ? fullSize : shortSize;
            };
            if (b.startsWith("AC1004"))
                r.headerSize = 0x3ef;
            else if (b.startsWith("AC1003"))
                r.headerSize = length(0x3c5, 0x3d5, 122);
            else if (b.startsWith("AC1002"))
                r.headerSize = length(0x36f, 0x3a1, 114);
            else {
                r.era = Era::R2_1;
                r.headerSize = 0x2e5;
            }
        }
        return r;
    }
    bool before(Era e) const { return era < e; }
};

// The release codes read here, oldest first.
constexpr const char* kReleaseCodes[] = {"AC1.40", "AC2.10", "AC1002", "AC1003", "AC1004", "AC1006", "AC1009"};

constexpr int kEntitiesStart = 0x14;
constexpr int kEntitiesEnd = 0x18;
constexpr int kBlockEntitiesStart = 0x1c;
constexpr int kBlockEntitiesSize = 0x20;
constexpr int kExtraEntitiesStart = 0x24;
constexpr int kBlockEntitiesEnd = 0x24;  // before R10
constexpr int kExtraEntitiesSize = 0x28;

// A table locator: item size, item count, two unused bytes, the position of the first item.
enum class Table { Block, Layer, Style, Ltype, View, Ucs, Vport, AppId, DimStyle, Vx };
constexpr int kTableLocator[] = {0x2c, 0x36, 0x40, 0x4a, 0x54, 0x3ef, 0x500, 0x512, 0x522, 0x69f};

// How a header variable is stored and written.
enum class Var : uint8_t { I16, F64, P2, P3, Angle, LayerIndex, StyleIndex, Date };
struct HeaderVar {
    int offset;
    Var type;
    const char* name;
    int code;  // the DXF group code of its value (the first one of a point)
    Era since = Era::R2_1;  // the oldest release that keeps it there
};

constexpr HeaderVar kHeaderVars[] = {
    {0x05e, Var::P3, "$INSBASE", 10},      {0x078, Var::P3, "$EXTMIN", 10},
    {0x090, Var::P3, "$EXTMAX", 10},       {0x0a8, Var::P2, "$LIMMIN", 10},
    {0x0b8, Var::P2, "$LIMMAX", 10},       {0x0c8, Var::P3, "$VIEWCTR", 10},
    {0x0e0, Var::F64, "$VIEWSIZE", 40},    {0x0e8, Var::I16, "$SNAPMODE", 70},
    {0x0ea, Var::P2, "$SNAPUNIT", 10},     {0x0fa, Var::P2, "$SNAPBASE", 10},
    {0x10a, Var::Angle, "$SNAPANG", 50},   {0x112, Var::I16, "$SNAPSTYLE", 70},
    {0x116, Var::I16, "$GRIDMODE", 70},    {0x118, Var::P2, "$GRIDUNIT", 10},
    {0x128, Var::I16, "$ORTHOMODE", 70},   {0x12a, Var::I16, "$REGENMODE", 70},
    {0x12c, Var::I16, "$FILLMODE", 70},    {0x12e, Var::I16, "$QTEXTMODE", 70},
    {0x132, Var::F64, "$LTSCALE", 40},     {0x13a, Var::F64, "$TEXTSIZE", 40},
    {0x142, Var::F64, "$TRACEWID", 40},    {0x14a, Var::LayerIndex, "$CLAYER", 8},
    {0x164, Var::I16, "$LUNITS", 70},      {0x166, Var::I16, "$LUPREC", 70},
    {0x17a, Var::F64, "$SKETCHINC", 40},   {0x182, Var::F64, "$FILLETRAD", 40},
    {0x18a, Var::I16, "$AUNITS", 70},      {0x18c, Var::I16, "$AUPREC", 70},
    {0x18e, Var::StyleIndex, "$TEXTSTYLE", 7}, {0x192, Var::I16, "$ATTMODE", 70},
    {0x1a3, Var::F64, "$DIMSCALE", 40},    {0x1ab, Var::F64, "$DIMASZ", 40},
    {0x1b3, Var::F64, "$DIMEXO", 40},      {0x1bb, Var::F64, "$DIMDLI", 40},
    {0x1c3, Var::F64, "$DIMEXE", 40},      {0x1db, Var::F64, "$DIMTXT", 40},
    {0x1e3, Var::F64, "$DIMCEN", 40},
    {0x229, Var::F64, "$ELEVATION", 40},   {0x231, Var::F64, "$THICKNESS", 40},
    {0x31b, Var::I16, "$CECOLOR", 62},     {0x31f, Var::Date, "$TDCREATE", 40},
    {0x327, Var::Date, "$TDUPDATE", 40},   {0x353, Var::Angle, "$ANGBASE", 50},
    {0x35b, Var::I16, "$ANGDIR", 70},      {0x35d, Var::I16, "$PDMODE", 70},
    {0x35f, Var::F64, "$PDSIZE", 40},      {0x367, Var::F64, "$PLINEWID", 40},
    {0x3d5, Var::I16, "$SPLINESEGS", 70},  {0x3dd, Var::F64, "$CHAMFERA", 40},
    {0x3e5, Var::F64, "$CHAMFERB", 40},    {0x3ed, Var::I16, "$MIRRTEXT", 70},
    {0x50a, Var::I16, "$FLATLAND", 70},    {0x50c, Var::I16, "$SPLINETYPE", 70},
    {0x631, Var::I16, "$TILEMODE", 70},    {0x633, Var::I16, "$PLIMCHECK", 70},
    {0x637, Var::P3, "$PEXTMIN", 10},      {0x64f, Var::P3, "$PEXTMAX", 10},
    {0x667, Var::P2, "$PLIMMIN", 10},      {0x677, Var::P2, "$PLIMMAX", 10},
    {0x687, Var::P3, "$PINSBASE", 10},     {0x076, Var::I16, "$PLINEGEN", 70, Era::R10},
};

// ---------------------------------------------------------------------------------------------

struct TableItems {
    int itemSize = 0;
    int count = 0;
    qint64 begin = 0;
};

struct BlockInfo {
    std::string name;
    int flags = 0;
    uint32_t address = 0;  // of its BLOCK record within the block entities
};

class R12Translator {
public:
    R12Translator(const QByteArray& b, QStringList& findings) : m_b(b), m_findings(findings)
    {
        m_release = Release::of(b);
    }

    std::string run()
    {
        if (m_b.size() < m_release.headerSize)
            throw FormatError(ErrorCode::Truncated, "old DWG: the file ends inside its header");
        readTables();
        writeHeader();
        writeTables();
        writeBlocks();
        m_out.text(0, "SECTION");
        m_out.text(2, "ENTITIES");
        const qint64 start = le32(kEntitiesStart), end = le32(kEntitiesEnd);
        entities(start, end, "entities", nullptr);
        const qint64 extra = le32(kExtraEntitiesStart), extraSize = le32(kExtraEntitiesSize) & 0x00ffffff;
        if (m_release.era == Era::R11 && extraSize > 0)
            entities(extra, extra + extraSize, "extra entities", nullptr);
        m_out.text(0, "ENDSEC");
        m_out.text(0, "EOF");
        return std::move(m_out.str());
    }

private:
    uint32_t le32(qint64 at) const { return qFromLittleEndian<uint32_t>(m_b.constData() + at); }
    uint16_t le16(qint64 at) const { return qFromLittleEndian<uint16_t>(m_b.constData() + at); }
    int16_t i16(qint64 at) const { return qFromLittleEndian<int16_t>(m_b.constData() + at); }
    double f64(qint64 at) const { return qFromLittleEndian<double>(m_b.constData() + at); }

    TableItems locate(Table t) const
    {
        const int at = kTableLocator[int(t)];
        TableItems items{le16(at), le16(at + 2), qint64(le32(at + 6))};
        if (items.count == 0)
            return items;
        if (items.itemSize <= 0 || items.begin < m_release.headerSize || items.begin > m_b.size()
            || qint64(items.itemSize) * items.count > m_b.size() - items.begin)
            throw FormatError(ErrorCode::BadHeader, "old DWG: a table lies outside the file");
        return items;
    }

    // Reads every record of a table with the item reader, which gets a reader over one item.
    template <typename F>
    void eachItem(Table t, F&& read)
    {
        const TableItems items = locate(t);
        for (int i = 0; i < items.count; ++i) {
            const qint64 at = items.begin + qint64(i) * items.itemSize;
            Reader r(m_b, at, at + items.itemSize);
            read(r, i);
        }
    }

    void readTables()
    {
        eachItem(Table::Block, [&](Reader& r, int) {
            BlockInfo b;
            b.flags = r.u8();
            b.name = r.name(32);
            if (m_release.era == Era::R11)
                r.i16();  // used
            b.address = m_release.era == Era::R2_1 ? r.u16() : r.u32() & 0x00ffffff;
            m_blocks.push_back(std::move(b));
        });
        eachItem(Table::Layer, [&](Reader& r, int) {
            Layer l;
            l.flags = r.u8();
            l.name = r.name(32);
            if (m_release.era == Era::R11)
                r.u16();  // used
            l.color = r.i16();
            l.ltype = r.i16();
            m_layers.push_back(std::move(l));
        });
        eachItem(Table::Style, [&](Reader& r, int) {
            Style s;
            s.flags = r.u8();
            s.name = r.name(32);
            s.height = r.f64();
            s.width = r.f64();
            s.oblique = r.f64();
            s.generation = r.u8();
            s.lastHeight = r.f64();
            s.font = r.name(64);
            if (r.left() >= 64)  // R2.1 styles end with the font
                s.bigFont = r.name(64);
            m_styles.push_back(std::move(s));
        });
        eachItem(Table::Ltype, [&](Reader& r, int) {
            Ltype l;
            l.flags = r.u8();
            l.name = r.name(32);
            if (m_release.era == Era::R11)
                r.u16();  // used
            l.description = r.name(48);
            l.alignment = r.u8();
            const int dashes = std::min<int>(r.u8(), 12);
            l.length = r.f64();
            for (int k = 0; k < 12; ++k) {
                const double d = r.f64();
                if (k < dashes)
                    l.dashes.push_back(d);
            }
            m_ltypes.push_back(std::move(l));
        });
        if (!m_release.hasAppIds)
            return;
        eachItem(Table::AppId, [&](Reader& r, int) {
            r.u8();
            m_appIds.emplace_back(r.name(32));
        });
        if (m_release.era != Era::R11)
            return;
        eachItem(Table::DimStyle, [&](Reader& r, int) {
            r.u8();
            m_dimStyles.emplace_back(r.name(32));
        });
    }

    void writeHeader()
    {
        m_out.text(0, "SECTION");
        m_out.text(2, "HEADER");
        m_out.text(9, "$ACADVER");
        m_out.text(1, "AC1009");
        m_out.text(9, "$DWGCODEPAGE");
        m_out.text(3, "ANSI_1252");
        for (const HeaderVar& v : kHeaderVars) {
            if (v.offset >= m_release.headerSize || m_release.before(v.since))
                continue;
            m_out.text(9, v.name);
            const qint64 at = v.offset;
            switch (v.type) {
            case Var::I16: m_out.integer(v.code, i16(at)); break;
            case Var::F64: m_out.real(v.code, f64(at)); break;
            case Var::Angle: m_out.real(v.code, degrees(f64(at))); break;
            case Var::P2:
                m_out.real(v.code, f64(at));
                m_out.real(v.code + 10, f64(at + 8));
                break;
            case Var::P3: m_out.point(v.code, f64(at), f64(at + 8), f64(at + 16)); break;
            case Var::LayerIndex: m_out.text(v.code, layerName(i16(at))); break;
            case Var::StyleIndex: m_out.text(v.code, styleName(i16(at))); break;
            case Var::Date: m_out.real(v.code, double(le32(at)) + double(le32(at + 4)) / 86400000.0); break;
            }
        }
        m_out.text(0, "ENDSEC");
    }

    void tableStart(const char* name, size_t count)
    {
        m_out.text(0, "TABLE");
        m_out.text(2, name);
        m_out.integer(70, qint64(count));
    }

    void writeTables()
    {
        m_out.text(0, "SECTION");
        m_out.text(2, "TABLES");
        bool continuous = false;
        for (const Ltype& l : m_ltypes)
            continuous = continuous || QByteArray::fromStdString(l.name).compare("CONTINUOUS", Qt::CaseInsensitive) == 0;
        tableStart("LTYPE", m_ltypes.size() + (continuous ? 0 : 1));
        if (!continuous)
            ltype(Ltype{0, "CONTINUOUS", "Solid line", 'A', 0.0, {}});
        for (const Ltype& l : m_ltypes)
            ltype(l);
        m_out.text(0, "ENDTAB");

        tableStart("LAYER", m_layers.size());
        for (const Layer& l : m_layers) {
            m_out.text(0, "LAYER");
            m_out.text(2, l.name);
            m_out.integer(70, l.flags & 0x47);
            m_out.integer(62, l.color == 0 ? 7 : l.color);
            m_out.text(6, ltypeName(l.ltype, "CONTINUOUS"));
        }
        m_out.text(0, "ENDTAB");

        tableStart("STYLE", m_styles.size());
        for (const Style& s : m_styles) {
            m_out.text(0, "STYLE");
            m_out.text(2, s.name);
            m_out.integer(70, s.flags & 0x45);
            m_out.real(40, s.height);
            m_out.real(41, s.width);
            m_out.real(50, degrees(s.oblique));
            m_out.integer(71, s.generation & 0x06);
            m_out.real(42, s.lastHeight);
            m_out.text(3, s.font);
            m_out.text(4, s.bigFont);
        }
        m_out.text(0, "ENDTAB");

        tableStart("APPID", m_appIds.size());
        for (const std::string& a : m_appIds) {
            m_out.text(0, "APPID");
            m_out.text(2, a);
            m_out.integer(70, 0);
        }
        m_out.text(0, "ENDTAB");

        tableStart("DIMSTYLE", m_dimStyles.size());
        for (const std::string& d : m_dimStyles) {
            m_out.text(0, "DIMSTYLE");
            m_out.text(2, d);
            m_out.integer(70, 0);
        }
        m_out.text(0, "ENDTAB");
        m_out.text(0, "ENDSEC");
    }

    struct Ltype {
        int flags = 0;
        std::string name, description;
        int alignment = 'A';
        double length = 0;
        std::vector<double> dashes;
    };
    struct Layer {
        int flags = 0;
        std::string name;
        int color = 7;
        int ltype = 0;
    };
    struct Style {
        int flags = 0;
        std::string name;
        double height = 0, width = 1, oblique = 0;
        int generation = 0;
        double lastHeight = 0;
        std::string font, bigFont;
    };

    void ltype(const Ltype& l)
    {
        m_out.text(0, "LTYPE");
        m_out.text(2, l.name);
        m_out.integer(70, l.flags & 0x40);
        m_out.text(3, l.description);
        m_out.integer(72, 65);
        m_out.integer(73, qint64(l.dashes.size()));
        m_out.real(40, l.length);
        for (double d : l.dashes)
            m_out.real(49, d);
    }

    // Blocks: each BLOCK record of the block entities starts one, its name from the block table
    // entry that points at it (or, failing that, the entry of the same rank).
    void writeBlocks()
    {
        m_out.text(0, "SECTION");
        m_out.text(2, "BLOCKS");
        const qint64 start = le32(kBlockEntitiesStart);
        const qint64 end = m_release.before(Era::R10) ? qint64(le32(kBlockEntitiesEnd))
                                                       : start + (le32(kBlockEntitiesSize) & 0x00ffffff);
        if (end != start)  // an end before the start is damage the section reader reports
            entities(start, end, "block entities", &start);
        if (m_inBlock)
            endBlock();
        m_out.text(0, "ENDSEC");
    }

    const BlockInfo* blockAt(qint64 relative)
    {
        for (const BlockInfo& b : m_blocks)
            if (b.address == uint32_t(relative))
                return &b;
        return m_blockRank < m_blocks.size() ? &m_blocks[m_blockRank] : nullptr;
    }

    void endBlock()
    {
        m_out.text(0, "ENDBLK");
        m_out.text(8, "0");
        m_inBlock = false;
    }

    // The records of [begin, end). blockBase is the start of the block entities when reading
    // them (BLOCK and ENDBLK records then frame the definitions).
    void entities(qint64 begin, qint64 end, const char* section, const qint64* blockBase)
    {
        if (begin < m_release.headerSize || end > m_b.size() || begin > end) {
            m_findings << QStringLiteral("old DWG: the %1 section lies outside the file").arg(QLatin1StringView(section));
            return;
        }
        qint64 at = begin;
        while (at < end) {
            if (end - at < 4) {
                m_findings << QStringLiteral("old DWG: %1 end inside a record").arg(QLatin1StringView(section));
                return;
            }
            const int type = int(uint8_t(m_b[at]));
            const int size = qFromLittleEndian<int16_t>(m_b.constData() + at + 2);
            if (size < 4 || size > end - at) {
                m_findings << QStringLiteral("old DWG: a record of the %1 has a size of %2 bytes; the rest of the section is left out")
                                  .arg(QLatin1StringView(section))
                                  .arg(size);
                return;
            }
            const bool erased = (type & 0x80) != 0;
            const int kindType = type & 0x7f;
            if (!erased && (m_release.era != Era::R11 || kindType != kJump)) {
                const Kind* kind = kindOf(kindType, m_release.era);
                if (!kind) {
                    ++m_unknown;
                    if (m_unknown == 1)
                        m_findings << QStringLiteral("old DWG: records of unknown kind %1 are left out").arg(kindType);
                } else {
                    try {
                        record(*kind, at, at + size, blockBase);
                    } catch (const FormatError&) {
                        m_findings << QStringLiteral("old DWG: a %1 record does not decode and is left out")
                                          .arg(QLatin1StringView(kind->name));
                    }
                }
            }
            at += size;
        }
    }

    void record(const Kind& kind, qint64 begin, qint64 end, const qint64* blockBase)
    {
        Reader r(m_b, begin + 1, end);
        const uint8_t mode = r.u8();
        r.i16();  // size
        int layer = 0;
        if (m_release.era == Era::R9) {
            layer = r.u8();
            r.u8();  // unused
        } else {
            layer = r.i16();
        }
        const uint16_t options = uint16_t(r.u8() << 8);
        const uint16_t opts = uint16_t(options | r.u8());
        uint8_t extra = 0;
        int color = -1, ltype = -1;
        double thickness = 0, elevation = 0;
        bool hasThickness = false;
        auto eed = [&] {
            if ((mode & kHasExtra) && (extra & kExtraHasEed))
                r.bytes(r.u16());
        };
        auto handleAndViewport = [&] {
            if (mode & kHasHandle)
                r.bytes(r.u8());
            if ((mode & kHasExtra) && (extra & kExtraHasViewport))
                r.u16();
        };
        auto properties = [&](bool withElevation) {
            if (mode & kHasColor)
                color = r.u8();
            if (mode & kHasLtype)
                ltype = r.i16();
            if (mode & kHasThickness) {
                thickness = r.f64();
                hasThickness = true;
            }
            if (withElevation && (mode & kHasElevation))
                elevation = r.f64();
        };
        if (m_release.before(Era::R11)) {
            // Colour and linetype in one byte each; no extra flags, no extended data; handles
            // from R10 on.
            if (mode & kHasColor)
                color = r.u8();
            if (mode & kHasLtype)
                ltype = r.u8();
            if (kind.prefix != Prefix::NoElevation && (mode & kHasElevation))
                elevation = r.f64();
            if (mode & kHasThickness) {
                thickness = r.f64();
                hasThickness = true;
            }
            if (m_release.era == Era::R10 && (mode & kHasHandle))
                r.bytes(r.u8());
        } else {
        switch (kind.prefix) {
        case Prefix::Standard:
        case Prefix::NoElevation:
            if (mode & kHasExtra)
                extra = r.u8();
            properties(kind.prefix == Prefix::Standard);
            eed();
            break;
        case Prefix::Insert:
            if (mode & kHasExtra)
                extra = r.u8();
            eed();
            if (mode & kHasColor)
                color = r.u8();
            if (mode & kHasLtype)
                ltype = r.i16();
            if (mode & kHasElevation)
                elevation = r.f64();
            if (mode & kHasThickness) {
                thickness = r.f64();
                hasThickness = true;
            }
            break;
        case Prefix::Late:
            properties(true);
            if (mode & kHasExtra)
                extra = r.u8();
            eed();
            break;
        }
        handleAndViewport();
        }

        // The record's own fields go into a buffer first: a record that does not decode writes
        // nothing.
        Groups g;
        const bool block = kind.type == 12, endblk = kind.type == 13;
        if (block) {
            if (!blockBase)
                return;  // a block header outside the block entities
            if (m_inBlock)
                endBlock();
        } else if (endblk) {
            if (m_inBlock)
                endBlock();
            return;
        } else if (blockBase && !m_inBlock) {
            return;  // an entity outside any block definition
        }
        if (!block) {
            g.text(0, kind.name);
            g.text(8, layerName(layer));
            if (ltype >= 0)
                g.text(6, ltypeName(ltype, "BYLAYER"));
            if (color >= 0)
                g.integer(62, color);
            if (hasThickness)
                g.real(39, thickness);
            if (kind.type == 24)
                g.integer(67, 1);  // viewports belong to paper space
            if (kind.type == 14 && (mode & kHasAttributes))
                g.integer(66, 1);
            if (kind.type == 19 || kind.type == 18) {  // 18 is a polyline before R11
                g.integer(66, 1);
                g.point(10, 0, 0, elevation);
            }
        }
        std::string blockName, xrefPath;
        for (const Field& f : kind.fields) {
            const bool set = (opts & f.option) != 0;
            if ((f.when == When::Set && !set) || (f.when == When::Clear && set)
                || (f.when == When::SetWithElevation && !(set && (mode & kHasElevation))))
                continue;
            switch (f.type) {
            case F::F64: {
                const double v = r.f64();
                if (f.code)
                    g.real(f.code, v);
                break;
            }
            case F::Angle: g.real(f.code, degrees(r.f64())); break;
            case F::P2: {
                const double x = r.f64(), y = r.f64();
                g.point(f.code, x, y, elevation);
                break;
            }
            case F::P3: {
                const double x = r.f64(), y = r.f64(), z = r.f64();
                g.point(f.code, x, y, z);
                break;
            }
            case F::P3Z: {
                const double x = r.f64(), y = r.f64();
                const double z = (mode & kHasElevation) ? 0.0 : r.f64();
                g.point(f.code, x, y, z);
                break;
            }
            case F::P2Z: {
                const double x = r.f64(), y = r.f64();
                const double z = set ? r.f64() : elevation;
                g.point(f.code, x, y, z);
                break;
            }
            case F::U8: {
                const int v = r.u8();
                if (f.code)
                    g.integer(f.code, v);
                break;
            }
            case F::I16: g.integer(f.code, r.i16()); break;
            case F::U16: g.integer(f.code, r.u16()); break;
            case F::I32: r.i32(); break;
            case F::Str: {
                const int n = r.u16();
                std::string_view s = r.bytes(n);
                s = s.substr(0, std::min(s.size(), s.find('\0')));
                if (block)
                    (f.code == 3 ? blockName : xrefPath) = s;
                else
                    g.text(f.code, s);
                break;
            }
            case F::Block: g.text(f.code, blockName_(r.i16())); break;
            case F::Style: g.text(f.code, styleName(r.u8())); break;
            case F::DimStyle: g.text(f.code, dimStyleName(r.u16())); break;
            case F::Shape: g.integer(f.code, r.u8()); break;
            }
        }
        if (block) {
            const BlockInfo* info = blockAt(begin - *blockBase);
            ++m_blockRank;
            std::string name = blockName.empty() && info ? info->name : blockName;
            if (name.empty())
                name = "*U" + std::to_string(m_blockRank);
            int flags = name[0] == '*' ? 1 : 0;
            if (!xrefPath.empty())
                flags |= 4;
            m_out.text(0, "BLOCK");
            m_out.text(8, layerName(layer));
            m_out.text(2, name);
            m_out.integer(70, flags);
            m_out.str() += g.str();  // the base point
            m_out.text(3, name);
            if (!xrefPath.empty())
                m_out.text(1, xrefPath);
            m_inBlock = true;
            return;
        }
        m_out.str() += g.str();
    }

    std::string_view layerName(int index) const
    {
        return index >= 0 && size_t(index) < m_layers.size() ? std::string_view(m_layers[size_t(index)].name) : "0";
    }
    std::string_view styleName(int index) const
    {
        return index >= 0 && size_t(index) < m_styles.size() ? std::string_view(m_styles[size_t(index)].name)
                                                              : "STANDARD";
    }
    std::string_view dimStyleName(int index) const
    {
        return index >= 0 && size_t(index) < m_dimStyles.size() ? std::string_view(m_dimStyles[size_t(index)])
                                                                : "STANDARD";
    }
    std::string_view blockName_(int index) const
    {
        return index >= 0 && size_t(index) < m_blocks.size() ? std::string_view(m_blocks[size_t(index)].name) : "";
    }
    // Linetype indexes 256 and up (32767 in some files) are ByLayer, 255 and 32766 ByBlock.
    std::string_view ltypeName(int index, std::string_view missing) const
    {
        if (index == 256 || index == 32767)
            return "BYLAYER";
        if (index == 255 || index == 32766)
            return "BYBLOCK";
        return index >= 0 && size_t(index) < m_ltypes.size() ? std::string_view(m_ltypes[size_t(index)].name) : missing;
    }

    const QByteArray& m_b;
    QStringList& m_findings;
    Release m_release;
    Groups m_out;
    std::vector<BlockInfo> m_blocks;
    std::vector<Layer> m_layers;
    std::vector<Style> m_styles;
    std::vector<Ltype> m_ltypes;
    std::vector<std::string> m_appIds, m_dimStyles;
    size_t m_blockRank = 0;
    bool m_inBlock = false;
    int m_unknown = 0;
};

}  // namespace

bool isR12Drawing(const QByteArray& bytes)
{
    for (const char* code : kReleaseCodes)
        if (bytes.startsWith(code))
            return true;
    return false;
}

std::string translateR12(const QByteArray& bytes, QStringList& findings)
{
    if (bytes.startsWith("AC1.40"))
        return translateR1_4(bytes, findings);
    return R12Translator(bytes, findings).run();
}

}  // namespace kit::dwg::detail
