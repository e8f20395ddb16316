#pragma once
// The drawing analysis of one analysis job: the geometry step, the structure analysis with its
// text and special-character scan, the numbered result lists the GUI program reads back
// ("mar.N" and the marker "mar.AreNewAnalizeData") and the list and report files
// ("ZelAnalyse-*.temp", ZelTextAnalysis.temp, ZelStructAnalysis.temp).
//
// The object works for one job: it reads the job's switches, work folder, language, text table,
// view and user-break flag, and holds the lists it collects until it is destroyed. The analysis
// driver runs it through its hooks (analysis_hooks.h).
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <unordered_set>

#include "analysis/analysis_records.h"
#include "analysis/entity_kinds.h"

class ZelTheigaConversion;
namespace kit {
class BlockTableRecord;
class Database;
class Entity;
}

class ZelAnalysis {
public:
    explicit ZelAnalysis(ZelTheigaConversion& job);

    // The geometry step: its switch is never set, so it empties the geometry file path and
    // returns false; it writes nothing and leaves the failure flag alone.
    bool ZelAnalyseGeometry(kit::Database& db);

    // The structure analysis: false at once when the job's analysis switch is clear; otherwise
    // collects, writes the result lists (when asked for) and the list and report files, and
    // returns true. A collection that ends early by an error or a user break shows its message
    // and fails the job: the list and report files are still written with what was collected,
    // the result lists and their marker are not.
    bool ZelAnalyseStructure(kit::Database& db);

    // The name of a kit version code ("2018-2019" for 33), "Unknown" for any other value.
    static QString GetDwgVersionName(int version);

    // Collectors (exact comparisons; each list takes a value once).
    void AddDefinedBlock(const QString& name);
    void AddUsedBlock(const QString& name);
    void MarkLayerUsed(const QString& name);
    void MarkLinetypeUsed(const QString& name);
    void AddThickness(double value);
    void AddPolylineWidth(double value);
    void AddLineweight(double value);
    // -1, -2, -3 unchanged; 0 for 0 and for an index outside the text table; else the text's value.
    double LineweightIndexToMillimetres(int index) const;
    void FillLineweightTexts();

    // The text scan: a TEXT (attributes and definitions too), an MTEXT (exploded into the block
    // being scanned, its TEXT fragments scanned and erased) or an arc-aligned text.
    void ScanTextEntity(kit::Entity* entity, kit::BlockTableRecord* block);
    void ScanTextCharacters(const QString& text);

    // The numbered result lists: true when an input analysis was written to its end.
    bool WriteAnalysisResultLists();
    // The list files, the text analysis and the report; always true.
    bool WriteAnalysisFiles();

    // What the analysis collected.
    QList<_ZelAnalyseLayer> m_arrLayers;        // one per layer table record
    QList<_ZelAnalyseLayer> m_arrLayersUsed;    // one per layer name, with the used flag
    QList<_ZelAnalyseLinetype> m_arrLinetypes;
    QList<_ZelAnalyseTextStyle> m_arrTextStyles;
    QStringList m_arrFonts;
    QList<double> m_arrTextHeights;
    QList<_ZelAnalyseSonderzeichen> m_arrSpecialChars;  // 256, by character code
    QList<_ZelAnalyseSonderzeichen> m_arrControlCodes;  // 5: %%c %%d %%p %%u %%o
    QStringList m_arrTexts;
    QStringList m_arrBlocksDefined;  // upper case, names beginning with "*" left out
    QStringList m_arrBlocksUsed;
    QList<_ZelAnalyseEntity> m_arrEntityKinds;  // filled by WriteAnalysisFiles
    QList<double> m_arrThickness;
    QList<double> m_arrPolylineWidths;
    QList<double> m_arrLineweights;  // millimetres; -1 by layer, -2 by block
    std::array<uint8_t, 257> m_ColorsUsed{};
    QStringList m_arrLineweightTexts;
    QString m_strVersion;
    QString m_strStructFile;  // work folder + "ZelStructAnalysis.temp"
    QString m_strTextFile;    // work folder + "ZelTextAnalysis.temp"
    EntityCounters m_Counters;

    // The geometry step's switch (never set) and file path.
    bool m_bGeometry = false;
    QString m_strGeometryFile;

    // Empties every list, sets up the 256 special-character and 5 control-code records and the
    // lineweight texts (the structure analysis does it first).
    void ResetLists();

private:
    void ScanTables(kit::Database& db);
    void ScanBlocks(kit::Database& db);
    void ScanEntity(kit::Entity* entity, kit::BlockTableRecord* block);
    void HandleCollectionError(std::exception_ptr error);
    void SortLists();
    QList<_ZelAnalyseEntity> UsedKinds() const;
    QString WorkPath(const QString& name) const;

    ZelTheigaConversion& m_job;

    // Look-up indexes beside the lists (the lists keep the order; these make look-ups constant).
    QHash<QString, qsizetype> m_layerUseIndex;
    QHash<QString, qsizetype> m_linetypeIndex;
    QHash<QString, qsizetype> m_textStyleIndex;
    QSet<QString> m_layerNames;
    QSet<QString> m_fontSet;
    QSet<QString> m_textSet;
    QSet<QString> m_definedSet;
    QSet<QString> m_usedSet;
    std::unordered_set<double> m_thicknessSet;
    std::unordered_set<double> m_widthSet;
    std::unordered_set<double> m_lineweightSet;
    std::unordered_set<double> m_heightSet;
    // An entity's layer and linetype texts as the tables spell them.
    QHash<QString, QString> m_layerSpelling;
    QHash<QString, QString> m_linetypeSpelling;
};
