#pragma once
// The results of a prototype analysis: the reader CPrototypesAnalise takes "mar.41" (layers),
// "mar.44" (linetypes with their dash values) and "mar.43" (text style names) from the temp
// folder and hands them to the program's prototype lists, which the pickers, the row editor of
// the element-property table and some tool pages offer until the next prototype analysis.
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace launcher {

// The six prototype lists of the program (the application object's); the sixth receives
// nothing from the reader.
struct PrototypeLists {
    QStringList m_arrProtoLayer;          // layer names, sorted, no duplicates
    QStringList m_arrProtoLtype;          // linetype names, sorted, no duplicates
    QStringList m_arrProtoStyle;          // text style names, sorted, no duplicates
    QStringList m_arrProtoLtypePattern;   // name, then " " + "%f" of each dash value
    QStringList m_arrProtoLayerRecords;   // five lines per layer, as "mar.41" lays them out
    QStringList m_arrProtoSixth;          // filled by nothing

    void clear();
};

// The program's one set (the application object lives as long as the program).
PrototypeLists& prototypeLists();

struct LAYER_PROTOTYPE_INFO {
    QString name;
    QString linetype;
    int colour = 0;          // negative when the layer is switched off
    double lineweight = 0;   // millimetres
    int flags = 0;           // 1 frozen, 4 locked, added
};

struct LINETYPE_PROTOTYPE_INFO {
    QString name;
    std::optional<std::vector<double>> dashes;  // absent when the count line gives 0 or less
};

class CPrototypesAnalise {
public:
    // The prototype path is kept for the run; the reading does not use it.
    explicit CPrototypesAnalise(const QString& prototypePath);
    virtual ~CPrototypesAnalise() = default;

    // Fills the three tables from folder's "mar.41", "mar.44" and "mar.43"; a file that does not
    // open leaves its table empty. Always true.
    bool ReadResults(const QString& folder);
    // Inserts the layer, linetype and style names into the three lists (InsertSorted).
    void MergeNames(QStringList& layers, QStringList& linetypes, QStringList& styles) const;
    // One line per linetype: the name, then a blank and "%f" of each dash value.
    void ExportLinetypePatterns(QStringList& lines) const;
    // Five lines per layer: name, flags "%d", colour "%d", linetype, lineweight "%.2f".
    void ExportLayerRecords(QStringList& lines) const;

    // Inserts text into an ascending list (UTF-16 code units, case-sensitive) unless it is there.
    static void InsertSorted(QStringList& list, const QString& text);

    const std::vector<LAYER_PROTOTYPE_INFO>& layers() const { return m_layers; }
    const std::vector<LINETYPE_PROTOTYPE_INFO>& linetypes() const { return m_linetypes; }
    const QStringList& styles() const { return m_styles; }

private:
    QString m_prototype;
    std::vector<LAYER_PROTOTYPE_INFO> m_layers;
    std::vector<LINETYPE_PROTOTYPE_INFO> m_linetypes;
    QStringList m_styles;
};

// ReadResults, MergeNames, ExportLinetypePatterns and ExportLayerRecords in that order, into
// lists (which the caller has emptied).
void TakePrototypeResults(const QString& prototypePath, const QString& folder, PrototypeLists& lists);

}  // namespace launcher
