#pragma once
// CdxlRuleApplication: the drawing side of a rule run. It fills the rule filter's rows from the
// drawing, loads one layer record, text-style record or entity into the filter's object state
// before a rule is tested (rule_rows.cpp), and carries out on the drawing what a rule that held
// left in the object state: layer and text-style actions (table_actions.cpp) and entity actions
// (entity_actions.cpp). The rule step (rule_step.cpp) makes one for each drawing.
//
// The drawing keeps the names of layers, linetypes, text styles and blocks in the objects that
// use them, so a renamed record is noted (CdxlNameChanges) and its users follow when
// ApplyNameChanges runs: once at the end of each table pass, not once per record. Which records
// are in use is computed once and kept until the drawing changes in a way that can change it.
#include <QString>
#include <QStringList>

#include <memory>

#include "rules/conversion_filter.h"
#include "rules/name_changes.h"

namespace kit {
class Database;
class Entity;
class LayerTableRecord;
class TextStyleTableRecord;
class SymbolTableRecord;
class UsageData;
}

class CdxlRuleApplication {
public:
    CdxlRuleApplication(CdxlConversionFilter& filter, kit::Database& db);
    ~CdxlRuleApplication();
    CdxlRuleApplication(const CdxlRuleApplication&) = delete;
    CdxlRuleApplication& operator=(const CdxlRuleApplication&) = delete;

    CdxlConversionFilter& filter() { return m_filter; }
    kit::Database& database() { return m_db; }

    // Rows of the filter (rule_rows.cpp). The layer and text-style refreshes return the count.
    int RefreshLayerList();
    void RefreshLinetypeList();
    int RefreshTextStyleList();
    // The insert rows (the first reference of each block in the order model space, current
    // paper space, layouts, other blocks) and the block-name list; 1. A kit error keeps what was
    // collected and is left in collectError().
    int CollectBlockReferences();
    void AddBlockReference(const kit::Entity* reference);
    bool collectFailed() const { return m_bCollectFailed; }
    // Names of blocks and text styles that rules asked for and the drawing lacks (each once):
    // those actions were left out.
    const QStringList& missingNames() const { return m_missingNames; }
    const QString& collectError() const { return m_strCollectError; }

    // Objects under test.
    bool PrepareLayerRecord(const kit::LayerTableRecord* layer);
    bool PrepareTextStyleRecord(const kit::TextStyleTableRecord* style);
    // Loads the entity (owner: the name of the block record it belongs to); the filter's
    // accepted switch tells whether rules test it. True for the text kinds.
    bool PrepareEntity(const kit::Entity* entity, const QString& owner);
    // The kind code of an entity (CdxlObjectKind); KindNotSupported for kinds no rule reaches.
    static int EntityKindCode(const kit::Entity* entity);
    static bool IsLockableEntity(const kit::Entity* entity);

    // Layer and text-style actions (table_actions.cpp).
    void CreateNewRuleLayer();
    void ApplyLayerActions(kit::LayerTableRecord* layer);
    void ApplyTextStyleActions(kit::TextStyleTableRecord* style);
    void SetTextStyleFont(kit::TextStyleTableRecord* style, const QString& font);
    kit::LayerTableRecord* FindOrAddLayer(const QString& name);
    QString FindOrAddLinetype(const QString& name);  // the record's name
    bool LayerExists(const QString& name) const;
    // The lineweight of an index: 0..23 the standard values, -2 and -3 kept, else -1.
    static int LineweightFromIndex(int index);
    static bool IsPseudoLinetype(const QString& name);

    // Entity actions (entity_actions.cpp).
    void ApplyEntityActions(kit::Entity* entity);
    void SetLayerColorFromRule(const kit::Entity* entity);
    void SetLayerLinetypeFromRule(const kit::Entity* entity);
    void SetLayerLineweightFromRule(const kit::Entity* entity);
    // The block name of a drawing path: its base name cut to its leading run of letters,
    // digits, "-", "_", "$" and "|"; "\" and "/" both separate folders.
    static QString BlockNameOfPath(const QString& path);

    // Whether a layer or text style is in use, as computed by the last RefreshUsage (the first
    // question computes it). UsageChanged notes that entities moved or went; RefreshUsage then
    // computes it anew, once per rule rather than once per change.
    bool IsInUse(const kit::SymbolTableRecord* record);
    void UsageChanged() { m_bUsageStale = true; }
    void RefreshUsage();
    // The layer table changed since the layer rows were filled (a layer added or changed).
    bool layerRowsStale() const { return m_bLayerRowsStale; }

    // Renamed records whose users have not followed yet, and making them follow.
    CdxlNameChanges& nameChanges() { return m_renames; }
    void ApplyNameChanges();

private:
    void ApplyBlockReplacement(kit::Entity* entity);

    CdxlConversionFilter& m_filter;
    kit::Database& m_db;
    std::unique_ptr<kit::UsageData> m_pUsage;
    CdxlNameChanges m_renames;
    bool m_bUsageStale = false;
    bool m_bLayerRowsStale = true;
    bool m_bCollectFailed = false;
    QStringList m_missingNames;
    void NoteMissing(const QString& kind, const QString& name);
    QString m_strCollectError;
};
