#include "version_convert.h"

#include <cmath>
#include <cstring>

#include "kit/angles.h"
#include "kit/color.h"

namespace kit::detail {

namespace {

// The entity kinds R12 knows (LWPOLYLINE and MTEXT are converted, everything else is left out;
// R12 viewports keep their data in extended data that later versions do not write, so they go too).
constexpr const char* kR12Entities[] = {"LINE", "POINT", "CIRCLE", "ARC", "TRACE", "SOLID", "TEXT",
                                        "SHAPE", "BLOCK", "ENDBLK", "INSERT", "ATTDEF", "ATTRIB",
                                        "POLYLINE", "VERTEX", "SEQEND", "3DFACE", "DIMENSION"};

// Kinds newer than R13, with the first version that has them. Kinds not listed are kept.
struct Since {
    const char* name;
    Version version;
};
constexpr Since kIntroduced[] = {
    {"LWPOLYLINE", Version::AC1014},  {"HATCH", Version::AC1014},        {"IMAGE", Version::AC1014},
    {"IMAGEDEF", Version::AC1014},    {"IMAGEDEF_REACTOR", Version::AC1014}, {"OLE2FRAME", Version::AC1014},
    {"WIPEOUT", Version::AC1015},     {"ARCALIGNEDTEXT", Version::AC1015}, {"RTEXT", Version::AC1015},
    {"ACAD_TABLE", Version::AC1018},  {"TABLESTYLE", Version::AC1018},   {"VISUALSTYLE", Version::AC1018},
    {"MATERIAL", Version::AC1018},    {"SUN", Version::AC1018},          {"DIMASSOC", Version::AC1018},
    {"ACAD_EVALUATION_GRAPH", Version::AC1018},
    {"MULTILEADER", Version::AC1021}, {"MLEADER", Version::AC1021},      {"MLEADERSTYLE", Version::AC1021},
    {"SCALE", Version::AC1021},       {"TABLEGEOMETRY", Version::AC1021}, {"TABLECONTENT", Version::AC1021},
    {"CELLSTYLEMAP", Version::AC1021}, {"GEODATA", Version::AC1021},     {"SURFACE", Version::AC1021},
    {"PLANESURFACE", Version::AC1021}, {"EXTRUDEDSURFACE", Version::AC1021}, {"LOFTEDSURFACE", Version::AC1021},
    {"REVOLVEDSURFACE", Version::AC1021}, {"SWEPTSURFACE", Version::AC1021}, {"HELIX", Version::AC1021},
    {"UNDERLAY", Version::AC1021},    {"PDFUNDERLAY", Version::AC1021},  {"DWFUNDERLAY", Version::AC1021},
    {"DGNUNDERLAY", Version::AC1021}, {"MESH", Version::AC1024},         {"LIGHT", Version::AC1021},
    {"NURBSURFACE", Version::AC1024},
    {"ACDBSECTIONVIEWSTYLE", Version::AC1027}, {"ACDBDETAILVIEWSTYLE", Version::AC1027},
};

constexpr std::string_view kModelR12 = "$MODEL_SPACE";
constexpr std::string_view kPaperR12 = "$PAPER_SPACE";

// Where a group of an R12 entity goes among the subclass segments of its R13+ form.
enum class Split { Rest1, RestLast, Text, Attribute, Arc, Dimension };

Split splitOf(const Object* o)
{
    if (o->isKindOf<Attribute>() || o->isKindOf<AttributeDefinition>())
        return Split::Attribute;
    if (o->isKindOf<Text>())
        return Split::Text;
    if (o->isKindOf<Arc>())
        return Split::Arc;
    if (o->isKindOf<Dimension>())
        return Split::Dimension;
    if (o->isKindOf<Vertex>() || o->isKindOf<SymbolTableRecord>())
        return Split::RestLast;
    return Split::Rest1;
}

bool isCommonEntityCode(int c)
{
    switch (c) {
    case 8: case 6: case 62: case 67: case 48: case 60: case 370: case 420: case 430: case 440:
        return true;
    default:
        return false;
    }
}

// Segment of a group (1 = first segment after AcDbEntity; 2 = the one after it).
int segmentOf(Split s, int c, int last)
{
    switch (s) {
    case Split::Text:
        return c == 73 ? 2 : 1;
    case Split::Attribute:
        return (c == 2 || c == 3 || c == 70 || c == 73 || c == 74 || c == 280) ? 2 : 1;
    case Split::Arc:
        return (c == 50 || c == 51) ? 2 : 1;
    case Split::Dimension:
        return ((c >= 13 && c <= 16) || (c >= 23 && c <= 26) || (c >= 33 && c <= 36) || c == 40 || c == 50 || c == 52) ? 2 : 1;
    case Split::RestLast:
        return last;
    case Split::Rest1:
        return 1;
    }
    return 1;
}

// Removes MTEXT inline formatting; paragraphs become separate lines.
std::vector<std::string> plainParagraphs(std::string_view s)
{
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '{' || c == '}')
            continue;
        if (c != '\\' || i + 1 >= s.size()) {
            lines.back().push_back(c);
            continue;
        }
        const char n = s[++i];
        switch (n) {
        case 'P':
            lines.emplace_back();
            break;
        case '~':
            lines.back().push_back(' ');
            break;
        case '\\': case '{': case '}':
            lines.back().push_back(n);
            break;
        case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': case 'N':
            break;
        case 'U': case 'M':  // \U+XXXX and \M+nXXXX stay as they are (the reader decodes them)
            lines.back().push_back('\\');
            lines.back().push_back(n);
            break;
        case 'S': {  // stacked fraction "a^b;" or "a/b;" -> "a/b"
            const size_t end = s.find(';', i + 1);
            const size_t stop = end == std::string_view::npos ? s.size() : end;
            for (size_t k = i + 1; k < stop; ++k)
                lines.back().push_back(s[k] == '^' || s[k] == '#' ? '/' : s[k]);
            i = stop;
            break;
        }
        default: {  // codes with an argument up to ';' (\A1; \C1; \H2x; \fArial|b0; \T \Q \W \p)
            const size_t end = s.find(';', i + 1);
            i = end == std::string_view::npos ? s.size() : end;
            break;
        }
        }
    }
    return lines;
}

int paragraphCount(const TagList& t)
{
    int n = 1;
    for (int i = 0; i < t.size(); ++i) {
        if (t.code(i) != 1 && t.code(i) != 3)
            continue;
        const std::string_view v = t.toUtf8(i);
        for (size_t k = 0; k + 1 < v.size(); ++k)
            n += v[k] == '\\' && v[k + 1] == 'P';
    }
    return n;
}

}  // namespace

VersionConverter::VersionConverter(const Database& db, Version target, SaveReport* report,
                                   const QList<QByteArray>& keptWhenDrawn)
    : m_db(db), m_target(target), m_report(report), m_keptWhenDrawn(keptWhenDrawn)
{
    m_toR12 = target <= Version::AC1009;
    m_fromR12 = db.version() <= Version::AC1009;
    m_trueColor = target >= Version::AC1018;
    m_lwpolyline = target >= Version::AC1014;
    auto drop = [this](int from, int to) {
        for (int c = from; c <= to; ++c)
            m_dropCode[size_t(c)] = true;
    };
    if (m_toR12) {
        drop(90, 99);
        drop(100, 102);
        drop(160, 169);
        drop(280, 289);
        drop(290, 299);
        drop(300, 369);
        drop(370, 459);
        drop(460, 999);
    } else {
        if (target < Version::AC1015) {
            drop(370, 399);
            drop(284, 284);
            drop(347, 348);
        }
        if (!m_trueColor) {
            drop(420, 439);
            drop(440, 449);
        }
    }
    m_next = std::max<uint64_t>(db.nextHandle(), 1);
    // Handles this conversion gives out: bounded before writing so $HANDSEED can be written first.
    uint64_t bound = 0;
    const bool upgrade = m_fromR12 && !m_toR12;
    // Only these conversions add objects: otherwise no entity needs a look.
    const bool adds = upgrade || !m_lwpolyline || m_toR12;
    if (adds) {
        for (const SymbolTable* t : db.tables()) {
            if (upgrade)
                bound += 1 + t->records().size();
            if (t != db.blockTable())
                continue;
            for (const SymbolTableRecord* r : t->records()) {
                const auto* b = cast<BlockTableRecord>(r);
                if (!b)
                    continue;
                if (upgrade)
                    bound += 2;
                for (const Entity* e : b->entities()) {
                    if (upgrade)
                        bound += 2 + e->subEntities().size();
                    else if (!m_lwpolyline && e->isKindOf<Polyline>())
                        bound += 2 + size_t(std::max<int64_t>(0, e->getInt(90, 0)));
                    else if (m_toR12 && e->isKindOf<MText>())
                        bound += size_t(paragraphCount(e->groups()));
                }
            }
        }
    }
    if (upgrade)
        bound += 8;
    m_seed = m_next + bound;
    if (m_toR12 && !m_fromR12 && m_report)
        m_report->objectsDropped += int(db.objects().size());
    if (upgrade) {
        m_blockTable = handleOf(db.blockTable());
        m_rootDict = newHandle();
        m_groupDict = newHandle();
        m_layoutDict = newHandle();
        m_modelLayout = newHandle();
        m_paperLayout = newHandle();
    }
}

uint64_t VersionConverter::handleOf(const Object* o)
{
    if (!o)
        return 0;
    if (o->handle() != 0)
        return o->handle();
    auto [it, inserted] = m_assigned.emplace(o, 0);
    if (inserted)
        it->second = newHandle();
    return it->second;
}

bool VersionConverter::keepsSection(const QString& name) const
{
    if (!m_toR12)
        return true;
    return name == QLatin1StringView("HEADER") || name == QLatin1StringView("TABLES")
        || name == QLatin1StringView("BLOCKS") || name == QLatin1StringView("ENTITIES");
}

void VersionConverter::header(const TagList& in, TagList& out) const
{
    const bool upgrade = m_fromR12 && !m_toR12;
    int i = 0;
    while (i < in.size()) {
        int j = i + 1;
        while (j < in.size() && in.code(j) != 9)
            ++j;
        const std::string_view var = in.code(i) == 9 ? in.toUtf8(i) : std::string_view();
        bool keep = true;
        for (int k = i + 1; k < j && keep; ++k)
            keep = in.code(k) < 0 || in.code(k) >= int(m_dropCode.size()) || !m_dropCode[size_t(in.code(k))];
        if (var == "$ACADVER") {
            out.appendString(9, var);
            const QByteArray name = versionName(m_target).toLatin1();
            out.appendString(1, std::string_view(name.constData(), size_t(name.size())));
            if (upgrade) {
                // Variables every R13+ drawing has, with their defaults when the drawing lacks them.
                if (!m_db.header().has(QStringLiteral("$HANDSEED"))) {
                    out.appendString(9, std::string_view("$HANDSEED"));
                    out.appendHandle(5, m_seed);
                }
                if (!m_db.header().has(QStringLiteral("$DWGCODEPAGE"))) {
                    out.appendString(9, std::string_view("$DWGCODEPAGE"));
                    out.appendString(3, std::string_view("ANSI_1252"));
                }
            }
            if (m_toR12 && !m_db.header().has(QStringLiteral("$HANDLING"))) {
                out.appendString(9, std::string_view("$HANDLING"));
                out.appendInt(70, 1);
            }
            i = j;
            continue;
        }
        if (keep)
            out.append(in, i, j);
        i = j;
    }
}

bool VersionConverter::knownToTarget(const Object* o) const
{
    // Objects one after another are mostly of one class: the last answer is kept at hand.
    if (o->isA() == m_lastClass)
        return m_lastKnown;
    const auto it = m_known.find(o->isA());
    if (it != m_known.end()) {
        m_lastClass = o->isA();
        m_lastKnown = it->second;
        return it->second;
    }
    const char* name = o->dxfName();
    bool known = true;
    if (m_toR12) {
        if (o->isKindOf<Entity>()) {
            known = o->isKindOf<Polyline>() || o->isKindOf<MText>();
            for (const char* n : kR12Entities)
                known = known || std::strcmp(n, name) == 0;
        } else {
            known = o->isKindOf<SymbolTableRecord>() || o->isKindOf<SymbolTable>();
            known = known && !o->isKindOf<BlockTableRecord>();
        }
    } else {
        for (const Since& s : kIntroduced) {
            if (std::strcmp(s.name, name) == 0 && s.version > m_target)
                known = std::strcmp(name, "LWPOLYLINE") == 0;  // converted to POLYLINE
        }
    }
    const_cast<VersionConverter*>(this)->m_known.emplace(o->isA(), known);
    m_lastClass = o->isA();
    m_lastKnown = known;
    return known;
}

bool VersionConverter::dropped(const Object* o) const { return o && !knownToTarget(o) && !keptDrawn(o); }

bool VersionConverter::keptDrawn(const Object* o) const
{
    if (m_keptWhenDrawn.isEmpty() || m_toR12 || !o->isKindOf<Entity>() || !m_keptWhenDrawn.contains(QByteArray(o->dxfName())))
        return false;
    // The graphics are among the common entity groups, before the kind's own subclass.
    const TagList& t = o->groups();
    bool common = false;
    for (int i = 0; i + 1 < t.size(); ++i) {
        if (t.code(i) == 100) {
            if (common)
                return false;
            common = t.toUtf8(i) == "AcDbEntity";
        } else if (common && (t.code(i) == 92 || t.code(i) == 160) && t.code(i + 1) == 310) {
            return true;
        }
    }
    return false;
}

void VersionConverter::countDropped(const Object* o)
{
    m_droppedKinds[QString::fromLatin1(o->dxfName())] += 1;
    if (!m_report)
        return;
    if (o->isKindOf<Entity>())
        ++m_report->entitiesDropped;
    else
        ++m_report->objectsDropped;
}

bool VersionConverter::needsFilter(const TagList& t) const
{
    for (int i = 0; i < t.size(); ++i) {
        const int c = t.code(i);
        if (c >= 0 && c < int(m_dropCode.size()) && m_dropCode[size_t(c)])
            return true;
    }
    return false;
}

void VersionConverter::beginBlock(const BlockTableRecord* r) { m_owner = handleOf(r); }

VersionConverter::Action VersionConverter::object(const Object* o, TagList& out)
{
    const bool sub = o->isKindOf<Vertex>() || o->isKindOf<Attribute>() || o->isKindOf<SequenceEnd>();
    if (!sub && o->isKindOf<Entity>())
        m_lastMain = handleOf(o);
    if (!knownToTarget(o) && !keptDrawn(o)) {
        countDropped(o);
        return Action::Drop;
    }
    out.clear();
    if (m_fromR12 && !m_toR12) {
        upgraded(o, out);
        return Action::Replace;
    }
    if (o->isKindOf<Polyline>() && !m_lwpolyline) {
        lwpolylineToPolyline(o, out);
        if (m_report)
            ++m_report->entitiesConverted;
        return Action::Replace;
    }
    if (m_toR12 && o->isKindOf<MText>()) {
        mtextToText(o, out);
        if (m_report)
            ++m_report->entitiesConverted;
        return Action::Replace;
    }
    if (m_toR12 || needsFilter(o->groups())) {
        filtered(o, out);
        return Action::Replace;
    }
    return Action::Keep;
}

// The subclass marker of an attribute's own part (before the object's body end), or -1.
static int attributePart(const TagList& t, int body)
{
    for (int i = 0; i < body; ++i)
        if (t.code(i) == 100 && (t.toUtf8(i) == "AcDbAttribute" || t.toUtf8(i) == "AcDbAttributeDefinition"))
            return i;
    return -1;
}

// Copies the groups the target knows; a true colour becomes the nearest index in group 62.
void VersionConverter::filtered(const Object* o, TagList& out, int from)
{
    const TagList& t = o->groups();
    out.appendString(0, std::string_view(o->dxfName()));
    const int before = std::min(int(o->handleWrittenAfter()), t.size());
    for (int i = from; i < before; ++i)
        out.append(t, i, i + 1);
    if (o->handle() != 0)
        out.appendHandle(o->isKindOf<DimStyleTableRecord>() ? 105 : 5, o->handle());
    const int body = o->bodyEnd();
    const int trueColor = m_trueColor ? -1 : t.find(420, 0, body);
    const int oldIndex = trueColor >= 0 ? t.find(62, 0, body) : -1;
    // A multi-line attribute's own part ends in its text's flag (71), a lock flag (72) and the
    // text's place (11/21/31): in R12 those codes are the single-line text's generation flags,
    // justification and alignment point, so they go with the embedded text.
    const int multiLineFrom = m_toR12 && t.find(101, 0, body) >= 0 ? attributePart(t, body) : -1;
    for (int i = before; i < t.size(); ++i) {
        const int c = t.code(i);
        if (multiLineFrom >= 0 && i > multiLineFrom && i < body && (c == 71 || c == 72 || c == 11 || c == 21 || c == 31))
            continue;
        if (m_toR12 && c == 102 && i < body) {
            while (i < t.size() && !(t.code(i) == 102 && t.toUtf8(i) == "}"))
                ++i;
            continue;
        }
        if (m_toR12 && c == 101 && i < body) {
            // An embedded object (the multi-line text of an attribute) has no R12 form.
            i = body - 1;
            continue;
        }
        if (i == oldIndex)
            continue;
        if (i == trueColor) {
            // The nearest index keeps the sign of a layer's colour (negative: layer off).
            const int index = rgbToIndex(uint32_t(t.toInt(i)) & 0xFFFFFF);
            const bool off = oldIndex >= 0 && t.toInt(oldIndex) < 0;
            out.appendInt(62, off ? -index : index);
            continue;
        }
        if (i < body && c >= 0 && c < int(m_dropCode.size()) && m_dropCode[size_t(c)])
            continue;
        out.append(t, i, i + 1);
    }
}

// The common entity groups the target knows, in order (a true colour as its nearest index).
void VersionConverter::commonEntityGroups(const TagList& t, TagList& out) const
{
    int body = t.find(1001);
    if (body < 0)
        body = t.size();
    const int trueColor = m_trueColor ? -1 : t.find(420, 0, body);
    for (int i = 0; i < body; ++i) {
        const int c = t.code(i);
        if (!isCommonEntityCode(c))
            continue;
        if (i == trueColor) {
            out.appendInt(62, rgbToIndex(uint32_t(t.toInt(i)) & 0xFFFFFF));
            continue;
        }
        if (c == 62 && trueColor >= 0)
            continue;
        if (m_dropCode[size_t(c)])
            continue;
        out.append(t, i, i + 1);
    }
}

void VersionConverter::ownerAndMarkers(TagList& out, uint64_t handle, uint64_t owner, bool entity, const char* marker)
{
    if (handle != 0)
        out.appendHandle(5, handle);
    if (m_toR12)
        return;
    out.appendHandle(330, owner);
    if (entity)
        out.appendString(100, std::string_view("AcDbEntity"));
    if (marker)
        out.appendString(100, std::string_view(marker));
}

void VersionConverter::lwpolylineToPolyline(const Object* o, TagList& out)
{
    const TagList& t = o->groups();
    int body = o->bodyEnd();
    const int flags = int(o->getInt(70, 0));
    const double width = o->getDouble(43, 0.0);
    const double elevation = o->getDouble(38, 0.0);
    const bool r13 = !m_toR12;
    const uint64_t owner = m_owner;
    const uint64_t self = o->handle();
    out.appendString(0, std::string_view("POLYLINE"));
    ownerAndMarkers(out, self, owner, r13, nullptr);
    commonEntityGroups(t, out);
    if (r13)
        out.appendString(100, std::string_view("AcDb2dPolyline"));
    out.appendInt(66, 1);
    out.appendPoint(10, Point3d{0, 0, elevation});
    if (o->hasGroup(39))
        out.appendDouble(39, o->getDouble(39));
    out.appendInt(70, flags & (1 | 128));
    if (width != 0.0) {
        out.appendDouble(40, width);
        out.appendDouble(41, width);
    }
    if (o->hasGroup(210))
        out.appendPoint(210, o->getPoint(210, {0, 0, 1}));
    const int layer = t.find(8, 0, body);
    auto vertexHead = [&](const char* name) {
        out.appendString(0, std::string_view(name));
        ownerAndMarkers(out, self ? newHandle() : 0, self, r13, nullptr);
        if (layer >= 0)
            out.append(t, layer, layer + 1);
    };
    // Vertices: 10/20 start one, 40/41/42 belong to the vertex before them.
    int i = t.find(10, 0, body);
    while (i >= 0 && i < body) {
        const double x = t.toDouble(i);
        const double y = i + 1 < body && t.code(i + 1) == 20 ? t.toDouble(i + 1) : 0.0;
        double sw = width, ew = width, bulge = 0.0;
        int k = i + 1;
        for (; k < body && t.code(k) != 10; ++k) {
            if (t.code(k) == 40)
                sw = t.toDouble(k);
            else if (t.code(k) == 41)
                ew = t.toDouble(k);
            else if (t.code(k) == 42)
                bulge = t.toDouble(k);
        }
        vertexHead("VERTEX");
        if (r13) {
            out.appendString(100, std::string_view("AcDbVertex"));
            out.appendString(100, std::string_view("AcDb2dVertex"));
        }
        out.appendPoint(10, Point3d{x, y, 0.0});
        if (sw != 0.0)
            out.appendDouble(40, sw);
        if (ew != 0.0)
            out.appendDouble(41, ew);
        if (bulge != 0.0)
            out.appendDouble(42, bulge);
        out.appendInt(70, 0);
        i = k < body ? k : -1;
    }
    vertexHead("SEQEND");
    (void)body;
}

void VersionConverter::mtextToText(const Object* o, TagList& out)
{
    const auto* m = cast<MText>(o);
    const TagList& t = o->groups();
    const Point3d at = m->location();
    const double h = m->textHeight() > 0.0 ? m->textHeight() : 1.0;
    double angle = o->getDouble(50, 0.0, "AcDbMText") * kDegToRad;
    if (o->hasGroup(11, "AcDbMText")) {
        const Vector3d d = m->direction();
        angle = std::atan2(d.y, d.x);
    }
    const int attach = std::clamp(m->attachment(), 1, 9);
    const int horizontal = (attach - 1) % 3;  // 0 left, 1 centre, 2 right
    const int vertical = 3 - (attach - 1) / 3;  // 3 top, 2 middle, 1 bottom
    const double spacing = h * 5.0 / 3.0 * (o->hasGroup(44) ? o->getDouble(44, 1.0) : 1.0);
    const QByteArray style = m->styleName().toUtf8();
    const QByteArray text = m->contents().toUtf8();
    const std::vector<std::string> lines = plainParagraphs(std::string_view(text.constData(), size_t(text.size())));
    const int n = int(lines.size());
    // Lines run down from the first; middle and bottom attachments move the block up.
    const double lift = vertical == 3 ? 0.0 : vertical == 2 ? (n - 1) * spacing / 2.0 : (n - 1) * spacing;
    const double c = std::cos(angle), s = std::sin(angle);
    for (int k = 0; k < n; ++k) {
        const double dy = lift - k * spacing;
        const Point3d p{at.x - s * dy, at.y + c * dy, at.z};
        out.appendString(0, std::string_view("TEXT"));
        const uint64_t handle = o->handle() == 0 ? 0 : (k == 0 ? o->handle() : newHandle());
        ownerAndMarkers(out, handle, m_owner, !m_toR12, nullptr);
        commonEntityGroups(t, out);
        if (!m_toR12)
            out.appendString(100, std::string_view("AcDbText"));
        out.appendPoint(10, p);
        out.appendDouble(40, h);
        out.appendString(1, std::string_view(lines[size_t(k)]));
        if (angle != 0.0)
            out.appendDouble(50, angle / kDegToRad);
        out.appendString(7, std::string_view(style.constData(), size_t(style.size())));
        if (horizontal != 0 || vertical != 1) {
            out.appendInt(72, horizontal);
            out.appendPoint(11, p);
        }
        if (!m_toR12)
            out.appendString(100, std::string_view("AcDbText"));
        if (horizontal != 0 || vertical != 1)
            out.appendInt(73, vertical);
    }
}

// An R12 object in R13+ form: handle, owner, subclass markers in front of their groups.
void VersionConverter::upgraded(const Object* o, TagList& out)
{
    const TagList& t = o->groups();
    const char* name = o->dxfName();
    out.appendString(0, std::string_view(name));
    const int body = o->bodyEnd();
    auto copyRest = [&](int from, auto skip) {
        for (int i = from; i < t.size(); ++i) {
            const int c = t.code(i);
            if (i < body && (c == 5 || c == 105 || c == 100 || c == 330 || skip(c)))
                continue;
            if (i < body && (c == 2 || c == 3) && o->isKindOf<BlockBegin>()) {
                const std::string_view v = t.toUtf8(i);
                if (v.size() == kModelR12.size() && QLatin1StringView(v.data(), qsizetype(v.size())).compare(QLatin1StringView("$MODEL_SPACE"), Qt::CaseInsensitive) == 0) {
                    out.appendString(c, std::string_view("*Model_Space"));
                    continue;
                }
                if (v.size() == kPaperR12.size() && QLatin1StringView(v.data(), qsizetype(v.size())).compare(QLatin1StringView("$PAPER_SPACE"), Qt::CaseInsensitive) == 0) {
                    out.appendString(c, std::string_view("*Paper_Space"));
                    continue;
                }
            }
            out.append(t, i, i + 1);
        }
    };
    if (o->isKindOf<SymbolTable>()) {
        const auto* table = static_cast<const SymbolTable*>(o);
        out.appendString(2, table->tableName());
        out.appendHandle(5, handleOf(o));
        out.appendHandle(330, 0);
        out.appendString(100, std::string_view("AcDbSymbolTable"));
        bool first = true;
        copyRest(0, [&](int c) {
            if (c == 2 && first) {
                first = false;
                return true;
            }
            return false;
        });
        return;
    }
    const std::vector<std::string_view>& parts = markersOf(o->isA());
    if (o->isKindOf<SymbolTableRecord>()) {
        const SymbolTable* table = m_db.table(QString::fromLatin1(name));
        out.appendHandle(o->isKindOf<DimStyleTableRecord>() ? 105 : 5, handleOf(o));
        out.appendHandle(330, table ? handleOf(table) : 0);
        for (std::string_view m : parts)
            out.appendString(100, m);
        copyRest(0, [](int) { return false; });
        return;
    }
    // Entities.
    const bool sub = o->isKindOf<Vertex>() || o->isKindOf<Attribute>() || o->isKindOf<SequenceEnd>();
    out.appendHandle(5, handleOf(o));
    out.appendHandle(330, sub ? m_lastMain : m_owner);
    out.appendString(100, std::string_view("AcDbEntity"));
    commonEntityGroups(t, out);
    if (o->isKindOf<BlockBegin>() || o->isKindOf<BlockEnd>()) {
        if (t.find(8, 0, body) < 0)
            out.appendString(8, std::string_view("0"));
        out.appendString(100, std::string_view(o->isKindOf<BlockBegin>() ? "AcDbBlockBegin" : "AcDbBlockEnd"));
        copyRest(0, [](int c) { return isCommonEntityCode(c); });
        return;
    }
    const Split split = splitOf(o);
    // TEXT has a second AcDbText segment.
    const bool secondText = split == Split::Text && parts.size() == 2;
    const int last = int(parts.size()) - 1 + (secondText ? 1 : 0);
    if (last == 0) {  // a kind without its own marker keeps its groups after the entity's
        for (int i = 0; i < body; ++i) {
            const int c = t.code(i);
            if (!(c == 5 || c == 105 || c == 100 || c == 330 || isCommonEntityCode(c)))
                out.append(t, i, i + 1);
        }
    }
    for (int seg = 1; seg <= last; ++seg) {
        out.appendString(100, parts[std::min<size_t>(size_t(seg), parts.size() - 1)]);
        for (int i = 0; i < body; ++i) {
            const int c = t.code(i);
            if (c == 5 || c == 105 || c == 100 || c == 330 || isCommonEntityCode(c))
                continue;
            if (std::min(segmentOf(split, c, last), last) == seg)
                out.append(t, i, i + 1);
        }
    }
    out.append(t, body, t.size());
}

const std::vector<std::string_view>& VersionConverter::markersOf(const ClassInfo* c)
{
    auto [it, inserted] = m_markers.try_emplace(c);
    if (inserted) {
        // The markers are static texts: views into them stay valid.
        std::string_view all(c->markers);
        while (!all.empty()) {
            const size_t bar = all.find('|');
            it->second.push_back(all.substr(0, bar));
            all = bar == std::string_view::npos ? std::string_view() : all.substr(bar + 1);
        }
        if (it->second.empty())
            it->second.push_back("AcDbEntity");
    }
    return it->second;
}

bool VersionConverter::table(const SymbolTable* t, TagList& out)
{
    if (!(m_fromR12 && !m_toR12))
        return false;
    if (t == m_db.linetypeTable()) {
        // R13+ drawings list the ByBlock and ByLayer linetypes that R12 files leave out.
        out.clear();
        upgraded(t, out);
        TagList record;
        for (const SymbolTableRecord* r : t->records()) {
            if (r->isErased())
                continue;
            record.clear();
            upgraded(r, record);
            out.append(record);
            if (r->isSynthetic()) {
                out.appendInt(70, 0);
                out.appendString(3, std::string_view(""));
                out.appendInt(72, 65);
                out.appendInt(73, 0);
                out.appendDouble(40, 0.0);
            }
        }
        out.appendString(0, std::string_view("ENDTAB"));
        return true;
    }
    if (t != m_db.blockTable())
        return false;
    out.clear();
    out.appendString(0, std::string_view("TABLE"));
    out.appendString(2, std::string_view("BLOCK_RECORD"));
    out.appendHandle(5, m_blockTable);
    out.appendHandle(330, 0);
    out.appendString(100, std::string_view("AcDbSymbolTable"));
    const BlockTableRecord* model = m_db.modelSpace();
    const BlockTableRecord* paper = m_db.paperSpace();
    // The table's count leaves out the model and paper space, as the block control of a DWG
    // does: counted in, they read as two erased records.
    int n = 0;
    for (const SymbolTableRecord* r : t->records())
        n += !r->isErased() && r != model && r != paper;
    out.appendInt(70, n);
    for (const SymbolTableRecord* r : t->records()) {
        const auto* b = cast<BlockTableRecord>(r);
        if (!b || b->isErased())
            continue;
        out.appendString(0, std::string_view("BLOCK_RECORD"));
        out.appendHandle(5, handleOf(b));
        out.appendHandle(330, m_blockTable);
        out.appendString(100, std::string_view("AcDbSymbolTableRecord"));
        out.appendString(100, std::string_view("AcDbBlockTableRecord"));
        out.appendString(2, b->name());
        out.appendHandle(340, b == model ? m_modelLayout : b == paper ? m_paperLayout : 0);
    }
    out.appendString(0, std::string_view("ENDTAB"));
    return true;
}

void VersionConverter::extraObjects(TagList& out)
{
    out.clear();
    if (!addsObjects() || m_db.namedObjectsDictionary())
        return;
    auto dictionary = [&](uint64_t h, uint64_t owner) {
        out.appendString(0, std::string_view("DICTIONARY"));
        out.appendHandle(5, h);
        out.appendHandle(330, owner);
        out.appendString(100, std::string_view("AcDbDictionary"));
        out.appendInt(281, 1);
    };
    dictionary(m_rootDict, 0);
    out.appendString(3, std::string_view("ACAD_GROUP"));
    out.appendHandle(350, m_groupDict);
    out.appendString(3, std::string_view("ACAD_LAYOUT"));
    out.appendHandle(350, m_layoutDict);
    dictionary(m_groupDict, m_rootDict);
    const BlockTableRecord* paper = m_db.paperSpace();
    dictionary(m_layoutDict, m_rootDict);
    if (paper) {
        out.appendString(3, std::string_view("Layout1"));
        out.appendHandle(350, m_paperLayout);
    }
    out.appendString(3, std::string_view("Model"));
    out.appendHandle(350, m_modelLayout);
    auto layout = [&](uint64_t h, const char* name, int flags, int order, const BlockTableRecord* record) {
        out.appendString(0, std::string_view("LAYOUT"));
        out.appendHandle(5, h);
        out.appendHandle(330, m_layoutDict);
        out.appendString(100, std::string_view("AcDbPlotSettings"));
        out.appendString(1, std::string_view(""));
        out.appendString(2, std::string_view("none_device"));
        out.appendString(4, std::string_view(""));
        out.appendString(6, std::string_view(""));
        for (int c = 40; c <= 49; ++c)
            out.appendDouble(c, 0.0);
        out.appendDouble(140, 0.0);
        out.appendDouble(141, 0.0);
        out.appendDouble(142, 1.0);
        out.appendDouble(143, 1.0);
        out.appendInt(70, 688);
        out.appendInt(72, 0);
        out.appendInt(73, 0);
        out.appendInt(74, 5);
        out.appendString(7, std::string_view(""));
        out.appendInt(75, 16);
        out.appendDouble(147, 1.0);
        out.appendDouble(148, 0.0);
        out.appendDouble(149, 0.0);
        out.appendString(100, std::string_view("AcDbLayout"));
        out.appendString(1, std::string_view(name));
        out.appendInt(70, flags);
        out.appendInt(71, order);
        out.appendPoint(10, {0, 0, 0}, false);
        out.appendPoint(11, {12, 9, 0}, false);
        out.appendPoint(12, {0, 0, 0});
        out.appendPoint(14, {0, 0, 0});
        out.appendPoint(15, {0, 0, 0});
        out.appendDouble(146, 0.0);
        out.appendPoint(13, {0, 0, 0});
        out.appendPoint(16, {1, 0, 0});
        out.appendPoint(17, {0, 1, 0});
        out.appendInt(76, 0);
        out.appendHandle(330, handleOf(record));
    };
    layout(m_modelLayout, "Model", 1, 0, m_db.modelSpace());
    if (paper)
        layout(m_paperLayout, "Layout1", 1, 1, paper);
}

void VersionConverter::finish(HostServices* services) const
{
    if (!services)
        return;
    const QString target = versionName(m_target);
    for (auto it = m_droppedKinds.constBegin(); it != m_droppedKinds.constEnd(); ++it)
        services->auditPrintReport(QStringLiteral("%1 %2 left out: %3 has no such objects").arg(it.value()).arg(it.key(), target));
    if (m_report && m_report->entitiesConverted > 0)
        services->auditPrintReport(
            QStringLiteral("%1 entities converted for %2").arg(m_report->entitiesConverted).arg(target));
}

}  // namespace kit::detail
