// The six settings sheets and the configuration sheet as data.
#include "app/settings_sheets.h"

#include "app/settings_copy.h"
#include "app/wizard_layout.h"
#include "platform/messages.h"

namespace {

using R = AfterOkRule;

// Each sheet is a list of rows, and each row names a page class and the settings keys that page
// may change. kSheets joins a sheet's pages to its caption, its modes and its after-OK rules, and
// RulesOf looks that entry up. When a sheet is confirmed, MergeSheetResult walks the same rows and
// copies only the named keys from each page's record. Row order therefore decides which page wins
// when two name the same key, and row positions tie the rows to the page values.
const SheetPage kTables[] = {
    {"CZel71", 131, "Umwandlung von &Eigenschaften der Elemente", "LBK71_LISTA TXK71_PLIKNAME"},
    {"CZel72", 134, "Umwandlung von &Texten und Sonderzeichen ", "LBK72_LISTA TXK72_PLIKNAME TGK92_1-7"},
    {"CZel73", 133, "Umwandlung von &Schrift-Fonts", "LBK73_LISTA TXK73_PLIKNAME TGK73_DIFFERENT EBK73_DIFFONT EBK73_DIFSCALA"},
};

// Positions count from 0, and kTools1After refers to them: its page 4 is CZel41. Putting a row in
// front of CZel41 means changing that number too. CZel41's own keys do not name TGK31_9, so its
// value arrives through the rule alone.
const SheetPage kTools1[] = {
    {"CZel33", 152, "Koordinaten, 3D in 2D", "TGK33_* EBK33_1-6"},
    {"CZel35", 153, "Farben ", "TGK35_* PCK35_1 PCK35_2"},
    {"CZel31", 139, "Layer 1", "TGK31_1-9 CL1K31_1-8"},
    {"CZel52", 162, "Layer 2", "TGK52_1-4 CL1K52_1"},
    {"CZel41", 157, " Text&stile", "TGK41_* EBK41_2 EBK41_3 CL1K41_1 CL1K31_9 CL1K31_10 TGK31_10"},
    {"CZel44", 159, " &Texte 1", "TGK44_* RDK44_1 EBK44_11 EBK44_12 EBK44_21 EBK44_22"},
    {"CZel51", 160, "&Texte 2", "TGK51_1-4 CL1K51_1 CL1K51_2"},
};
// Layer switch 9 is shown by CZel31 and CZel41; the text-style page's value wins. The sheet
// gives back only its own pages' keys: the block and 3D-circle switches of Tools 2 and 3 stay.
const AfterOkRule kTools1After[] = {
    {R::TakeFromPage, "TGK31_9", 4},
};

// TGK53_31 is listed here for CZel38 and again for CZel34 in kTools3, so both sheets edit the same
// setting.
const SheetPage kTools2[] = {
    {"CZel62", 167, "&Objekte ersetzen", "TGK62_* RDK62_11 RDK62_21 EBK62_1"},
    {"CZel56", 165, "&Objekte entfernen", "TGK56_1-11"},
    {"CZel38", 1544, "3D-Kreise", "TGK53_31"},
    {"CZel54", 164, "  &Schrottobjekte   ", "TGK54 EBK54_XUE EBK54_XRO EBK54_YUE EBK54_YRO"},
    {"CZel61", 166, " &Headervariable  ", "TGK61_1-6 RDK61_11 RDK61_21 RDK61_31 RDK61_41 EBK61_1 TXK61_1"},
    {"CZel36", 154, "Linienarten", "TGK36_1 TGK36_2 RDK36_1 CL1K36_1"},
};

// The three shared flag words put together bit by bit: CZel53 the first three switches of its
// byte, CZel34 the other three; CZel32 its word except the two bits CZel34 owns; of the
// TGK56 word only bit 11 (CZel32) and bit 10 (CZel34).
const SheetPage kTools3[] = {
    {"CZel53", 163, "Externe Referenzen und Blocke", "TGK53_11 TGK53_12 TGK53_13"},
    {"CZel32", 151, "Blöcke, Gruppen",
     "CL1K32_1 TGK32_21 TGK32_22 TGK32_23 TGK32_24 TGK32_41 TGK32_25 TGK32_26 TGK32_DIM2INS TGK32_DBLOCK_NAMES TGK56_11"},
    {"CZel34", 1543, "Blockeigenschaften", "TGK53_21 TGK53_22 TGK53_31 TGK32_11 TGK32_31 TGK56_10"},
    {"CZel67", 342, "Blockattribute ", "CL1K67_1 TGK67_11 RDK67_21"},
    {"CDXFTools5", 176, "Blockeinfügepunkt", "TGK99"},
};

const SheetPage kTools4[] = {
    {"CZel64", 168, "Polylinien und Schraffuren  ", "TGK64_1 TGK64_2 RDK64_1 EBK64_1-3"},
    {"CDXFTools", 172, "Polylinien", "TGK95_11 TGK95_12 TGK95_21 TGK95_22 TGK95_23 TGK95_24 EBK96_1"},
    {"CDXFTools3", 174, "&Konturen schließen", "TGK97 EBK97_1 EBK97_2"},
    {"CDXFTools_Dup", 440, "Doppelte Elemente", "TGK100_1 TGK100_2 EBK100_1"},
};

const SheetPage kScripts[] = {
    {"CScript2", 178, "CAD Standard-Scripts", "TGK29_* RDK29_31 EBK29_1 TGK32_*"},
    {"CScript3", 179, "CAD Anwender-Scripts", "TGK30_* EBK30_11-13 EBK30_21-23"},
};

const SheetRules kSheets[] = {
    {SettingsSheet::Tables, "Umwandlungstabellen", 32886, kExpertOnly, kTables, {}},
    {SettingsSheet::Tools1, "Tools 1", 32793, kUserExpert, kTools1, kTools1After},
    {SettingsSheet::Tools2, "Tools 2", 32782, kUserExpert, kTools2, {}},
    {SettingsSheet::Tools3, "Tools 3", 32788, kUserExpert, kTools3, {}},
    {SettingsSheet::Tools4, "Tools 4", 32850, kExpertOnly, kTools4, {}},
    {SettingsSheet::Scripts, "Scripts", 32836, kUserExpert, kScripts, {}},
};

}  // namespace

const SheetRules& RulesOf(SettingsSheet sheet)
{
    for (const SheetRules& rules : kSheets)
        if (rules.sheet == sheet)
            return rules;
    // A sheet without a row gets the first entry, Tables, so the returned reference always points
    // at a real row.
    return kSheets[0];
}

SConversionSettings MergeSheetResult(const SheetRules& rules, const SConversionSettings& before,
                                     std::span<const SConversionSettings* const> pageValues)
{
    // Starting from a copy of the old record keeps every setting that no page of the sheet names.
    SConversionSettings after = before;
    // pageValues[i] must belong to rules.pages[i]. A null entry means the page was not built, and
    // its keys keep their old values.
    for (std::size_t i = 0; i < rules.pages.size() && i < pageValues.size(); ++i)
        if (pageValues[i])
            appsettings::CopyKeys(rules.pages[i].inAndBack, *pageValues[i], after, appsettings::Rows::DropEmptyOld);
    // The rules run after all pages so that they can override them. In Tools 1, CZel31 first
    // writes TGK31_9, then the rule replaces it with the value from page 4. If only CZel31 was
    // opened, entry 4 is null and CZel31's value stands.
    for (const AfterOkRule& rule : rules.afterOk)
        if (std::size_t(rule.page) < pageValues.size() && pageValues[rule.page])
            appsettings::CopyKeys(rule.keys, *pageValues[rule.page], after);
    return after;
}

bool ScriptsPreconditionMet(const SConversionSettings& s)
{
    // The value 4 is enough by itself. The other cases also need a non-empty m_strEBK27_1: with a
    // text there, 0 plus m_bTGK27_2 passes, while 2 with an empty text fails.
    if (s.m_nRDK27 == 4)
        return true;
    return !s.m_strEBK27_1.isEmpty() && ((s.m_nRDK27 >= 1 && s.m_nRDK27 <= 3) || s.m_bTGK27_2 || s.m_bTGK27_5);
}

void ShowScriptsPreconditionMessage()
{
    platform::showMessage(QString::fromUtf8("Script fähiges CAD ist nicht angeschloßen.\nSehe Maske \"Configuraion\"!"));
}
