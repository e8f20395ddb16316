#pragma once
// Plot-style tables: colour-dependent (CTB) and named (STB) files. A file is a signature line,
// three 32-bit counts and a zlib stream holding the table as text ("key=value" lines and
// "name{ ... }" blocks). The table keeps that text's whole tree, so saving writes back every
// value the kit does not interpret exactly as it was read.
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace kit {

// A plot-style colour: the high byte is its method, the rest its value.
struct PlotStyleColor {
    static constexpr int kByLayer = 0xC0;
    static constexpr int kByBlock = 0xC1;
    static constexpr int kTrueColor = 0xC2;
    static constexpr int kIndex = 0xC3;
    // "Use object colour" as the files write it (-1 in older files).
    static constexpr int32_t kObjectColor = int32_t(0xC3FFFFFFu);

    int32_t value = kObjectColor;

    int method() const { return int((uint32_t(value) >> 24) & 0xFF); }
    bool isObjectColor() const { return value == kObjectColor || value == -1; }
    bool isTrueColor() const { return !isObjectColor() && method() == kTrueColor; }
    int red() const { return int((uint32_t(value) >> 16) & 0xFF); }
    int green() const { return int((uint32_t(value) >> 8) & 0xFF); }
    int blue() const { return int(uint32_t(value) & 0xFF); }
    // The colour index: 256 for the object's (or layer's) colour, 0 by block, the index of an
    // indexed colour, the nearest index of a true colour.
    int colorIndex() const;

    static PlotStyleColor fromRgb(int red, int green, int blue);
};

// The values of one plot style that the kit interprets.
struct PlotStyleData {
    PlotStyleColor color;
    int colorPolicy = 1;     // bits: 1 dithering, 2 grey scale, 4 the style's own colour
    int physicalPen = 0;     // 0 automatic
    int virtualPen = 0;      // 0 automatic
    // 1-based position in the table's lineweight list; 0 or less: the object's lineweight.
    int lineweight = 0;
};

class PlotStyleTable {
public:
    PlotStyleTable();
    ~PlotStyleTable();
    PlotStyleTable(PlotStyleTable&&) noexcept;
    PlotStyleTable& operator=(PlotStyleTable&&) noexcept;

    // Throws Error(UnsupportedFormat) for a file that is no plot-style table and
    // Error(BadValue) for a damaged one (broken stream, counts that do not fit the file).
    static PlotStyleTable fromBytes(const QByteArray& bytes);
    static PlotStyleTable load(const QString& path);
    QByteArray toBytes() const;
    // Replaces the file only when everything was written.
    void save(const QString& path) const;

    bool isColorDependent() const;
    int styleCount() const;
    QString styleName(int index) const;
    PlotStyleData style(int index) const;
    // Changes colour, policy, pens and lineweight; the style's other values stay.
    void setStyle(int index, const PlotStyleData& data);
    // The lineweights styles refer to, in millimetres (the file's entry 0, the object's
    // lineweight, is not part of it).
    QList<double> lineweights() const;

    struct Node;

private:
    std::unique_ptr<Node> m_root;
    bool m_colorDependent = true;
    std::vector<Node*> m_styles;  // the style blocks, in the table's order
    void indexStyles();
};

}  // namespace kit
