#pragma once
// LTYPE: a linetype's pattern of dashes, each maybe drawing a shape or a text; the texts are kept
// in a strings area, a text dash's shape number being its text's offset there.
#include <QByteArray>
#include <QString>
#include <algorithm>

#include "table_record.h"

namespace kit::dwg::detail::kinds {

struct Linetype : TableRecord {
    static constexpr const char* kName = "LTYPE";
    static constexpr int kType = fixedTypeCode(kName);
    static constexpr bool kReused = true;

    // A dash's flags: 1 absolute rotation, 2 a text, 4 a shape, 8 the text or shape kept upright
    // (the DXF gives that bit from R2013; before it in the linetype's round-trip record).
    struct Dash {
        double length = 0, x = 0, y = 0, scale = 1, rotation = 0;
        int shape = 0, flags = 0;
        uint64_t style = 0;
        QByteArray text;
        bool hasText = false;  // a text found in the strings area
    };

    QByteArray description;
    double patternLength = 0;
    int alignment = 65;  // 'A'
    Many<Dash> dashes;
    QByteArray area;  // the strings area: 256 bytes, from R2007 512 (UTF-16) and only with a text

    template <class Io>
    void dwg(Io& io)
    {
        record(io);
        io.T(description);
        io.BD(patternLength);
        io.RC(alignment);
        const bool wide = io.since(Version::R2007);
        placeTexts(wide);
        int count = dashes.size();
        io.RC(count);
        io.sized(dashes, count);
        bool anyText = false;
        for (Dash& d : dashes) {
            io.BD(d.length);
            io.BS(d.shape);
            io.RD(d.x);
            io.RD(d.y);
            io.BD(d.scale);
            io.BD(d.rotation);
            io.BS(d.flags);
            anyText = anyText || (d.flags & 2);
        }
        if (!wide || anyText)
            io.TF(area, wide ? 512 : 256);
        for (Dash& d : dashes)
            io.H(d.style, kHardPointer);
        findTexts(wide);
    }

    template <class Io>
    void dxf(Io& io)
    {
        recordDxf(io, "AcDbLinetypeTableRecord");
        io.text(3, description);
        int shownAlignment = alignment ? alignment : 65;
        io.integer(72, shownAlignment, 65);
        alignment = shownAlignment;
        int count = dashes.size();
        io.integer(73, count);
        io.real(40, patternLength);
        const bool allFlags = io.since(Version::R2013);
        io.items(dashes, count, [&](Dash& d) {
            io.real(49, d.length);
            // Before R2013 the DXF keeps the rotation, text and shape bits alone.
            int shown = allFlags ? d.flags : d.flags & 7;
            io.integer(74, shown);
            d.flags = allFlags ? shown : (d.flags & ~7) | shown;
            if (io.shows(d.flags & 6)) {
                int shape = (d.flags & 2) ? 0 : d.shape;
                io.integer(75, shape);
                d.shape = shape;
                io.handle(340, d.style);
                io.real(46, d.scale, 1);
                io.angle(50, d.rotation);
                io.real(44, d.x);
                io.real(45, d.y);
            }
            if (io.shows(d.hasText))
                io.text(9, d.text);
        });
        // A DXF before R2013 keeps each dash's flags as R2013 has them in a round-trip record
        // (when AutoCAD wrote it): a 32-bit count of them plus one, then the flags.
        QByteArray kept;
        io.roundTrip("ACAD_ROUNDTRIP_2011_LINETYPE", kept);
        const int n = kept.size() >= 4 ? std::min(int32At(kept, 0) - 1, int(kept.size() / 4) - 1) : 0;
        for (int i = 0; i < n && i < dashes.size(); ++i)
            dashes[i].flags |= int32At(kept, 4 * (i + 1)) & 8;
    }

private:
    static int int32At(const QByteArray& b, int at)
    {
        const auto* p = reinterpret_cast<const uint8_t*>(b.constData()) + at;
        return int(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    }

    // The texts of the dashes into the strings area, one after the other, each dash's shape number
    // becoming its text's offset (a text that does not fit is left out).
    void placeTexts(bool wide)
    {
        area.fill('\0', wide ? 512 : 256);
        int used = 0;
        for (Dash& d : dashes) {
            if (!(d.flags & 2))
                continue;
            if (wide) {
                const QString s = QString::fromUtf8(d.text);
                if (used + 2 * (s.size() + 1) > area.size())
                    continue;
                d.shape = used;
                for (QChar c : s) {
                    area[used++] = char(c.unicode() & 0xff);
                    area[used++] = char(c.unicode() >> 8);
                }
                used += 2;
            } else {
                if (used + d.text.size() + 1 > area.size())
                    continue;
                d.shape = used;
                std::copy(d.text.begin(), d.text.end(), area.begin() + used);
                used += int(d.text.size()) + 1;
            }
        }
    }

    // Each text dash's text from the strings area at the offset its shape number gives.
    void findTexts(bool wide)
    {
        for (Dash& d : dashes) {
            d.hasText = (d.flags & 2) && d.shape >= 0 && d.shape < area.size();
            if (!d.hasText)
                continue;
            if (wide) {
                QString s;
                for (qsizetype k = d.shape; k + 1 < area.size(); k += 2) {
                    const char16_t ch = char16_t(uint8_t(area[k]) | (uint8_t(area[k + 1]) << 8));
                    if (!ch)
                        break;
                    s.append(QChar(ch));
                }
                d.text = s.toUtf8();
            } else {
                d.text = QByteArray(area.constData() + d.shape);
            }
        }
    }
};

}  // namespace kit::dwg::detail::kinds
