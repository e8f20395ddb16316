#pragma once
// MLEADERSTYLE: the look of multileaders (leader line, arrow, landing, text and block content).
#include <QByteArray>

#include "kind_io.h"

namespace kit::dwg::detail::kinds {

struct MLeaderStyle {
    static constexpr const char* kName = "MLEADERSTYLE";
    static constexpr int kByLayer = int(0xC0000000u);  // a colour's 32-bit value
    // Files before R2010 store no version: their styles are of version 2 (their DXF gives it as
    // extended data of ACAD_MLEADERVER).
    int version = 2;
    int contentType = 0, drawMLeaderOrder = 0, drawLeaderOrder = 0, maxLeaderPoints = 0;
    double firstSegmentAngle = 0, secondSegmentAngle = 0;
    int leaderType = 0, lineColor = kByLayer, lineWeight = 0;
    uint64_t lineType = 0;
    int landing = 0, dogleg = 0;
    double landingGap = 0, doglegLength = 0;
    QByteArray description, defaultText;
    uint64_t arrowHead = 0, textStyle = 0, block = 0;
    double arrowSize = 0;
    int textLeftAttachment = 0, textRightAttachment = 0, textAngle = 0, textAlignment = 0;
    int textColor = kByLayer;
    double textHeight = 0;
    int textFrame = 0, alwaysLeft = 0;
    double alignSpace = 0;
    int blockColor = kByLayer;
    double blockScaleX = 0, blockScaleY = 0, blockScaleZ = 0;
    int blockScaleOn = 0;
    double blockRotation = 0;
    int blockRotationOn = 0, blockConnection = 0;
    double scale = 0;
    int overwriteProperty = 0, annotative = 0;
    double breakGap = 0;
    int attachmentDirection = 0, bottomAttachment = 0, topAttachment = 0;
    int unknownFlag = 0;

    template <class Io>
    void dwg(Io& io)
    {
        if (io.since(Version::R2010))
            io.BS(version);
        if (io.keptAsItCame(version < 2))
            return;  // older versions lack fields whose place is not known
        io.BS(contentType);
        io.BS(drawMLeaderOrder);
        io.BS(drawLeaderOrder);
        io.BL(maxLeaderPoints);
        io.BD(firstSegmentAngle);
        io.BD(secondSegmentAngle);
        io.BS(leaderType);
        io.colorValue(lineColor);
        io.H(lineType, kHardPointer);
        io.BL(lineWeight);
        bit(io, landing);
        io.BD(landingGap);
        bit(io, dogleg);
        io.BD(doglegLength);
        io.T(description);
        io.H(arrowHead, kHardPointer);
        io.BD(arrowSize);
        io.T(defaultText);
        io.H(textStyle, kHardPointer);
        io.BS(textLeftAttachment);
        io.BS(textRightAttachment);
        io.BS(textAngle);
        io.BS(textAlignment);
        io.colorValue(textColor);
        io.BD(textHeight);
        bit(io, textFrame);
        bit(io, alwaysLeft);
        io.BD(alignSpace);
        io.H(block, kHardPointer);
        io.colorValue(blockColor);
        io.BD(blockScaleX);
        io.BD(blockScaleY);
        io.BD(blockScaleZ);
        bit(io, blockScaleOn);
        io.BD(blockRotation);
        bit(io, blockRotationOn);
        io.BS(blockConnection);
        io.BD(scale);
        // "Annotative" comes before "overwrite property value" here; the DXF has it after.
        bit(io, annotative);
        bit(io, overwriteProperty);
        io.BD(breakGap);
        if (io.since(Version::R2010)) {
            io.BS(attachmentDirection);
            io.BS(topAttachment);
            io.BS(bottomAttachment);
        }
        if (io.since(Version::R2013))
            bit(io, unknownFlag);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbMLeaderStyle");
        if (io.since(Version::R2010))
            io.integer(179, version, 2);
        io.integer(170, contentType);
        io.integer(171, drawMLeaderOrder);
        io.integer(172, drawLeaderOrder);
        io.integer(90, maxLeaderPoints);
        io.real(40, firstSegmentAngle);
        io.real(41, secondSegmentAngle);
        io.integer(173, leaderType);
        io.integer(91, lineColor, kByLayer);
        handleIfSet(io, 340, lineType);
        io.integer(92, lineWeight);
        io.integer(290, landing);
        io.real(42, landingGap);
        io.integer(291, dogleg);
        io.real(43, doglegLength);
        io.text(3, description);
        handleIfSet(io, 341, arrowHead);
        io.real(44, arrowSize);
        io.text(300, defaultText);
        handleIfSet(io, 342, textStyle);
        io.integer(174, textLeftAttachment);
        io.integer(178, textRightAttachment);
        io.integer(175, textAngle);
        io.integer(176, textAlignment);
        io.integer(93, textColor, kByLayer);
        io.real(45, textHeight);
        io.integer(292, textFrame);
        io.integer(297, alwaysLeft);
        io.real(46, alignSpace);
        handleIfSet(io, 343, block);
        io.integer(94, blockColor, kByLayer);
        io.real(47, blockScaleX);
        io.real(49, blockScaleY);
        io.real(140, blockScaleZ);
        io.integer(293, blockScaleOn);
        io.real(141, blockRotation);
        io.integer(294, blockRotationOn);
        io.integer(177, blockConnection);
        io.real(142, scale);
        io.integer(295, overwriteProperty);
        io.integer(296, annotative);
        io.real(143, breakGap);
        if (io.since(Version::R2010)) {
            io.integer(271, attachmentDirection);
            io.integer(272, bottomAttachment);
            io.integer(273, topAttachment);
        }
        if (io.since(Version::R2013))
            io.integer(298, unknownFlag);
    }

private:
    // A reference the DXF gives only when there is one.
    template <class Io>
    static void handleIfSet(Io& io, int code, uint64_t& h)
    {
        if (io.shows(h != 0))
            io.handle(code, h);
    }
};

}  // namespace kit::dwg::detail::kinds
