// MULTILEADER (from R2007) and MLEADERSTYLE from their DXF groups (the mirror of
// map/map_mleader.cpp and the style in map/map_styles.cpp). The DXF gives a multileader's leaders
// after its content; the DWG before it.
#include <vector>

#include "group_cursor.h"
#include "writer.h"

namespace kit::dwg::detail {

namespace {

// A colour as the 32-bit value these kinds hold (method in the high byte), as CMC.
void rawCmc(Writer& w, BitWriter& d, int64_t raw)
{
    const uint32_t v = uint32_t(raw);
    if (!w.r2004()) {
        const uint32_t method = v >> 24;
        d.BS(int16_t(method == 0xC3 ? int(v & 0xff) : method == 0xC1 ? 0 : 256));
        return;
    }
    d.BS(0);
    d.BL(int32_t(v));
    d.RC(0);
}

// The groups of [begin, end) whose 30x group opens with `open` ("LEADER{"), each as the range
// after its opening group up to its closing one.
std::vector<std::pair<int, int>> nodes(GroupView g, int begin, int end, int openCode, int closeCode)
{
    std::vector<std::pair<int, int>> out;
    for (int k = begin; k < end; ++k) {
        if (g.at(k).code != openCode)
            continue;
        int close = k + 1;
        int depth = 0;
        for (; close < end; ++close) {
            const int c = g.at(close).code;
            if (c == openCode || (openCode == 302 && c == 304))
                ++depth;
            if ((c == closeCode || (openCode == 302 && c == 305)) && depth-- == 0)
                break;
        }
        out.emplace_back(k + 1, close);
        k = close;
    }
    return out;
}

void leaderLine(Writer& w, Out& o, GroupView line)
{
    BitWriter& d = o.d;
    Cursor c(line);
    std::vector<Point3> points;
    while (c.code() == 10)
        points.push_back(c.point3(10));
    d.BL(int32_t(points.size()));
    for (const Point3& p : points)
        d.BD3(p);
    // Breaks: an index (90), then its segments (11 start, 12 end).
    BitWriter breaks(w.version());
    int32_t breakCount = 0;
    while (c.code() == 90) {
        breaks.BL(int32_t(c.integer(90)));
        std::vector<std::pair<Point3, Point3>> segments;
        while (c.code() == 11) {
            const Point3 a = c.point3(11);
            segments.emplace_back(a, c.point3(12));
        }
        breaks.BL(int32_t(segments.size()));
        for (const auto& [a, b] : segments) {
            breaks.BD3(a);
            breaks.BD3(b);
        }
        ++breakCount;
    }
    d.BL(breakCount);
    d.append(breaks);
    d.BL(int32_t(c.integer(91)));
    if (!w.r2010())
        return;
    // The line's own look (the DXF gives it only for lines that override their leader's).
    d.BS(int16_t(line.integer(170, 1)));
    rawCmc(w, d, line.integer(92, int64_t(int32_t(0xC1000000u))));
    o.handle(HardPointer, w.keptOrNull(line.handle(340)));
    d.BL(int32_t(line.integer(171, -2)));
    d.BD(line.dbl(40));
    o.handle(HardPointer, w.keptOrNull(line.handle(341)));
    d.BL(int32_t(line.integer(93)));
}

void leaderNode(Writer& w, Out& o, GroupView leader)
{
    BitWriter& d = o.d;
    const auto lines = nodes(leader, leader.begin(), leader.end(), 304, 305);
    const GroupView own(w.in(), leader.begin(), lines.empty() ? leader.end() : lines.front().first - 1);
    Cursor c(own);
    d.B(c.integer(290) != 0);
    d.B(c.integer(291) != 0);
    d.BD3(c.point3(10));
    d.BD3(c.point3(11));
    std::vector<std::pair<Point3, Point3>> breaks;
    while (c.code() == 12) {
        const Point3 a = c.point3(12);
        breaks.emplace_back(a, c.point3(13));
    }
    d.BL(int32_t(breaks.size()));
    for (const auto& [a, b] : breaks) {
        d.BD3(a);
        d.BD3(b);
    }
    d.BL(int32_t(c.integer(90)));
    d.BD(c.dbl(40));
    d.BL(int32_t(lines.size()));
    for (const auto& [from, to] : lines)
        leaderLine(w, o, GroupView(w.in(), from, to));
    // The attachment direction follows the lines.
    const GroupView after(w.in(), lines.empty() ? leader.end() : lines.back().second, leader.end());
    if (w.r2010())
        d.BS(int16_t(after.integer(271)));
}

void contextData(Writer& w, Out& o, GroupView context)
{
    BitWriter& d = o.d;
    const auto leaders = nodes(context, context.begin(), context.end(), 302, 303);
    d.BL(int32_t(leaders.size()));
    for (const auto& [from, to] : leaders)
        leaderNode(w, o, GroupView(w.in(), from, to));
    const GroupView g(w.in(), context.begin(), leaders.empty() ? context.end() : leaders.front().first - 1);
    const GroupView tail(w.in(), leaders.empty() ? context.end() : leaders.back().second, context.end());
    d.BD(g.dbl(40, 1));
    d.BD3(g.point(10));
    d.BD(g.dbl(41));
    d.BD(g.dbl(140));
    d.BD(g.dbl(145));
    for (int code : {174, 175, 176, 177})
        d.BS(int16_t(g.integer(code)));
    const bool hasText = g.integer(290) != 0;
    d.B(hasText);
    bool hasBlock = false;
    if (hasText) {
        w.text(o, g.text(304));
        d.BD3(g.point(11, {0, 0, 1}));
        o.handle(HardPointer, w.keptOrNull(g.handle(340)));
        d.BD3(g.point(12));
        d.BD3(g.point(13, {1, 0, 0}));
        for (int code : {42, 43, 44, 45})
            d.BD(g.dbl(code));
        d.BS(int16_t(g.integer(170, 1)));
        rawCmc(w, d, g.integer(90, int64_t(int32_t(0xC0000000u))));
        d.BS(int16_t(g.integer(171, 1)));
        d.BS(int16_t(g.integer(172, 1)));
        rawCmc(w, d, g.integer(91, int64_t(int32_t(0xC0000000u))));
        d.BD(g.dbl(141));
        d.BL(int32_t(g.integer(92)));
        d.B(g.integer(291) != 0);
        d.B(g.integer(292) != 0);
        d.BS(int16_t(g.integer(173)));
        d.B(g.integer(293) != 0);
        d.BD(g.dbl(142));
        d.BD(g.dbl(143));
        d.B(g.integer(294) != 0);
        const std::vector<int> columns = g.all(144);
        d.BL(int32_t(columns.size()));
        for (int k : columns)
            d.BD(g.at(k).d);
        d.B(g.integer(295) != 0);
        d.B(false);
    } else {
        hasBlock = g.integer(296) != 0;
        d.B(hasBlock);
    }
    if (hasBlock) {
        o.handle(HardPointer, w.keptOrNull(g.handle(341)));
        d.BD3(g.point(14, {0, 0, 1}));
        d.BD3(g.point(15));
        d.BD3(g.point(16, {1, 1, 1}));
        d.BD(g.dbl(46));
        rawCmc(w, d, g.integer(93, int64_t(int32_t(0xC0000000u))));
        const std::vector<int> matrix = g.all(47);
        for (size_t i = 0; i < 16; ++i)
            d.BD(i < matrix.size() ? g.at(matrix[i]).d : (i % 5 == 0 ? 1.0 : 0.0));
    }
    d.BD3(g.point(110));
    d.BD3(g.point(111, {1, 0, 0}));
    d.BD3(g.point(112, {0, 1, 0}));
    d.B(g.integer(297) != 0);
    if (w.r2010()) {
        d.BS(int16_t(tail.integer(273)));
        d.BS(int16_t(tail.integer(272)));
    }
}

}  // namespace

int writeMultiLeader(Writer& w, Out& o, GroupView all)
{
    const GroupView g = all.sub("AcDbMLeader");
    BitWriter& d = o.d;
    const int open = g.find(300);
    const auto context = nodes(g, g.begin(), g.end(), 300, 301);
    const GroupView tail(w.in(), context.empty() ? g.begin() : context.front().second + 1, g.end());
    if (w.r2010())
        d.BS(int16_t(GroupView(w.in(), g.begin(), open < 0 ? g.end() : open).integer(270, 2)));
    if (context.empty())
        return -1;
    contextData(w, o, GroupView(w.in(), context.front().first, context.front().second));
    o.handle(HardPointer, w.keptOrNull(tail.handle(340)));
    d.BL(int32_t(tail.integer(90)));
    d.BS(int16_t(tail.integer(170, 1)));
    rawCmc(w, d, tail.integer(91, int64_t(int32_t(0xC0000000u))));
    o.handle(HardPointer, w.keptOrNull(tail.handle(341)));
    d.BL(int32_t(tail.integer(171, -2)));
    d.B(tail.integer(290, 1) != 0);
    d.B(tail.integer(291, 1) != 0);
    d.BD(tail.dbl(41));
    o.handle(HardPointer, w.keptOrNull(tail.handle(342)));
    d.BD(tail.dbl(42));
    d.BS(int16_t(tail.integer(172)));
    o.handle(HardPointer, w.keptOrNull(tail.handle(343)));
    d.BS(int16_t(tail.integer(173)));
    d.BS(int16_t(tail.integer(95)));
    d.BS(int16_t(tail.integer(174)));
    d.BS(int16_t(tail.integer(175)));
    rawCmc(w, d, tail.integer(92, int64_t(int32_t(0xC0000000u))));
    d.B(tail.integer(292) != 0);
    o.handle(HardPointer, w.keptOrNull(tail.handle(344)));
    rawCmc(w, d, tail.integer(93, int64_t(int32_t(0xC0000000u))));
    d.BD3(tail.point(10, {1, 1, 1}));
    d.BD(tail.dbl(43));
    d.BS(int16_t(tail.integer(176)));
    d.B(tail.integer(293) != 0);
    // Before R2010 the arrow heads by leader line (from R2010 the lines hold their own).
    if (!w.r2010()) {
        std::vector<int> heads;
        for (int k : tail.all(94))
            if (k + 1 < tail.end() && tail.at(k + 1).code == 345)
                heads.push_back(k);
        d.BL(int32_t(heads.size()));
        for (int k : heads) {
            d.B(tail.at(k).i != 0);
            o.handle(HardPointer, w.keptOrNull(tail.at(k + 1).h));
        }
    }
    // Block attribute texts: the attribute definition (330), its text (302), index and width.
    std::vector<int> labels;
    for (int k : tail.all(330))
        if (w.written(tail.at(k).h))
            labels.push_back(k);
    d.BL(int32_t(labels.size()));
    for (int k : labels) {
        const GroupView label(w.in(), k + 1, std::min(k + 4, tail.end()));
        o.handle(SoftPointer, tail.at(k).h);
        w.text(o, label.text(302));
        d.BS(int16_t(label.integer(177)));
        d.BD(label.dbl(44));
    }
    d.B(tail.integer(294) != 0);
    d.BS(int16_t(tail.integer(178)));
    d.BS(int16_t(tail.integer(179)));
    d.BD(tail.dbl(45));
    if (w.r2010()) {
        d.BS(int16_t(tail.integer(271)));
        d.BS(int16_t(tail.integer(273)));
        d.BS(int16_t(tail.integer(272)));
    }
    if (w.r2013())
        d.B(tail.integer(295) != 0);
    return w.classType("MULTILEADER");
}

int writeMultiLeaderStyle(Writer& w, Out& o, GroupView all)
{
    const GroupView g = all.sub("AcDbMLeaderStyle");
    BitWriter& d = o.d;
    if (w.r2010())
        d.BS(int16_t(g.integer(179, 2)));
    // The fields in the order of the DWG: value kinds and DXF codes.
    enum Kind : uint8_t { BS, BL, BD, B, CMC, H, T };
    static constexpr std::pair<Kind, int> kFields[] = {
        {BS, 170}, {BS, 171}, {BS, 172}, {BL, 90},  {BD, 40},  {BD, 41},  {BS, 173}, {CMC, 91}, {H, 340},
        {BL, 92},  {B, 290},  {BD, 42},  {B, 291},  {BD, 43},  {T, 3},    {H, 341},  {BD, 44},  {T, 300},
        {H, 342},  {BS, 174}, {BS, 178}, {BS, 175}, {BS, 176}, {CMC, 93}, {BD, 45},  {B, 292},  {B, 297},
        {BD, 46},  {H, 343},  {CMC, 94}, {BD, 47},  {BD, 49},  {BD, 140}, {B, 293},  {BD, 141}, {B, 294},
        {BS, 177}, {BD, 142}, {B, 296},  {B, 295},  {BD, 143},
    };
    for (const auto& [kind, code] : kFields) {
        switch (kind) {
        case BS: d.BS(int16_t(g.integer(code))); break;
        case BL: d.BL(int32_t(g.integer(code))); break;
        case BD: d.BD(g.dbl(code)); break;
        case B: d.B(g.integer(code) != 0); break;
        case CMC: rawCmc(w, d, g.integer(code, int64_t(int32_t(0xC0000000u)))); break;
        case H: o.handle(HardPointer, w.keptOrNull(g.handle(code))); break;
        case T: w.text(o, g.text(code)); break;
        }
    }
    if (w.r2010()) {
        d.BS(int16_t(g.integer(271)));
        d.BS(int16_t(g.integer(273)));
        d.BS(int16_t(g.integer(272)));
    }
    if (w.r2013())
        d.B(g.integer(298) != 0);
    return w.classType("MLEADERSTYLE");
}

}  // namespace kit::dwg::detail
