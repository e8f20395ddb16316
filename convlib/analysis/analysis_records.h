#pragma once
// The records of the drawing analysis: layers, linetypes, text styles, special characters and
// entity kinds, each a plain value kept by value in the analysis lists.
#include <QList>
#include <QString>

#include <cstdint>

struct _ZelAnalyseLayer {
    QString name;
    QString linetype;
    int lineweightIndex = 0;  // 0-23 into the standard table, -1 by layer or unknown, -2 by block
    int color = 0;            // the layer's colour index (not negated when the layer is off)
    int flags = 0;            // 1 frozen + 4 locked
    bool used = false;        // meaningful in the layer-use list only
    bool off = false;
    bool locked = false;
    bool frozen = false;
    bool operator==(const _ZelAnalyseLayer&) const = default;
};

struct _ZelAnalyseLinetype {
    QString name;
    QList<double> dashes;
    bool used = false;
};

struct _ZelAnalyseTextStyle {
    QString name;
    QString font;  // the style's font file name
    bool used = false;
};

// One character code: the texts it occurs in (first half) and the texts that hold its "%%nnn"
// code, or, in the control-code list, the control code (second half).
struct _ZelAnalyseSonderzeichen {
    struct Half {
        QString sample[3];
        uint32_t position[3] = {0, 0, 0};  // 1-based
        int count = 0;                     // 0-4: a fourth occurrence replaces sample 3, then
                                           // the half stays as it is
        void record(const QString& text, uint32_t at)
        {
            if (count > 3)
                return;
            ++count;
            const int slot = count < 3 ? count - 1 : 2;
            sample[slot] = text;
            position[slot] = at;
        }
    };
    Half chars;
    Half codes;
};

struct _ZelAnalyseEntity {
    QString name;
    uint32_t count = 0;
};
