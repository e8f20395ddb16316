#pragma once
// The styles of model documentation views: ACDBSECTIONVIEWSTYLE and ACDBDETAILVIEWSTYLE. Their DXF
// marks the parts of a style with group 71 (0 to 4), gives one code several times (its groups
// are taken in order) and colours only from R2004; some fields it gives in another place than the
// object stores them.
#include <QByteArray>

#include "kind_io.h"

namespace kit::dwg::detail::kinds {

namespace viewstyle {

// A colour of a view style; "no colour" is index 257. The DXF gives it from R2004: taking groups
// of an earlier release, the field keeps its value.
template <class Io>
void color(Io& io, Color& c)
{
    if (io.ahead(io.since(Version::R2004), 62))
        io.color(62, c);
}

// A part marker of the DXF (group 71).
template <class Io>
void part(Io& io, int n)
{
    io.integer(71, n);
}

// A line: linetype, weight, colour.
struct Line {
    uint64_t linetype = 0;
    int weight = 0;
    Color color;

    template <class Io>
    void dwg(Io& io)
    {
        io.H(linetype, kHardPointer);
        io.BL(weight);
        io.noneCMC(color);
    }
    template <class Io>
    void dxf(Io& io)
    {
        io.handle(340, linetype);
        io.integer(90, weight);
        viewstyle::color(io, color);
    }
};

// A view label: text style, colour, height, attachment, offset, alignment, pattern.
struct Label {
    uint64_t style = 0;
    Color color;
    double height = 0, offset = 0;
    int attachment = 0, alignment = 0;
    QByteArray pattern;

    template <class Io>
    void dwg(Io& io)
    {
        io.H(style, kHardPointer);
        io.noneCMC(color);
        io.BD(height);
        io.BL(attachment);
        io.BD(offset);
        io.BL(alignment);
        io.T(pattern);
    }
    template <class Io>
    void dxf(Io& io)
    {
        part(io, 3);
        io.handle(340, style);
        viewstyle::color(io, color);
        io.real(40, height);
        io.integer(90, attachment);
        io.real(40, offset);
        io.integer(90, alignment);
        io.text(300, pattern);
    }
};

// What both styles start with: the model documentation style, then the style's version and
// flags (part 0) and its identifier's text style, colour and height (part 1).
struct Start {
    int docVersion = 0, modified = 0, docFlags = 0;
    QByteArray description, docName;
    int version = 0, flags = 0;
    uint64_t identifierStyle = 0;
    Color identifierColor;
    double identifierHeight = 0;

    template <class Io>
    void dwg(Io& io)
    {
        io.BS(docVersion);
        io.T(description);
        bit(io, modified);
        if (io.since(Version::R2018)) {
            io.T(docName);
            io.BL(docFlags);
        }
        io.BS(version);
        io.BL(flags);
        io.H(identifierStyle, kHardPointer);
        io.noneCMC(identifierColor);
        io.BD(identifierHeight);
    }
    template <class Io>
    void dxf(Io& io, const char* subclass)
    {
        io.marker("AcDbModelDocViewStyle");
        io.integer(70, docVersion);
        io.text(3, description);
        io.integer(290, modified);
        if (io.since(Version::R2018)) {
            io.text(300, docName);
            io.integer(90, docFlags);
        }
        io.marker(subclass);
        io.inOrder([&] {
            io.integer(70, version);
            part(io, 0);
            io.integer(90, flags);
            part(io, 1);
            io.handle(340, identifierStyle);
            viewstyle::color(io, identifierColor);
            io.real(40, identifierHeight);
        });
    }
};

}  // namespace viewstyle

struct SectionViewStyle {
    static constexpr const char* kName = "ACDBSECTIONVIEWSTYLE";
    static constexpr bool kReused = true;
    viewstyle::Start start;
    uint64_t arrowStart = 0, arrowEnd = 0;
    Color arrowColor;
    double arrowSize = 0, arrowExtension = 0;
    QByteArray excluded;
    viewstyle::Line plane, bend;
    double bendLength = 0, endLength = 0, endOvershoot = 0;
    viewstyle::Label label;
    Color hatchColor, hatchBackground = noColor();
    QByteArray hatchPattern;
    double hatchScale = 0;
    int hatchTransparency = 0, flag1 = 0, flag2 = 0;
    int identifierPosition = 0, arrowPosition = 0;
    double identifierOffset = 0;
    int angleCount = 0;
    Many<double> angles;

    template <class Io>
    void dwg(Io& io)
    {
        start.dwg(io);
        io.H(arrowStart, kHardPointer);
        io.H(arrowEnd, kHardPointer);
        io.noneCMC(arrowColor);
        io.BD(arrowSize);
        io.T(excluded);
        io.BD(arrowExtension);
        plane.dwg(io);
        bend.dwg(io);
        io.BD(bendLength);
        io.BD(endLength);
        // The label and hatch come before the identifier and arrow positions here; the DXF
        // gives them after.
        label.dwg(io);
        io.noneCMC(hatchColor);
        io.noneCMC(hatchBackground);
        io.T(hatchPattern);
        io.BD(hatchScale);
        io.BL(hatchTransparency);
        bit(io, flag1);
        bit(io, flag2);
        io.BL(identifierPosition);
        io.BD(identifierOffset);
        io.BL(arrowPosition);
        io.BD(endOvershoot);
        io.countBL(angleCount, 2);
        io.sized(angles, angleCount);
        for (double& a : angles)
            io.BD(a);
    }

    template <class Io>
    void dxf(Io& io)
    {
        start.dxf(io, "AcDbSectionViewStyle");
        io.inOrder([&] {
            io.handle(340, arrowStart);
            io.handle(340, arrowEnd);
            viewstyle::color(io, arrowColor);
            io.real(40, arrowSize);
            io.text(300, excluded);
            io.real(40, arrowExtension);
            io.integer(90, identifierPosition);
            io.real(40, identifierOffset);
            io.integer(90, arrowPosition);
            viewstyle::part(io, 2);
            plane.dxf(io);
            bend.dxf(io);
            io.real(40, bendLength);
            io.real(40, endOvershoot);
            io.real(40, endLength);
            label.dxf(io);
            viewstyle::part(io, 4);
            viewstyle::color(io, hatchColor);
            viewstyle::color(io, hatchBackground);
            io.text(300, hatchPattern);
            io.real(40, hatchScale);
            io.integer(90, hatchTransparency);
            io.integer(290, flag1);
            io.integer(290, flag2);
            io.integer(90, angleCount);
            io.items(angles, angleCount, [&](double& a) { io.real(40, a); });
        });
    }

private:
    static Color noColor()
    {
        Color c;
        c.index = 257;
        return c;
    }
};

struct DetailViewStyle {
    static constexpr const char* kName = "ACDBDETAILVIEWSTYLE";
    viewstyle::Start start;
    QByteArray excluded;
    double identifierOffset = 0, arrowSize = 0;
    int placement = 0, modelEdge = 0;
    uint64_t arrow = 0;
    Color arrowColor;
    viewstyle::Line boundary, connection, border;
    viewstyle::Label label;

    template <class Io>
    void dwg(Io& io)
    {
        start.dwg(io);
        // The arrow symbol follows the identifier's placement here; the DXF gives it before.
        io.T(excluded);
        io.BD(identifierOffset);
        io.RC(placement);
        io.H(arrow, kHardPointer);
        io.noneCMC(arrowColor);
        io.BD(arrowSize);
        boundary.dwg(io);
        label.dwg(io);
        connection.dwg(io);
        border.dwg(io);
        io.RC(modelEdge);
    }

    template <class Io>
    void dxf(Io& io)
    {
        start.dxf(io, "AcDbDetailViewStyle");
        io.inOrder([&] {
            io.handle(340, arrow);
            viewstyle::color(io, arrowColor);
            io.real(40, arrowSize);
            io.text(300, excluded);
            io.real(40, identifierOffset);
            io.integer(280, placement);
            viewstyle::part(io, 2);
            boundary.dxf(io);
            label.dxf(io);
            viewstyle::part(io, 4);
            connection.dxf(io);
            border.dxf(io);
            io.integer(280, modelEdge);
        });
    }
};

}  // namespace kit::dwg::detail::kinds
