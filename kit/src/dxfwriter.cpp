#include "dxfwriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "kit/arena.h"
#include "number_text.h"
#include "version_convert.h"

namespace kit {

namespace {
constexpr std::string_view kEol = "\r\n";

// Model space and the active paper space keep their entities in the ENTITIES section.
bool writtenInEntitiesSection(const BlockTableRecord* r)
{
    const QString n = r->name();
    return r->isModelSpace() || n.compare(QStringLiteral("*Paper_Space"), Qt::CaseInsensitive) == 0;
}
}  // namespace

DxfWriter::DxfWriter(const Database& db, std::string& out, ProgressMeter* meter)
    : m_db(db), m_out(out), m_meter(meter)
{
    m_stepEvery = std::max<size_t>(1, db.m_store.size() / 100);
    m_nextStep = m_stepEvery;
    m_r12 = db.version() <= Version::AC1009;
    m_codec.setUtf8(isUnicodeVersion(db.version()));
    const QByteArray cp = db.codePage().toLatin1();
    m_codec.setCodePage(std::string_view(cp.constData(), size_t(cp.size())));
}

DxfWriter::DxfWriter(const Database& db, std::string& out, ProgressMeter* meter, detail::VersionConverter* conv, bool binary)
    : DxfWriter(db, out, meter)
{
    m_conv = conv;
    m_binary = binary;
    if (conv) {
        m_r12 = conv->target() <= Version::AC1009;
        m_codec.setUtf8(isUnicodeVersion(conv->target()));
    }
}

void DxfWriter::endValue()
{
    if (m_binary)
        m_out.push_back('\0');
    else
        m_out.append(kEol);
}

namespace {
// The code lines of ASCII DXF ("  0\r\n", " 10\r\n", "1001\r\n"), made once: codes are
// right-aligned in three columns.
struct CodeLines {
    static constexpr int kLast = 1071;
    char text[kLast + 1][8];
    uint8_t size[kLast + 1];
    constexpr CodeLines() : text(), size()
    {
        for (int c = 0; c <= kLast; ++c) {
            const int n = c >= 1000 ? 4 : c >= 100 ? 3 : c >= 10 ? 2 : 1;
            int k = 0;
            for (; k < 3 - n; ++k)
                text[c][k] = ' ';
            for (int d = n - 1, v = c; d >= 0; --d, v /= 10)
                text[c][k + d] = char('0' + v % 10);
            k += n;
            text[c][k++] = '\r';
            text[c][k++] = '\n';
            size[c] = uint8_t(k);
        }
    }
};
constexpr CodeLines kCodeLines;
const CodeLines& codeLines() { return kCodeLines; }

// What a text holds: control characters (below 0x20), bytes past ASCII. Eight bytes a step:
// every text of the drawing passes here.
struct TextKinds {
    bool control = false;
    bool ascii = true;
};

TextKinds textKinds(std::string_view s)
{
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    uint64_t below = 0, any = 0;
    size_t i = 0;
    auto word = [&](size_t at) {
        uint64_t w;
        std::memcpy(&w, s.data() + at, 8);
        any |= w;
        below |= (w - kOnes * 0x20) & ~w;  // the high bit of a byte below 0x20 (any one found is)
    };
    for (; i + 8 <= s.size(); i += 8)
        word(i);
    if (i < s.size() && s.size() >= 8) {
        word(s.size() - 8);  // the rest, as the last eight bytes
        i = s.size();
    }
    TextKinds k{(below & kHigh) != 0, (any & kHigh) == 0};
    for (; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        k.control = k.control || c < 0x20;
        k.ascii = k.ascii && c < 0x80;
    }
    return k;
}

// Printable ASCII only: written as it is in every code page.
bool plainText(std::string_view s)
{
    const TextKinds k = textKinds(s);
    return !k.control && k.ascii;
}

// A handle in upper-case hexadecimal; returns its length (buf holds at least 17 bytes).
size_t hexText(char* buf, uint64_t h)
{
    const auto r = std::to_chars(buf, buf + 17, h, 16);
    for (char* p = buf; p < r.ptr; ++p)
        *p = *p >= 'a' ? char(*p - 'a' + 'A') : *p;
    return size_t(r.ptr - buf);
}

// An integer right-aligned in width columns, as printf's "%6lld" gives it; returns its length.
size_t paddedInteger(char* buf, int64_t v, int width)
{
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    const int n = int(r.ptr - digits);
    const int pad = n < width ? width - n : 0;
    std::memset(buf, ' ', size_t(pad));
    std::memcpy(buf + pad, digits, size_t(n));
    return size_t(pad + n);
}
}  // namespace

void DxfWriter::code(int c)
{
    if (m_binary) {
        // R12 binary DXF has one-byte codes (255 escapes a two-byte one), later ones two bytes.
        if (m_r12) {
            if (c < 255) {
                m_out.push_back(char(c));
                return;
            }
            m_out.push_back(char(255));
        }
        m_out.push_back(char(c & 0xFF));
        m_out.push_back(char((c >> 8) & 0xFF));
        return;
    }
    if (c >= 0 && c <= CodeLines::kLast) {
        const CodeLines& lines = codeLines();
        m_out.append(lines.text[c], lines.size[c]);
        return;
    }
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, c);
    const size_t n = size_t(r.ptr - buf);
    if (n < 3)
        m_out.append(3 - n, ' ');
    m_out.append(buf, n);
    m_out.append(kEol);
}

// A group of ASCII DXF whose value is short text in the file's form: its code line and value
// line in one append.
void DxfWriter::line(int c, const char* value, size_t n)
{
    if (m_binary || c < 0 || c > CodeLines::kLast || n > 48) {
        raw(c, std::string_view(value, n));
        return;
    }
    const CodeLines& lines = codeLines();
    char buf[64];
    const size_t k = lines.size[c];
    std::memcpy(buf, lines.text[c], 8);
    if (n > 0)  // an empty text may come as a null pointer
        std::memcpy(buf + k, value, n);
    buf[k + n] = '\r';
    buf[k + n + 1] = '\n';
    m_out.append(buf, k + n + 2);
}

namespace {

// A text with its control characters in caret form ("^J" for a line feed): a line break in a
// group's value would split the group.
std::string caretEscaped(std::string_view utf8)
{
    std::string clean;
    clean.reserve(utf8.size() + 8);
    for (char ch : utf8) {
        if (static_cast<unsigned char>(ch) < 0x20) {
            clean.push_back('^');
            clean.push_back(char(ch + 0x40));
        } else {
            clean.push_back(ch);
        }
    }
    return clean;
}

}  // namespace

void DxfWriter::str(int c, std::string_view utf8, bool lasting)
{
    if (!m_binary && plainText(utf8)) {
        line(c, utf8.data(), utf8.size());
        return;
    }
    // Control characters (a line break would split the group) are written in caret form.
    const TextKinds kinds = textKinds(utf8);
    const bool control = kinds.control;
    if (m_groups) {
        if (!control && (kinds.ascii || m_codec.isUtf8())) {
            m_groups->text(c, utf8, lasting);  // the file's form is the text itself
            return;
        }
        const std::string clean = control ? caretEscaped(utf8) : std::string();
        m_text.clear();
        m_codec.encode(control ? std::string_view(clean) : utf8, m_text);
        m_groups->text(c, m_text, false);
        return;
    }
    code(c);
    if (control) {
        m_codec.encode(caretEscaped(utf8), m_out);
    } else {
        m_codec.encode(utf8, m_out);
    }
    endValue();
}

void DxfWriter::handle(int c, uint64_t h)
{
    if (m_groups) {
        m_groups->handle(c, h);  // a format writer takes the number as it is
        return;
    }
    char buf[24];
    line(c, buf, hexText(buf, h));
}

void DxfWriter::raw(int c, std::string_view bytes)
{
    if (m_groups) {
        m_groups->text(c, bytes, false);
        return;
    }
    code(c);
    m_out.append(bytes);
    endValue();
}

void DxfWriter::passOn()
{
    (*m_sink)(m_out);
    m_out.clear();
}

void DxfWriter::tag(const TagList& t, int i)
{
    if (m_sink && m_out.size() >= kPart)
        passOn();
    const Tag& g = t.at(i);
    // Binary DXF gives binary-data codes a length byte, so a text kept under one (hexadecimal
    // that did not decode) goes out as chunks of its bytes, as a zero-terminated string would
    // break the file.
    if (m_binary && ((g.type != ValueType::String && g.type != ValueType::Handle) || valueTypeOf(g.code) == ValueType::Binary)) {
        binaryValue(t, i);
        return;
    }
    char buf[64];
    switch (g.type) {
    case ValueType::String:
        str(g.code, t.toUtf8(i), &t != &m_scratch);
        return;
    case ValueType::Binary: {
        code(g.code);
        static const char hex[] = "0123456789ABCDEF";
        const std::string_view bytes = t.toUtf8(i);
        const size_t at = m_out.size();
        m_out.resize(at + 2 * bytes.size());
        char* o = m_out.data() + at;
        for (unsigned char b : bytes) {
            *o++ = hex[b >> 4];
            *o++ = hex[b & 15];
        }
        m_out.append(kEol);
        return;
    }
    case ValueType::Handle:
        handle(g.code, g.h);
        return;
    case ValueType::Double: {
        size_t n;
        if (std::isfinite(g.d)) {
            // 16 digits, except next to the largest double, where they round past it and the
            // text would not read back: there the shortest exact form.
            constexpr double kLargest16Digits = 1.797693134862315e308;
            n = std::fabs(g.d) <= kLargest16Digits ? detail::formatReal16(buf, g.d)
                                                    : size_t(std::to_chars(buf, buf + sizeof buf, g.d).ptr - buf);
            bool pointOrExponent = false;
            for (size_t k = 0; k < n; ++k)
                pointOrExponent = pointOrExponent || buf[k] == '.' || buf[k] == 'e';
            if (!pointOrExponent) {
                buf[n++] = '.';
                buf[n++] = '0';
            }
        } else {
            n = size_t(std::snprintf(buf, sizeof buf, "0.0"));
        }
        line(g.code, buf, n);
        return;
    }
    case ValueType::Int16:
    case ValueType::Bool:
        line(g.code, buf, paddedInteger(buf, g.i, 6));
        return;
    case ValueType::Int32:
    case ValueType::Int64:
        line(g.code, buf, paddedInteger(buf, g.i, 9));
        return;
    }
}

void DxfWriter::tags(const TagList& t)
{
    for (int i = 0; i < t.size(); ++i)
        tag(t, i);
}

void DxfWriter::object(const Object* o)
{
    if (m_meter && ++m_written >= m_nextStep && m_steps < 100) {
        m_nextStep += m_stepEvery;
        ++m_steps;
        m_meter->meterProgress();
    }
    if (m_conv) {
        switch (m_conv->object(o, m_scratch)) {
        case detail::VersionConverter::Action::Keep:
            break;
        case detail::VersionConverter::Action::Drop:
            return;
        case detail::VersionConverter::Action::Replace:
            tags(m_scratch);
            return;
        }
    }
    str(0, o->dxfName(), true);  // the names live as long as the program
    const TagList& t = o->groups();
    const int before = std::min(int(o->handleWrittenAfter()), t.size());
    for (int i = 0; i < before; ++i)
        tag(t, i);
    if (o->handle() != 0)
        handle(o->isKindOf<DimStyleTableRecord>() ? 105 : 5, o->handle());
    // References to erased objects are left out: reactors, an erased extension dictionary,
    // dictionary entries and group members (the rest is written as it is).
    const bool dictionary = o->isKindOf<Dictionary>();
    const bool group = o->isKindOf<Group>();
    const int body = o->bodyEnd();
    bool inReactors = false;
    for (int i = before; i < t.size(); ++i) {
        const int c = t.code(i);
        if (i < body) {
            if (c == 102) {
                const std::string_view v = t.toUtf8(i);
                inReactors = v == "{ACAD_REACTORS";
                if (v == "{ACAD_XDICTIONARY" && i + 1 < t.size() && t.code(i + 1) == 360 && erased(t.toHandle(i + 1))) {
                    while (i < t.size() && !(t.code(i) == 102 && t.toUtf8(i) == "}"))
                        ++i;
                    continue;
                }
            } else if (c == 330 && inReactors && erased(t.toHandle(i))) {
                continue;
            } else if (dictionary && c == 3 && i + 1 < body && (t.code(i + 1) == 350 || t.code(i + 1) == 360)
                       && erased(t.toHandle(i + 1))) {
                ++i;
                continue;
            } else if (group && c == 340 && erased(t.toHandle(i))) {
                continue;
            }
        }
        tag(t, i);
    }
}

bool DxfWriter::erased(uint64_t handle) const
{
    const Object* o = m_db.getObjectId(handle).object();
    return o && (o->isErased() || (m_conv && m_conv->dropped(o)));
}

void DxfWriter::entity(const Entity* e)
{
    if (e->isErased())
        return;
    if (m_conv && m_conv->dropped(e)) {
        object(e);  // counted there; its vertices or attributes go with it
        return;
    }
    object(e);
    for (const Entity* s : e->subEntities()) {
        if (!s->isErased())
            object(s);
    }
    if (e->sequenceEnd())
        object(e->sequenceEnd());
}

void DxfWriter::beginSection(const char* name)
{
    raw(0, "SECTION");
    raw(2, name);
}

void DxfWriter::endSection() { raw(0, "ENDSEC"); }

void DxfWriter::header()
{
    beginSection("HEADER");
    if (m_conv) {
        m_scratch.clear();
        m_conv->header(m_db.header().groups(), m_scratch);
    }
    const TagList& t = m_conv ? m_scratch : m_db.header().groups();
    if (!m_db.header().has(QStringLiteral("$ACADVER"))) {
        raw(9, "$ACADVER");
        const QByteArray v = versionName(m_conv ? m_conv->target() : m_db.version()).toLatin1();
        raw(1, std::string_view(v.constData(), size_t(v.size())));
    }
    const uint64_t seed = m_conv ? m_conv->handleSeed() : m_db.nextHandle();
    for (int i = 0; i < t.size(); ++i) {
        // $HANDSEED follows the handles given out since reading.
        if (t.code(i) == 5 && i > 0 && t.code(i - 1) == 9 && t.toUtf8(i - 1) == "$HANDSEED"
            && t.type(i) == ValueType::Handle && t.toHandle(i) < seed) {
            handle(5, seed);
            continue;
        }
        tag(t, i);
    }
    endSection();
}

void DxfWriter::classes()
{
    beginSection("CLASSES");
    for (const TagList& c : m_db.classes()) {
        raw(0, "CLASS");
        tags(c);
    }
    endSection();
}

void DxfWriter::tablesSection()
{
    beginSection("TABLES");
    for (const SymbolTable* t : m_db.tables()) {
        if (m_conv && m_conv->table(t, m_scratch)) {
            tags(m_scratch);
            continue;
        }
        if (!t->inFile()
            && std::none_of(t->records().begin(), t->records().end(),
                            [](const SymbolTableRecord* r) { return !r->isErased() && !r->isSynthetic(); }))
            continue;
        if (m_r12 && t->tableName() == QLatin1StringView("BLOCK_RECORD"))
            continue;
        object(t);
        for (const SymbolTableRecord* r : t->records()) {
            if (r->isErased())
                continue;
            if (r->isSynthetic())
                continue;
            object(r);
        }
        raw(0, "ENDTAB");
    }
    endSection();
}

void DxfWriter::blocks()
{
    beginSection("BLOCKS");
    std::vector<const BlockTableRecord*> order(m_db.m_blocksSection.begin(), m_db.m_blocksSection.end());
    // Records added since reading follow in table order.
    if (SymbolTable* bt = m_db.blockTable()) {
        std::unordered_set<const BlockTableRecord*> known(order.begin(), order.end());
        for (const SymbolTableRecord* r : bt->records()) {
            auto* b = cast<BlockTableRecord>(r);
            if (b && b->blockBegin() && !known.count(b))
                order.push_back(b);
        }
    }
    for (const BlockTableRecord* r : order) {
        if (r->isErased() || !r->blockBegin())
            continue;
        if (m_conv)
            m_conv->beginBlock(r);
        object(r->blockBegin());
        if (!writtenInEntitiesSection(r)) {
            for (const Entity* e : r->entities())
                entity(e);
        }
        if (r->blockEnd())
            object(r->blockEnd());
        else
            raw(0, "ENDBLK");
    }
    endSection();
}

void DxfWriter::entities()
{
    beginSection("ENTITIES");
    std::vector<const BlockTableRecord*> spaces;
    if (SymbolTable* bt = m_db.blockTable()) {
        for (const SymbolTableRecord* r : bt->records()) {
            auto* b = cast<BlockTableRecord>(r);
            if (b && !b->isErased() && writtenInEntitiesSection(b))
                spaces.push_back(b);
        }
    }
    // Model space first.
    std::stable_sort(spaces.begin(), spaces.end(),
                     [](const BlockTableRecord* a, const BlockTableRecord* b) { return a->isModelSpace() && !b->isModelSpace(); });
    for (const BlockTableRecord* r : spaces) {
        if (m_conv)
            m_conv->beginBlock(r);
        for (const Entity* e : r->entities())
            entity(e);
    }
    endSection();
}

void DxfWriter::objects()
{
    beginSection("OBJECTS");
    for (const Object* o : m_db.objects()) {
        if (!o->isErased())
            object(o);
    }
    if (m_conv) {
        m_conv->extraObjects(m_scratch);
        tags(m_scratch);
    }
    endSection();
}

void DxfWriter::rawSection(const RawSection& s)
{
    const QByteArray n = s.name.toLatin1();
    beginSection(n.constData());
    tags(s.groups);
    endSection();
}

void DxfWriter::writeTo(const Sink& sink)
{
    m_sink = &sink;
    write();
    if (!m_out.empty())
        passOn();
    m_sink = nullptr;
}

void DxfGroupSink::handle(int code, uint64_t value)
{
    char buf[24];
    text(code, std::string_view(buf, hexText(buf, value)), false);
}

void DxfWriter::writeGroupsTo(DxfGroupSink& sink)
{
    m_groups = &sink;
    m_binary = true;
    size_t groups = 0;
    for (const auto& o : m_db.m_store)
        groups += size_t(o->groups().size());
    sink.expect(groups, m_db.m_store.size());
    write();
    m_groups = nullptr;
}

void DxfWriter::write()
{
    if (m_groups) {
        // Nothing is written into out.
    } else if (m_sink) {
        // One part and the longest groups that may follow it before it is passed on.
        m_out.reserve(m_out.size() + kPart + (size_t(64) << 10));
    } else {
        // Room for the whole text up front (ASCII DXF takes about fifteen bytes a group), so that
        // a large drawing is not copied again each time its text outgrows the room it has.
        size_t groups = 0;
        for (const auto& o : m_db.m_store)
            groups += size_t(o->groups().size());
        m_out.reserve(m_out.size() + std::max<size_t>(size_t(1) << 20, groups * 16));
        detail::adviseHugePages(m_out.data(), m_out.capacity());  // filled 2 MiB a page fault
    }
    if (m_binary && !m_groups)
        m_out.append("AutoCAD Binary DXF\r\n\x1a", 21).push_back('\0');
    // Sections a drawing gained since reading (or a drawing the kit made) join in their
    // usual place.
    QStringList order = m_db.sectionOrder();
    bool anyRecord = false, anyBlock = false;
    for (const SymbolTable* t : m_db.tables()) {
        for (const SymbolTableRecord* r : t->records()) {
            if (r->isErased() || r->isSynthetic())
                continue;
            anyRecord = true;
            if (auto* b = cast<BlockTableRecord>(r); b && b->blockBegin())
                anyBlock = true;
        }
    }
    const struct {
        const char* name;
        bool wanted;
    } canonical[] = {
        {"HEADER", !m_r12 || !m_db.header().isEmpty()},
        {"TABLES", anyRecord},
        {"BLOCKS", anyBlock},
        {"ENTITIES", true},
        {"OBJECTS", (!m_db.objects().empty() || (m_conv && m_conv->addsObjects())) && !m_r12},
    };
    // A save into another version leaves out the sections the target does not have.
    if (m_conv)
        order.removeIf([this](const QString& n) { return !m_conv->keepsSection(n); });
    if (!m_thumbnail)
        order.removeAll(QStringLiteral("THUMBNAILIMAGE"));
    int after = -1;
    for (const auto& c : canonical) {
        const QString name = QLatin1StringView(c.name);
        const int at = order.indexOf(name);
        if (at >= 0) {
            after = at;
        } else if (c.wanted) {
            order.insert(after + 1, name);
            ++after;
        }
    }
    size_t rawIndex = 0;
    for (const QString& name : order) {
        if (name == QLatin1StringView("HEADER"))
            header();
        else if (name == QLatin1StringView("CLASSES"))
            classes();
        else if (name == QLatin1StringView("TABLES"))
            tablesSection();
        else if (name == QLatin1StringView("BLOCKS"))
            blocks();
        else if (name == QLatin1StringView("ENTITIES"))
            entities();
        else if (name == QLatin1StringView("OBJECTS"))
            objects();
        else {
            // The kept sections in their order; those left out are passed over by name.
            const auto& raw = m_db.rawSections();
            while (rawIndex < raw.size() && raw[rawIndex].name != name)
                ++rawIndex;
            if (rawIndex < raw.size())
                rawSection(raw[rawIndex++]);
        }
    }
    raw(0, "EOF");
}

}  // namespace kit
