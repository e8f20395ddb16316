// The parts table kinds share: the walk over an object's groups, colours, and the two ways the
// writer moves the fields ../table_fields.h describes into the file (from groups, from a model).
#include <QString>
#include <algorithm>

#include "write_table.h"

namespace kit::dwg::detail::tablewrite {

int64_t Walk::integer(int code, int64_t def)
{
    if (this->code() != code)
        return def;
    const Group& g = m_g.at(m_k++);
    return g.type == ValueType::Double ? int64_t(g.d()) : g.i();
}

double Walk::dbl(int code, double def)
{
    if (this->code() != code)
        return def;
    const Group& g = m_g.at(m_k++);
    return g.type == ValueType::Double ? g.d() : double(g.i());
}

uint64_t Walk::handle(int code)
{
    return this->code() == code ? m_g.at(m_k++).h() : 0;
}

QByteArray Walk::text(int code)
{
    return this->code() == code ? unescapedText(m_g.at(m_k++).text()) : QByteArray();
}

QByteArray Walk::longText(int lastCode, int pieceCode)
{
    QByteArray s;
    while (code() == pieceCode)
        s += text(pieceCode);
    return s + text(lastCode);
}

Point3 Walk::point(int code, Point3 def)
{
    if (this->code() != code)
        return def;
    Point3 p;
    p.x = dbl(code);
    p.y = dbl(code + 10);
    p.z = dbl(code + 20);
    return p;
}

void Walk::marker(int code, std::string_view text)
{
    if (this->code() == code && m_g.at(m_k).text() == text)
        ++m_k;
}

Color tableColor(int64_t index)
{
    return kinds::tableColorOf(index);
}

void tableCmc(BitWriter& d, const Color& c)
{
    if (c.method == 0 && !c.hasRgb) {
        tableCmc(d, tableColor(c.index));
        return;
    }
    uint32_t v;
    switch (c.method) {
    case 0xC0: case 0xC1: case 0xC8: v = uint32_t(c.method) << 24; break;
    case 0xC2: v = 0xC2000000u | (c.rgb & 0xffffff); break;
    default: v = 0xC3000000u | (uint32_t(c.index) & 0xff); break;
    }
    // The colour value says what the colour is; the index field beside it stays 0.
    d.BS(0);
    d.BL(int32_t(v));
    d.RC(0);  // no colour or book name
}

void tableCmc(BitWriter& d, int64_t index)
{
    tableCmc(d, tableColor(index));
}

// A text value's data from R2007: its size, then UTF-16 with the terminating zero.
static void utf16(BitWriter& d, const QByteArray& text)
{
    const QString u = QString::fromUtf8(text);
    d.BL(int32_t((u.size() + 1) * 2));
    for (QChar c : u) {
        d.RC(uint8_t(c.unicode()));
        d.RC(uint8_t(c.unicode() >> 8));
    }
    d.RC(0);
    d.RC(0);
}

static bool knownValueType(int32_t type)
{
    switch (type) {
    case 0: case 1: case 2: case 4: case 8: case 16: case 32: case 64: case 512: return true;
    default: return false;
    }
}

void valueBits(const Writer& w, Out& o, const tablefields::Value& v)
{
    BitWriter& d = o.d;
    switch (v.type) {
    case 0:
    case 1:
        d.BL(v.integer);
        break;
    case 2:
        d.BD(v.real);
        break;
    case 4:
        if (w.r2007())
            utf16(d, v.text);
        else
            w.text(o, v.text);
        break;
    case 8:
    case 512:
        d.BL(int32_t(v.bytes.size()));
        d.bytes(v.bytes);
        break;
    case 16:
        d.BL(16);
        d.RD2({v.point.x, v.point.y});
        break;
    case 32:
        d.BL(24);
        d.RD3(v.point);
        break;
    case 64:
        o.handle(SoftPointer, v.handle);
        break;
    default:
        break;
    }
}

void GroupIo::valueType(int code, int32_t& v)
{
    v = int32_t(m_k.integer(code));
    if (!knownValueType(v))
        v = 0;  // a type the format does not know: an unknown value
    if (m_o)
        m_o->d.BL(v);
}

void GroupIo::valueData(tablefields::Value& v)
{
    switch (v.type) {
    case 0:
    case 1:
        v.integer = int32_t(m_k.integer(91));
        break;
    case 2:
        v.real = m_k.dbl(140);
        break;
    case 4:
        v.text = m_k.longText(1, 2);
        break;
    case 8:
    case 512:
        m_k.integer(92);
        while (m_k.code() == 310) {
            v.bytes.append(m_k.group().text().data(), qsizetype(m_k.group().text().size()));
            m_k.skip();
        }
        break;
    case 16:
    case 32:
        v.point = m_k.point(11);
        break;
    case 64:
        v.handle = m_w.keptOrNull(m_k.handle(330));
        break;
    default:
        break;
    }
    if (m_o)
        valueBits(m_w, *m_o, v);
}

void GroupIo::countAndHandle(int countCode, int32_t& n, uint64_t& h, bool)
{
    // Our groups give a cell's count before the handle, the DXF of other programs the handle
    // before the count (92); both are taken.
    if (m_k.code() == 330) {
        h = m_k.handle(330);
        n = int32_t(m_k.code() == 92 ? m_k.integer(92) : m_k.integer(countCode));
    } else {
        n = int32_t(m_k.integer(countCode));
        h = m_k.handle(330);
    }
    n = bounded(n);
    h = m_w.keptOrNull(h);
    if (m_o) {
        m_o->d.BL(n);
        m_o->handle(SoftPointer, h);
    }
}

int32_t GroupIo::bounded(int64_t n) const
{
    // A count beyond the groups left cannot be the DXF's: at most one entry per group (and the
    // few a cell style's borders leave out).
    return int32_t(std::clamp<int64_t>(n, 0, int64_t(m_k.left()) + 64));
}

void GroupIo::absent(int code)
{
    while (m_k.code() == code || (code == 302 && m_k.code() == 303))
        m_k.skip();
}

}  // namespace kit::dwg::detail::tablewrite
