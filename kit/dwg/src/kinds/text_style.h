#pragma once
// STYLE: a text style (or, with flag 1, a shape file): its font files, height, width factor,
// obliquing angle and text generation.
#include <QByteArray>

#include "table_record.h"

namespace kit::dwg::detail::kinds {

struct TextStyle : TableRecord {
    static constexpr const char* kName = "STYLE";
    static constexpr int kType = fixedTypeCode(kName);
    // flags: 1 a shape file, 4 vertical text
    double height = 0, width = 1, oblique = 0, lastHeight = 2.5;
    int generation = 0;  // 2 backwards, 4 upside down
    QByteArray font, bigFont;

    template <class Io>
    void dwg(Io& io)
    {
        record(io);
        flagBit(io, flags, 1);
        flagBit(io, flags, 4);
        io.BD(height);
        io.BD(width);
        io.BD(oblique);
        io.RC(generation);
        io.BD(lastHeight);
        io.T(font);
        io.T(bigFont);
    }

    template <class Io>
    void dxf(Io& io)
    {
        recordDxf(io, "AcDbTextStyleTableRecord");
        io.real(40, height);
        io.real(41, width, 1);
        io.angle(50, oblique);
        io.integer(71, generation);
        io.real(42, lastHeight, 2.5);
        io.text(3, font);
        io.text(4, bigFont);
    }
};

}  // namespace kit::dwg::detail::kinds
