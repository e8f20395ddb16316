#pragma once
// CdxlFilter: the rule filter. It is the matcher and the object under test (its bases), and it
// holds the vocabulary tables, the rule list, the rows that describe the drawing (layers,
// linetypes, text styles, block inserts, block names) and the inclusive-comparison switch.
// It makes rules from the GUI program's option file: the tool-page switches through eight
// builders, the element-property table rows and the font table rows; and it writes the rule
// list as the layer-conversion report. The evaluation state and the tests of rules are added
// by CdxlConversionFilter (conversion_filter.h), which the job holds for the library's life.
//
// Public interface, by the rule engine's part that uses it:
// - vocabulary and shared operations: InitCommands/InitObjectKinds/InitLineweights (run by the
//   constructor), MakeTerm, GetLineweightIndex, GetLineweight, LookupObjectKind, CopyRule,
//   GetNearestBasicColor, AddTextStyleRule;
// - rows of the drawing (filled by the object preparation before the rules run): Add*Info,
//   Find*Info (last-hit position first, then a case-blind index; defaults "DUMMY"), ClearRows,
//   the block-name list;
// - rule making: ReadOptionFile (option_reader.cpp), the builders (rule_builders.cpp),
//   ParseTableRow/AddTableRowRules (table_rows.cpp), ParseFontRow/AddFontRule (font_rules.cpp);
// - the report: WriteLayerConversionReport/WriteReportRule (conversion_report.cpp).
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <unordered_map>

#include "rules/object_state.h"
#include "rules/rule_records.h"
#include "rules/rule_vocabulary.h"

class GuiOptionLookup;
namespace platform {
class TextFileWriter;
}

// Positions of rows by name, names compared ignoring case; no text is built for a lookup.
class CdxlNameIndex {
public:
    void clear() { m_map.clear(); }
    void insert(const QString& name, int position);
    // The first position whose name (given by nameAt) equals name ignoring case; -1 when none.
    template <class NameAt>
    int find(QStringView name, NameAt nameAt) const
    {
        auto [it, end] = m_map.equal_range(Hash(name));
        int best = -1;
        for (; it != end; ++it)
            if (name.compare(nameAt(it->second), Qt::CaseInsensitive) == 0 && (best < 0 || it->second < best))
                best = it->second;
        return best;
    }
    static size_t Hash(QStringView name);

private:
    std::unordered_multimap<size_t, int> m_map;
};

class CdxlFilter : public CdxlObjectState {
public:
    CdxlFilter();

    // Tables of the vocabulary, filled once by the constructor.
    void InitCommands();
    void InitObjectKinds();
    void InitLineweights();

    // A term of the command (its table entry copied) with the operator; values at their defaults.
    _CDXLRULE MakeTerm(int command, int op = OpEqual) const;

    // The lineweight index of a value in millimetres: -1/-2/-3 kept, 0 gives 0, otherwise the
    // first standard lineweight at or above it (no tolerance), 23 above them all; any other
    // negative value gives 0.
    int GetLineweightIndex(double millimetres) const;
    // The millimetres of an index (-1/-2/-3 give -1.0/-2.0/-3.0); std::invalid_argument for an
    // index outside -3..23.
    double GetLineweight(int index) const;
    // Sets the term's entity kind and text (the English name) from a kind name (English,
    // German or alias, ignoring case, kinds 0..42 in id order); false with kind 43
    // "NotSupported" when the name is none of them.
    bool LookupObjectKind(const QString& name, _CDXLRULE& term) const;
    static void CopyRule(const RULE_INFO& source, RULE_INFO& target);
    // One of the basic colours 1..7 nearest to the palette colour (squared distance, ties to the
    // lower number); numbers outside 1..255 unchanged.
    static int GetNearestBasicColor(int color);
    // Appends: if isTextStyle(= old) then setTextStyle(new).
    void AddTextStyleRule(const QString& oldStyle, const QString& newStyle);
    // The same for a rule made by a step before the rule step (the text-style step): the rule
    // is carried over the next ReadOptionFile, which appends it again after the rules it reads,
    // so that the rule step still applies it.
    void AddCarriedTextStyleRule(const QString& oldStyle, const QString& newStyle);
    void ClearCarriedRules() { m_arrCarriedRules.clear(); }

    // Option lookups on the open option file: the first line after the header equal to the
    // key (case counts); a switch is on only when its value line is exactly "1".
    static bool GetOptionSwitch(const GuiOptionLookup& file, const QString& key);
    static QString GetOptionText(const GuiOptionLookup& file, const QString& key);

    // Rows of the drawing. Find* give the row of the name (ignoring case) or the default row
    // ("DUMMY"); the reference stays valid until rows are added or cleared.
    const LAYER_INFO& FindLayerInfo(const QString& name);
    const INSERT_INFO& FindInsertInfo(const QString& name);
    // -1 when no row has the name (the last-hit position moves to a found row).
    int FindLayerRow(QStringView name);
    int FindInsertRow(QStringView name);
    // Append the row unless one of that name (ignoring case) exists.
    void AddLayerInfo(const LAYER_INFO& row);
    void AddLinetypeInfo(const LTYPE_INFO& row);
    void AddTextStyleInfo(const TEXTSTYLE_INFO& row);
    void AddInsertInfo(const INSERT_INFO& row);
    void ClearRows();
    // Each set of rows on its own (the block-name list stays).
    void ClearLayerRows();
    void ClearLinetypeRows();
    void ClearTextStyleRows();
    void ClearInsertRows();
    const QList<LAYER_INFO>& LayerRows() const { return m_arrLayers; }
    const QList<LTYPE_INFO>& LinetypeRows() const { return m_arrLinetypes; }
    const QList<TEXTSTYLE_INFO>& TextStyleRows() const { return m_arrTextStyles; }
    const QList<INSERT_INFO>& InsertRows() const { return m_arrInserts; }
    // Names of the drawing's block records (setBlockInsert accepts only these or a path).
    void SetBlockNames(QStringList names);
    const QStringList& BlockNames() const { return m_arrBlockNames; }
    bool HasBlockName(QStringView name) const;

    // Reads the option file into the rule list: the tool-page switches, the script-page keys,
    // the element-property rows and the font rows. False (after the message "Error during
    // OPT-input!") when the file cannot be opened. Rows the parsers cannot read are reported
    // with their row number and text and skipped.
    bool ReadOptionFile(const QString& path);
    // The reader of the script-page keys of the option file (the AutoCAD script builder);
    // called by ReadOptionFile after the tool-page switches. None is set by default.
    using ScriptPageReader = std::function<void(const GuiOptionLookup&)>;
    void SetScriptPageReader(ScriptPageReader reader) { m_fnScriptPageReader = std::move(reader); }

    // Builders of the tool pages: each appends its fixed rules for the variant.
    void AddLayerSortRules(const QString& t, int variant);        // page 31, 1..8
    void AddColorRules(const QString& t, int variant);            // page 35, 1, 3, 4
    void AddLinetypeRules(const QString& t, int variant);         // page 36, 1..3
    void AddPolyWidthRules(const QString& t, int variant);        // page 37, 1..3
    void AddObjectHeightRules(const QString& t, int variant);     // page 37, 1..3
    void AddTextPageRules(const QString& t, int variant);         // page 41 and standard heights, 1..3
    void AddLayerStatePurgeRules(const QString& t, int variant);  // page 52, 1..3
    void AddObjectPurgeRules(const QString& t, int variant);      // page 56, 1..8

    // Element-property rows ("&kind:value" items, old part and new part). rowNumber (1-based,
    // 0 when unknown) goes into messages.
    bool ParseTableRow(const QString& row, int rowNumber = 0);
    bool AddTableRowRules(const TABLEROW_INFO& info, int rowNumber = 0);
    // Font rows ("old new*scale"): five rules. A row without "*" throws std::invalid_argument.
    // A font row; a default row ("&" as the old font) converts every font but otherFonts.
    void ParseFontRow(const QString& row, const QStringList& otherFonts = {});
    // The old font of a font row (the text before its first blank), empty when it has none.
    static QString FontRowOldFont(const QString& row);
    void AddFontRule(int command, int kind, const QString& oldFont, const QString& newFont, bool absolute,
                     double height, double width, const QStringList& excludedFonts = {});

    // The layer-conversion report (UTF-16 with byte-order mark, CR LF): one block per rule.
    bool WriteLayerConversionReport(const QString& path) const;
    bool WriteReportRule(platform::TextFileWriter& file, const RULE_INFO& rule) const;
    // The text of one term as the report writes it (without tab and " and"); messages for
    // values the report cannot print.
    QString ReportTermText(const _CDXLRULE& term, bool condition) const;

    bool m_bInclusive = false;  // a single ">" or "<" of a table row means ">=" or "<="
    QList<_CDXLCOMMAND> m_arrCommands;
    QList<RULE_INFO> m_arrRules;
    QList<_OBJECTKIND> m_arrKinds;
    QStringList m_arrLineweights;

protected:
    // The message of a row that is reported: the message, then the row's number and text.
    static QString RowMessage(const QString& message, int rowNumber, const QString& row);

private:
    ScriptPageReader m_fnScriptPageReader;
    QList<RULE_INFO> m_arrCarriedRules;  // appended by the next ReadOptionFile
    QString m_strParsedRow;  // the row being parsed, for messages
    QList<LAYER_INFO> m_arrLayers;
    QList<LTYPE_INFO> m_arrLinetypes;
    QList<TEXTSTYLE_INFO> m_arrTextStyles;
    QList<INSERT_INFO> m_arrInserts;
    QStringList m_arrBlockNames;
    CdxlNameIndex m_layerIndex, m_linetypeIndex, m_textStyleIndex, m_insertIndex, m_blockIndex;
    int m_iLastLayer = 0;
    int m_iLastLinetype = 0;
    int m_iLastTextStyle = 0;
    int m_iLastInsert = 0;
    double m_arrLineweightValues[24] = {};
};
