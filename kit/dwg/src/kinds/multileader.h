#pragma once
// MULTILEADER (a class): its context data - the leaders with their lines, the text or block
// content, the content's frame - then its own properties, the arrow heads by line (before R2010),
// the texts of the block's attributes. The DWG stores the leaders before the content, the DXF
// after it, each leader and line inside braces ("LEADER{" ... "}"). Colours are kept as their
// 32-bit values, which the DXF gives.
#include <QByteArray>
#include <string_view>

#include "kind_io.h"

namespace kit::dwg::detail::kinds {

inline constexpr int kByBlockValue = int(0xC1000000u), kByLayerValue = int(0xC0000000u);

struct MLeaderSegment {
    Point3 from, to;
};

// A break of a leader line: the index of the segment it breaks, and the gaps.
struct MLeaderLineBreak {
    int index = 0, segmentCount = 0;
    Many<MLeaderSegment> segments;
};

struct MLeaderLine {
    int pointCount = 0, breakCount = 0;
    Many<Point3> points;
    Many<MLeaderLineBreak> breaks;
    int index = 0;
    // From R2010 the line's own look (the DXF gives it when the line overrides its leader's).
    int type = 1, color = kByBlockValue, weight = -2, flags = 0;
    uint64_t linetype = 0, arrow = 0;
    double arrowSize = 0;

    template <class Io>
    void dwg(Io& io)
    {
        io.countBL(pointCount, 3);
        io.sized(points, pointCount);
        for (Point3& p : points)
            io.BD3(p);
        io.countBL(breakCount, 2);
        io.sized(breaks, breakCount);
        for (MLeaderLineBreak& b : breaks) {
            io.BL(b.index);
            io.countBL(b.segmentCount, 6);
            io.sized(b.segments, b.segmentCount);
            for (MLeaderSegment& s : b.segments) {
                io.BD3(s.from);
                io.BD3(s.to);
            }
        }
        io.BL(index);
        if (io.since(Version::R2010)) {
            io.BS(type);
            io.colorValue(color);
            io.H(linetype, kHardPointer);
            io.BL(weight);
            io.BD(arrowSize);
            io.H(arrow, kHardPointer);
            io.BL(flags);
        }
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.uncounted(points, pointCount, 10, [&](Point3& p) { io.point(10, p); });
        io.uncounted(breaks, breakCount, 90, [&](MLeaderLineBreak& b) {
            io.integer(90, b.index);
            io.uncounted(b.segments, b.segmentCount, 11, [&](MLeaderSegment& s) {
                io.point(11, s.from);
                io.point(12, s.to);
            });
        });
        io.integer(91, index);
        if (io.shows(io.since(Version::R2010) && flags != 0)) {
            io.integer(170, type, 1);
            io.integer(92, color, kByBlockValue);
            io.handle(340, linetype);
            io.integer(171, weight, -2);
            io.real(40, arrowSize);
            io.handle(341, arrow);
            io.integer(93, flags);
        }
    }
};

struct MLeaderNode {
    int hasLastPoint = 0, hasDogleg = 0;
    Point3 lastPoint, direction;
    int breakCount = 0;
    Many<MLeaderSegment> breaks;
    int index = 0;
    double doglegLength = 0;
    int lineCount = 0;
    Many<MLeaderLine> lines;
    int attachmentDirection = 0;  // from R2010

    template <class Io>
    void dwg(Io& io)
    {
        bit(io, hasLastPoint);
        bit(io, hasDogleg);
        io.BD3(lastPoint);
        io.BD3(direction);
        io.countBL(breakCount, 6);
        io.sized(breaks, breakCount);
        for (MLeaderSegment& s : breaks) {
            io.BD3(s.from);
            io.BD3(s.to);
        }
        io.BL(index);
        io.BD(doglegLength);
        io.countBL(lineCount, 3);
        io.sized(lines, lineCount);
        for (MLeaderLine& l : lines)
            l.dwg(io);
        if (io.since(Version::R2010))
            io.BS(attachmentDirection);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.integer(290, hasLastPoint);
        io.integer(291, hasDogleg);
        io.point(10, lastPoint);
        io.point(11, direction);
        io.uncounted(breaks, breakCount, 12, [&](MLeaderSegment& s) {
            io.point(12, s.from);
            io.point(13, s.to);
        });
        io.integer(90, index);
        io.real(40, doglegLength);
        io.sections(304, "LEADER_LINE{", 305, lines, lineCount, [&](MLeaderLine& l) { l.dxf(io); });
        if (io.shows(io.since(Version::R2010)))
            io.integer(271, attachmentDirection);
    }
};

// The text of a block attribute the multileader's block content shows.
struct MLeaderLabel {
    uint64_t definition = 0;
    QByteArray text;
    int index = 0;
    double width = 0;
};

struct MLeaderArrowHead {
    int isDefault = 0;
    uint64_t arrow = 0;
};

struct MultiLeader {
    static constexpr const char* kName = "MULTILEADER";  // a class
    static constexpr bool kReused = true;

    int version = 2;  // from R2010
    // The context data.
    int leaderCount = 0;
    Many<MLeaderNode> leaders;
    double scale = 1;
    Point3 contentBase;
    double textHeight = 0, arrowSize = 0, landingGap = 0;
    int leftAttachment = 0, rightAttachment = 0, textAlignment = 0, blockAttachment = 0;
    int hasText = 0, hasBlock = 0;
    QByteArray text;
    Point3 textNormal = kUnitZ, textLocation, textDirection{1, 0, 0};
    uint64_t textStyle = 0;
    double textRotation = 0, textWidth = 0, textDefinedWidth = 0, textDefinedHeight = 0;
    int attachment = 1, textColor = kByLayerValue, flowDirection = 1, lineSpacingStyle = 1;
    int backgroundColor = kByLayerValue;
    double lineSpacing = 0;
    int backgroundTransparency = 0, backgroundFill = 0, backgroundMask = 0, columnType = 0, autoHeight = 0;
    double columnWidth = 0, columnGutter = 0;
    int columnFlowReversed = 0, columnCount = 0;
    Many<double> columnHeights;
    int wordBreak = 0, unknownBit = 0;
    uint64_t block = 0;
    Point3 blockNormal = kUnitZ, blockLocation, blockScale{1, 1, 1};
    double blockRotation = 0;
    int blockColor = kByLayerValue;
    double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Point3 planeOrigin, planeX{1, 0, 0}, planeY{0, 1, 0};
    int planeNormalReversed = 0;
    int textTop = 0, textBottom = 0;  // from R2010
    // The multileader's own properties.
    uint64_t style = 0, linetype = 0, arrow = 0, ownTextStyle = 0, ownBlock = 0;
    int overrides = 0, leaderType = 1, leaderColor = kByLayerValue, leaderWeight = -2;
    int landing = 1, dogleg = 1;
    double doglegLength = 0, ownArrowSize = 0;
    int contentType = 0, textLeft = 0, textRight = 0, ownTextAlignment = 0, ownTextAngle = 0;
    int ownTextColor = kByLayerValue, textFrame = 0, ownBlockColor = kByLayerValue;
    Point3 ownBlockScale{1, 1, 1};
    double ownBlockRotation = 0;
    int ownBlockConnection = 0, annotative = 0;
    int arrowHeadCount = 0;
    Many<MLeaderArrowHead> arrowHeads;  // before R2010
    int labelCount = 0;
    Many<MLeaderLabel> labels;
    int textDirectionNegative = 0, ipeAlign = 0, justification = 0;
    double scaleFactor = 0;
    int attachmentDirection = 0, ownTextBottom = 0, ownTextTop = 0;  // from R2010
    int extendToText = 0;  // from R2013

    // A multileader has its context data.
    template <class Groups>
    static bool fits(const Groups& g)
    {
        return g.hasText(300, "CONTEXT_DATA{");
    }

    template <class Io>
    void dwg(Io& io)
    {
        const bool since2010 = io.since(Version::R2010);
        if (since2010)
            io.BS(version);
        io.countBL(leaderCount, 8);
        io.sized(leaders, leaderCount);
        for (MLeaderNode& n : leaders)
            n.dwg(io);
        io.BD(scale);
        io.BD3(contentBase);
        io.BD(textHeight);
        io.BD(arrowSize);
        io.BD(landingGap);
        io.BS(leftAttachment);
        io.BS(rightAttachment);
        io.BS(textAlignment);
        io.BS(blockAttachment);
        bit(io, hasText);
        if (hasText) {
            io.T(text);
            io.BD3(textNormal);
            io.H(textStyle, kHardPointer);
            io.BD3(textLocation);
            io.BD3(textDirection);
            io.BD(textRotation);
            io.BD(textWidth);
            io.BD(textDefinedWidth);
            io.BD(textDefinedHeight);
            io.BS(attachment);
            io.colorValue(textColor);
            io.BS(flowDirection);
            io.BS(lineSpacingStyle);
            io.colorValue(backgroundColor);
            io.BD(lineSpacing);
            io.BL(backgroundTransparency);
            bit(io, backgroundFill);
            bit(io, backgroundMask);
            io.BS(columnType);
            bit(io, autoHeight);
            io.BD(columnWidth);
            io.BD(columnGutter);
            bit(io, columnFlowReversed);
            io.countBL(columnCount, 2);
            io.sized(columnHeights, columnCount);
            for (double& h : columnHeights)
                io.BD(h);
            bit(io, wordBreak);
            bit(io, unknownBit);
        } else {
            bit(io, hasBlock);
        }
        if (hasBlock) {
            io.H(block, kHardPointer);
            io.BD3(blockNormal);
            io.BD3(blockLocation);
            io.BD3(blockScale);
            io.BD(blockRotation);
            io.colorValue(blockColor);
            for (double& m : matrix)
                io.BD(m);
        }
        io.BD3(planeOrigin);
        io.BD3(planeX);
        io.BD3(planeY);
        bit(io, planeNormalReversed);
        if (since2010) {
            io.BS(textTop);
            io.BS(textBottom);
        }

        io.H(style, kHardPointer);
        io.BL(overrides);
        io.BS(leaderType);
        io.colorValue(leaderColor);
        io.H(linetype, kHardPointer);
        io.BL(leaderWeight);
        bit(io, landing);
        bit(io, dogleg);
        io.BD(doglegLength);
        io.H(arrow, kHardPointer);
        io.BD(ownArrowSize);
        io.BS(contentType);
        io.H(ownTextStyle, kHardPointer);
        io.BS(textLeft);
        io.BS(textRight);
        io.BS(ownTextAlignment);
        io.BS(ownTextAngle);
        io.colorValue(ownTextColor);
        bit(io, textFrame);
        io.H(ownBlock, kHardPointer);
        io.colorValue(ownBlockColor);
        io.BD3(ownBlockScale);
        io.BD(ownBlockRotation);
        io.BS(ownBlockConnection);
        bit(io, annotative);
        if (!since2010) {
            io.countBL(arrowHeadCount, 1);
            io.sized(arrowHeads, arrowHeadCount);
            for (MLeaderArrowHead& a : arrowHeads) {
                bit(io, a.isDefault);
                io.H(a.arrow, kHardPointer);
            }
        }
        io.countBL(labelCount, 4);
        io.sized(labels, labelCount);
        for (MLeaderLabel& l : labels) {
            io.H(l.definition, kSoftPointer);
            io.T(l.text);
            io.BS(l.index);
            io.BD(l.width);
        }
        bit(io, textDirectionNegative);
        io.BS(ipeAlign);
        io.BS(justification);
        io.BD(scaleFactor);
        if (since2010) {
            io.BS(attachmentDirection);
            io.BS(ownTextTop);
            io.BS(ownTextBottom);
        }
        if (io.since(Version::R2013))
            bit(io, extendToText);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbMLeader");
        const bool since2010 = io.since(Version::R2010);
        if (io.shows(since2010))
            io.integer(270, version, 2);
        io.section(300, "CONTEXT_DATA{", 301, [&] { contextData(io, since2010); });
        if (io.shows(style != 0))
            io.handle(340, style);
        io.integer(90, overrides);
        io.integer(170, leaderType, 1);
        io.integer(91, leaderColor, kByLayerValue);
        if (io.shows(linetype != 0))
            io.handle(341, linetype);
        io.integer(171, leaderWeight, -2);
        io.integer(290, landing, 1);
        io.integer(291, dogleg, 1);
        io.real(41, doglegLength);
        if (io.shows(arrow != 0))
            io.handle(342, arrow);
        io.real(42, ownArrowSize);
        io.integer(172, contentType);
        if (io.shows(ownTextStyle != 0))
            io.handle(343, ownTextStyle);
        io.integer(173, textLeft);
        io.integer(95, textRight);
        io.integer(174, ownTextAlignment);
        io.integer(175, ownTextAngle);
        io.integer(92, ownTextColor, kByLayerValue);
        io.integer(292, textFrame);
        if (io.shows(ownBlock != 0))
            io.handle(344, ownBlock);
        io.integer(93, ownBlockColor, kByLayerValue);
        io.point(10, ownBlockScale, {1, 1, 1});
        io.real(43, ownBlockRotation);
        io.integer(176, ownBlockConnection);
        io.integer(293, annotative);
        if (io.shows(!since2010)) {
            io.uncounted(arrowHeads, arrowHeadCount, 94, [&](MLeaderArrowHead& a) {
                io.integer(94, a.isDefault);
                io.handle(345, a.arrow);
            });
        }
        io.uncounted(labels, labelCount, 330, [&](MLeaderLabel& l) {
            io.handle(330, l.definition);
            io.text(302, l.text);
            io.integer(177, l.index);
            io.real(44, l.width);
        });
        io.written(labels, labelCount, &MLeaderLabel::definition);
        io.integer(294, textDirectionNegative);
        io.integer(178, ipeAlign);
        io.integer(179, justification);
        io.real(45, scaleFactor);
        if (io.shows(since2010)) {
            io.integer(271, attachmentDirection);
            io.integer(272, ownTextBottom);
            io.integer(273, ownTextTop);
        }
        if (io.shows(io.since(Version::R2013)))
            io.integer(295, extendToText);
    }

private:
    template <class Io>
    void contextData(Io& io, bool since2010)
    {
        io.real(40, scale, 1);
        io.point(10, contentBase);
        io.real(41, textHeight);
        io.real(140, arrowSize);
        io.real(145, landingGap);
        io.integer(174, leftAttachment);
        io.integer(175, rightAttachment);
        io.integer(176, textAlignment);
        io.integer(177, blockAttachment);
        io.integer(290, hasText);
        if (io.shows(hasText != 0)) {
            io.text(304, text);
            io.point(11, textNormal, kUnitZ);
            if (io.shows(textStyle != 0))
                io.handle(340, textStyle);
            io.point(12, textLocation);
            io.point(13, textDirection, {1, 0, 0});
            io.real(42, textRotation);
            io.real(43, textWidth);
            io.real(44, textDefinedWidth);
            io.real(45, textDefinedHeight);
            io.integer(170, attachment, 1);
            io.integer(90, textColor, kByLayerValue);
            io.integer(171, flowDirection, 1);
            io.integer(172, lineSpacingStyle, 1);
            io.integer(91, backgroundColor, kByLayerValue);
            io.real(141, lineSpacing);
            io.integer(92, backgroundTransparency);
            io.integer(291, backgroundFill);
            io.integer(292, backgroundMask);
            io.integer(173, columnType);
            io.integer(293, autoHeight);
            io.real(142, columnWidth);
            io.real(143, columnGutter);
            io.integer(294, columnFlowReversed);
            io.uncounted(columnHeights, columnCount, 144, [&](double& h) { io.real(144, h); });
            io.integer(295, wordBreak);
        }
        // A text content leaves the block out.
        if (hasText)
            hasBlock = 0;
        io.integer(296, hasBlock);
        if (hasText)
            hasBlock = 0;
        if (io.shows(hasBlock != 0)) {
            if (io.shows(block != 0))
                io.handle(341, block);
            io.point(14, blockNormal, kUnitZ);
            io.point(15, blockLocation);
            io.point(16, blockScale, {1, 1, 1});
            io.real(46, blockRotation);
            io.integer(93, blockColor, kByLayerValue);
            for (int i = 0; i < 16; ++i)
                io.real(47, matrix[i], i % 5 == 0 ? 1.0 : 0.0);
        }
        io.point(110, planeOrigin);
        io.point(111, planeX, {1, 0, 0});
        io.point(112, planeY, {0, 1, 0});
        io.integer(297, planeNormalReversed);
        io.sections(302, "LEADER{", 303, leaders, leaderCount, [&](MLeaderNode& n) { n.dxf(io); });
        if (io.shows(since2010)) {
            io.integer(272, textBottom);
            io.integer(273, textTop);
        }
    }
};

}  // namespace kit::dwg::detail::kinds
