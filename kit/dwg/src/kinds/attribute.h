#pragma once
// ATTRIB and ATTDEF: the fields of TEXT (kinds/text.h), from R2010 a version; from R2018 whether
// the attribute is one line (1) or several (2 an ATTRIB's, 4 an ATTDEF's), which embed an MTEXT:
// the attribute's style first, then the MTEXT's own entity header, its fields (kinds/mtext.h) and
// style and its annotative data; then the tag, field length, flags, from R2007 whether its position
// is locked; an ATTDEF's version (from R2010) and prompt. The DXF gives the version before the tag
// and the lock after it, both as 280; a multi-line attribute's MTEXT as its "Embedded Object".
#include "mtext.h"
#include "text.h"

namespace kit::dwg::detail::kinds {

template <bool Definition>
struct AttributeKind : TextFields {
    static constexpr const char* kName = Definition ? "ATTDEF" : "ATTRIB";
    static constexpr int kType = fixedTypeCode(kName);
    static constexpr bool kReused = true;
    static constexpr const char* kMarker = Definition ? "AcDbAttributeDefinition" : "AcDbAttribute";

    uint64_t style = 0;
    int version = 0;
    int lines = 1;  // 1 one line, else several (the embedded MTEXT follows)
    QByteArray tag, prompt;
    int fieldLength = 0, flags = 0, locked = 0, definitionVersion = 0;
    MTextFields embedded;


    template <class Io>
    void dwg(Io& io)
    {
        TextFields::dwg(io);
        if (io.since(Version::R2010))
            io.RC(version);
        if (io.since(Version::R2018))
            io.RC(lines);
        const bool multiLine = io.since(Version::R2018) && lines > 1;
        if (multiLine) {
            io.H(style, kHardPointer);
            io.embeddedEntityHeader();
            embedded.dwg(io);
            io.H(embedded.style, kHardPointer);
            int annotative = 0;
            io.BS(annotative);
            io.skipBytes(annotative);
        }
        io.T(tag);
        io.BS(fieldLength);
        io.RC(flags);
        if (io.since(Version::R2007)) {
            bool lock = locked != 0;
            io.B(lock);
            locked = lock;
        }
        if (Definition) {
            if (io.since(Version::R2010))
                io.RC(definitionVersion);
            io.T(prompt);
        }
        if (!multiLine)
            io.H(style, kHardPointer);
    }

    template <class Io>
    void dxf(Io& io)
    {
        TextFields::dxf(io, style);
        io.marker(kMarker);
        if (io.since(Version::R2010))
            io.integerBeside(280, version, 2, false);
        if (Definition)
            io.text(3, prompt);
        io.text(2, tag);
        io.integer(70, flags);
        io.integer(73, fieldLength, 0, Omit::AtFallback);
        io.integer(74, valign, 0, Omit::AtFallback);
        if (io.since(Version::R2007))
            io.integerBeside(280, locked, 2, true, Omit::AtFallback);
        if (io.shows(lines > 1)) {
            io.integer(71, lines, 1);
            int zero = 0;
            io.integer(72, zero);
            Point3 at = alignment;
            io.point(11, at);
            if (!io.embeddedObject()) {
                lines = 1;
                return;
            }
            // The writer's count of lines: the DXF's, else the kind's own.
            if (lines <= 1)
                lines = Definition ? 4 : 2;
            embedded.dxf(io);
            // The embedded MTEXT's columns: its placement repeated (the DXF gives none).
            if (io.shows(false))
                embedded.columnsDxf(io);
        }
    }
};

using Attrib = AttributeKind<false>;
using Attdef = AttributeKind<true>;

}  // namespace kit::dwg::detail::kinds
