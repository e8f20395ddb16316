// The rule engine's reader of the GUI program's option file: the tool-page switches through
// the builders, the script-page keys, then the element-property rows and the font rows.
#include "rules/filter.h"

#include "options/gui_option_file.h"
#include "platform/messages.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

using Builder = void (CdxlFilter::*)(const QString&, int);

// The switches of the tool pages in the order their rules go into the list, each with the key
// of its value (none: an empty text), the builder and its variant.
struct SwitchRow {
    const char16_t* switchKey;
    const char16_t* valueKey;
    Builder builder;
    int variant;
};

const SwitchRow kSwitchRows[] = {
    {u"[IDC_TGK31_1]", u"[IDC_CL1K31_1]", &CdxlFilter::AddLayerSortRules, 1},
    {u"[IDC_TGK31_2]", u"[IDC_CL1K31_2]", &CdxlFilter::AddLayerSortRules, 2},
    {u"[IDC_TGK31_3]", u"[IDC_CL1K31_3]", &CdxlFilter::AddLayerSortRules, 3},
    {u"[IDC_TGK31_4]", u"[IDC_CL1K31_4]", &CdxlFilter::AddLayerSortRules, 4},
    {u"[IDC_TGK31_5]", u"[IDC_CL1K31_5]", &CdxlFilter::AddLayerSortRules, 5},
    {u"[IDC_TGK31_6]", u"[IDC_CL1K31_6]", &CdxlFilter::AddLayerSortRules, 6},
    {u"[IDC_TGK31_7]", u"[IDC_CL1K31_7]", &CdxlFilter::AddLayerSortRules, 7},
    {u"[IDC_TGK31_8]", u"[IDC_CL1K31_8]", &CdxlFilter::AddLayerSortRules, 8},
    {u"[IDC_TGK35_11]", u"[IDC_PCK35_1]", &CdxlFilter::AddColorRules, 1},
    {u"[IDC_TGK35_13]", nullptr, &CdxlFilter::AddColorRules, 3},
    {u"[IDC_TGK35_21]", u"[IDC_PCK35_2]", &CdxlFilter::AddColorRules, 4},
    {u"[IDC_TGK36_2]", u"[IDC_CL1K36_1]", &CdxlFilter::AddLinetypeRules, 1},  // variant 2 unless [IDC_RDK36_1]
    {u"[IDC_TGK36_1]", nullptr, &CdxlFilter::AddLinetypeRules, 3},
    {u"[IDC_TGK37_11]", u"[IDC_EBK37_11]", &CdxlFilter::AddPolyWidthRules, 1},
    {u"[IDC_TGK37_12]", u"[IDC_EBK37_12]", &CdxlFilter::AddPolyWidthRules, 2},
    {u"[IDC_TGK37_13]", nullptr, &CdxlFilter::AddPolyWidthRules, 3},
    {u"[IDC_TGK37_21]", u"[IDC_EBK37_21]", &CdxlFilter::AddObjectHeightRules, 1},
    {u"[IDC_TGK37_22]", u"[IDC_EBK37_22]", &CdxlFilter::AddObjectHeightRules, 2},
    {u"[IDC_TGK37_23]", nullptr, &CdxlFilter::AddObjectHeightRules, 3},
    {u"[IDC_TGK41_12]", u"[IDC_CL1K41_1]", &CdxlFilter::AddTextPageRules, 1},
    {u"[IDC_TGK41_11]", nullptr, &CdxlFilter::AddTextPageRules, 2},
    {u"[IDC_TGK31_9]", nullptr, &CdxlFilter::AddTextPageRules, 3},
    {u"[IDC_TGK52_3]", nullptr, &CdxlFilter::AddLayerStatePurgeRules, 1},
    {u"[IDC_TGK52_1]", nullptr, &CdxlFilter::AddLayerStatePurgeRules, 2},
    {u"[IDC_TGK52_2]", nullptr, &CdxlFilter::AddLayerStatePurgeRules, 3},
    {u"[IDC_TGK56_1]", nullptr, &CdxlFilter::AddObjectPurgeRules, 1},
    {u"[IDC_TGK56_2]", nullptr, &CdxlFilter::AddObjectPurgeRules, 2},
    {u"[IDC_TGK56_4]", nullptr, &CdxlFilter::AddObjectPurgeRules, 3},
    {u"[IDC_TGK56_5]", nullptr, &CdxlFilter::AddObjectPurgeRules, 4},
    {u"[IDC_TGK56_8]", nullptr, &CdxlFilter::AddObjectPurgeRules, 5},
    {u"[IDC_TGK56_9]", nullptr, &CdxlFilter::AddObjectPurgeRules, 6},
    {u"[IDC_TGK56_6]", nullptr, &CdxlFilter::AddObjectPurgeRules, 7},
    {u"[IDC_TGK56_7]", nullptr, &CdxlFilter::AddObjectPurgeRules, 8},
};

// Calls row(text, number) for each row of the list under key (found ignoring case, the header
// line included) up to a line "@"; comment rows (";" first) are skipped but counted.
template <class Row>
void ForEachListRow(const QStringList& lines, const QString& key, Row row)
{
    qsizetype i = 0;
    while (i < lines.size() && lines[i].compare(key, Qt::CaseInsensitive) != 0)
        ++i;
    int number = 0;
    for (++i; i < lines.size() && lines[i] != u"@"; ++i) {
        ++number;
        if (!lines[i].startsWith(u';'))
            row(lines[i], number);
    }
}

}  // namespace

bool CdxlFilter::ReadOptionFile(const QString& path)
{
    m_bInclusive = true;
    m_arrRules.clear();
    GuiOptionLookup file;
    if (!file.open(path)) {
        platform::showMessage(QStringLiteral("Error during OPT-input!"));
        return false;
    }

    for (const SwitchRow& row : kSwitchRows) {
        if (!GetOptionSwitch(file, QString::fromUtf16(row.switchKey)))
            continue;
        const QString value = row.valueKey ? GetOptionText(file, QString::fromUtf16(row.valueKey)) : QString();
        int variant = row.variant;
        if (row.builder == &CdxlFilter::AddLinetypeRules && variant == 1 &&
            !GetOptionSwitch(file, QStringLiteral("[IDC_RDK36_1]")))
            variant = 2;
        (this->*row.builder)(value, variant);
    }

    if (m_fnScriptPageReader)
        m_fnScriptPageReader(file);

    ForEachListRow(file.lines(), QStringLiteral("[IDC_LBK71_LISTA]"),
                   [this](const QString& row, int number) { ParseTableRow(row, number); });
    // Font rows. The default row ("&" as the old font: every other font) goes first, so it
    // changes only fonts the other rows do not name and never a font another row has just set.
    struct FontRow {
        QString text;
        int number;
    };
    std::vector<FontRow> fontRows;
    ForEachListRow(file.lines(), QStringLiteral("[IDC_LBK73_LISTA]"),
                   [&fontRows](const QString& row, int number) { fontRows.push_back({row, number}); });
    QStringList namedFonts;
    for (const FontRow& r : fontRows)
        if (const QString old = FontRowOldFont(r.text); !old.isEmpty() && old != u"&")
            namedFonts << old;
    std::stable_partition(fontRows.begin(), fontRows.end(),
                          [](const FontRow& r) { return FontRowOldFont(r.text) == u"&"; });
    for (const FontRow& r : fontRows) {
        try {
            ParseFontRow(r.text, namedFonts);
        } catch (const std::invalid_argument&) {
            // A row the font table cannot split is reported and skipped; the rows after it
            // still give their rules.
            platform::showMessage(
                RowMessage(QStringLiteral("Error: font row without \"*\" skipped!"), r.number, r.text));
        }
    }
    // Rules of the steps before the rule step (text styles given a copy) run after the others.
    m_arrRules.append(m_arrCarriedRules);
    m_arrCarriedRules.clear();
    return true;
}
