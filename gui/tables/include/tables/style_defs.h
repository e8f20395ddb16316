// Linetype and layer definitions as the analysis and the prototype analysis write them, and the
// geometry of a painted dash pattern.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace norvane::tables {

// A linetype: up to 15 dash values in drawing units (positive a dash, negative a gap, 0 a dot).
struct SStyleDef {
    static constexpr int kMaxValues = 15;
    QString name;
    double values[kMaxValues] = {};
    int count = 0;
};

// A layer: state bits (1 frozen, 2 frozen in new viewports, 4 locked), colour (negative when
// the layer is off), lineweight and linetype.
struct SLayerDef {
    QString name;
    int state = 0;
    int color = 0;
    double lineweight = 0.0;
    QString linetype;
};

// "NAME v1 v2 ..." a text; only the first 15 values count, a value that is no number gives 0.
QList<SStyleDef> ParseLinetypeDefs(const QStringList& texts);
// Five texts a layer (name, state, colour, linetype, lineweight); a last group of fewer than
// five texts is dropped.
QList<SLayerDef> ParseLayerDefs(const QStringList& texts);

// One stroke of a painted dash pattern, from x1 to x2 on the centre line (a dot is one pixel
// long: x2 = x1 + 1).
struct DashStroke {
    int x1, x2;
    bool operator==(const DashStroke&) const = default;
};
// The strokes of a pattern painted three times across left..right: the position after a running
// length c of the values is left + trunc(c * (right - left) / (3 * S)). No values (or no length)
// give one line to right - 1: a continuous linetype.
QList<DashStroke> DashPatternStrokes(int left, int right, const double* values, int count);

// The colour number of a colour list entry: English and German names (any case), else the
// text's integer value (0 when it is no number).
int ColorNumberOf(const QString& text);

// The state text of a layer field ("O+L-F+"): on/off, locked/unlocked, frozen/thawed.
struct LayerStateSwitches {
    bool on = false, off = false, frozen = false, thawed = false, locked = false, unlocked = false;
};
LayerStateSwitches ParseLayerState(const QString& text);
QString ComposeLayerState(const LayerStateSwitches& state);

}  // namespace norvane::tables
