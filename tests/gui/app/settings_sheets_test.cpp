// The sheets' merge rules on the settings: what each page gives back, the after-OK rules, the
// Scripts precondition, dropped table rows, merged name lists and the configuration changes.
#include <gtest/gtest.h>

#include <set>

#include "app/settings_copy.h"
#include "app/settings_sheets.h"

namespace {

// The pages are matched to the sheet's rules by position, so the list must follow the sheet's page
// order. A null pointer stands for a page that gives nothing back.
SConversionSettings merged(SettingsSheet sheet, const SConversionSettings& before,
                           std::initializer_list<const SConversionSettings*> pages)
{
    const std::vector<const SConversionSettings*> values(pages);
    return MergeSheetResult(RulesOf(sheet), before, values);
}

TEST(SettingsSheets, Tools3PutsTheSharedWordsTogetherBitByBit)
{
    SConversionSettings before;
    before.m_bTGK56_1 = true;  // no Tools 3 page gives it back
    SConversionSettings zel53 = before;  // CZel53 switches all six bits of its byte on
    // The loop runs over pointers to members, which lets the six switches be set without repeating
    // the assignment.
    for (bool SConversionSettings::*m : {&SConversionSettings::m_bTGK53_11, &SConversionSettings::m_bTGK53_12,
                                         &SConversionSettings::m_bTGK53_13, &SConversionSettings::m_bTGK53_21,
                                         &SConversionSettings::m_bTGK53_22, &SConversionSettings::m_bTGK53_31})
        zel53.*m = true;
    SConversionSettings zel32 = before;  // CZel32 switches its word on, bits 11 and 31 included
    zel32.m_bTGK32_11 = zel32.m_bTGK32_21 = zel32.m_bTGK32_31 = zel32.m_bTGK32_DIM2INS = true;
    zel32.m_bTGK56_11 = true;
    zel32.m_bTGK56_10 = true;  // not CZel32's to give back
    zel32.m_bTGK56_1 = false;
    SConversionSettings zel34 = before;  // CZel34 keeps its bits off except 53_31
    zel34.m_bTGK53_31 = true;
    // CZel53 turned on all six bits, yet 53_21 and 53_22 end up off, and CZel32's bits 11 and 31
    // are dropped in the same way. Taking over a page's whole word would fail here.
    const SConversionSettings after = merged(SettingsSheet::Tools3, before, {&zel53, &zel32, &zel34, nullptr, nullptr});
    EXPECT_TRUE(after.m_bTGK53_11 && after.m_bTGK53_12 && after.m_bTGK53_13);
    EXPECT_FALSE(after.m_bTGK53_21);
    EXPECT_FALSE(after.m_bTGK53_22);
    EXPECT_TRUE(after.m_bTGK53_31);
    EXPECT_FALSE(after.m_bTGK32_11);
    EXPECT_FALSE(after.m_bTGK32_31);
    EXPECT_TRUE(after.m_bTGK32_21 && after.m_bTGK32_DIM2INS);
    EXPECT_TRUE(after.m_bTGK56_11);
    EXPECT_FALSE(after.m_bTGK56_10);
    // CZel32 returned this switch off, but it is not that page's to give, so the value from before
    // stays.
    EXPECT_TRUE(after.m_bTGK56_1);
}

TEST(SettingsSheets, Tools1KeepsOtherSheetsSwitchesAndTakesLayerSwitchNineFromTheTextStylePage)
{
    SConversionSettings before;
    // These switches belong to other sheets and are all on beforehand, so a merge that cleared any
    // of them would show.
    for (bool SConversionSettings::*m : {&SConversionSettings::m_bTGK56_10, &SConversionSettings::m_bTGK32_11,
                                         &SConversionSettings::m_bTGK32_31, &SConversionSettings::m_bTGK53_21,
                                         &SConversionSettings::m_bTGK53_22, &SConversionSettings::m_bTGK53_31})
        before.*m = true;
    SConversionSettings zel31 = before;
    zel31.m_bTGK31_9 = true;
    zel31.m_bTGK31_2 = true;
    SConversionSettings zel41 = before;
    // The two pages disagree on switch 9: zel31 has it on, zel41 off. The result must be off,
    // while m_bTGK31_2 from zel31 is still taken.
    zel41.m_bTGK31_9 = false;
    SConversionSettings zel35 = before;
    zel35.m_bTGK35_11 = true;  // colours ByLayer
    const SConversionSettings after =
        merged(SettingsSheet::Tools1, before, {&before, &zel35, &zel31, &before, &zel41, &before, &before});
    // "3D-Kreise" (Tools 2) and the block switches (Tools 3) are not Tools 1's to change.
    EXPECT_TRUE(after.m_bTGK56_10 && after.m_bTGK32_11 && after.m_bTGK32_31 && after.m_bTGK53_21 &&
                after.m_bTGK53_22 && after.m_bTGK53_31);
    EXPECT_FALSE(after.m_bTGK31_9);
    EXPECT_TRUE(after.m_bTGK31_2);
    EXPECT_TRUE(after.m_bTGK35_11);
    // Cancel merges nothing: the caller keeps its values (the openers only merge on OK).
}

// OK on any sheet, with every page giving every switch back off, leaves on each switch that none
// of the sheet's pages gives back.
TEST(SettingsSheets, EverySheetWritesBackOnlyItsOwnPagesKeys)
{
    using settings::MemberKind;
    const std::vector<appsettings::KeyRef> all = appsettings::AllKeys();
    // Both records are written for every switch, so neither depends on the defaults of the
    // settings.
    SConversionSettings allOn, allOff;
    for (const appsettings::KeyRef& key : all)
        if (key.entry->kind == MemberKind::Switch) {
            allOn.*key.entry->flag = true;
            allOff.*key.entry->flag = false;
        }
    for (SettingsSheet sheet : {SettingsSheet::Tables, SettingsSheet::Tools1, SettingsSheet::Tools2,
                                SettingsSheet::Tools3, SettingsSheet::Tools4, SettingsSheet::Scripts}) {
        const SheetRules& rules = RulesOf(sheet);
        // Entries are compared by address, which works because AllKeys and KeysOf hand out
        // pointers to the same entries.
        std::set<const settings::KeyEntry*> given;
        for (const SheetPage& page : rules.pages)
            for (const appsettings::KeyRef& key : appsettings::KeysOf(page.inAndBack))
                given.insert(key.entry);
        // Each page of the sheet returns the same record with everything off, so a switch still on
        // afterwards was not taken from any page.
        const std::vector<const SConversionSettings*> pages(rules.pages.size(), &allOff);
        const SConversionSettings after = MergeSheetResult(rules, allOn, pages);
        // The check runs one way only: switches outside the given set must stay on, while nothing
        // is asserted about those inside it.
        for (const appsettings::KeyRef& key : all)
            if (key.entry->kind == MemberKind::Switch && !given.count(key.entry))
                EXPECT_TRUE(after.*key.entry->flag) << rules.caption << " changed " << key.entry->key;
    }
}

TEST(SettingsSheets, Tools2TakesOnlySwitch53_31FromTheCirclePage)
{
    SConversionSettings before;
    before.m_bTGK53_11 = true;
    SConversionSettings zel38 = before;
    zel38.m_bTGK53_11 = false;
    zel38.m_bTGK53_31 = true;
    // The circle page is the third of the six. Its 53_11 is off but is not taken, so the old value
    // stays on; only 53_31 comes through.
    const SConversionSettings after =
        merged(SettingsSheet::Tools2, before, {nullptr, nullptr, &zel38, nullptr, nullptr, nullptr});
    EXPECT_TRUE(after.m_bTGK53_11);
    EXPECT_TRUE(after.m_bTGK53_31);
}

TEST(SettingsSheets, ScriptsPreconditionTruthTable)
{
    struct Case {
        quint8 radio;
        const char* program;
        bool tg2, tg5, opens;
    };
    // The value 4 opens the sheet even without a program. The values 1 and 3 need a program, and 0
    // needs a program plus at least one of the two switches; the last case has both switches but
    // no program and stays closed.
    const Case cases[] = {
        {4, "", false, false, true},       {1, "", false, false, false},     {1, "/opt/cad", false, false, true},
        {3, "/opt/cad", false, false, true}, {0, "/opt/cad", false, false, false}, {0, "/opt/cad", true, false, true},
        {0, "/opt/cad", false, true, true},  {0, "", true, true, false},
    };
    for (const Case& c : cases) {
        SConversionSettings s;
        s.m_nRDK27 = c.radio;
        s.m_strEBK27_1 = QString::fromLatin1(c.program);
        s.m_bTGK27_2 = c.tg2;
        s.m_bTGK27_5 = c.tg5;
        // The radio value is cast because a quint8 would be printed as a character instead of a
        // number.
        EXPECT_EQ(ScriptsPreconditionMet(s), c.opens) << int(c.radio) << c.program << c.tg2 << c.tg5;
    }
}

TEST(SettingsSheets, EmptyOldValueRowsAreDroppedWithTheirColumns)
{
    SConversionSettings before;
    SConversionSettings zel72 = before;
    // Rows 0 and 2 have an empty old value and go, together with "weg" and "auch weg" in the other
    // column. Row 1 remains, so the columns still match by index.
    zel72.m_arrLBK72_Old = {"", "ß", ""};
    zel72.m_arrLBK72_New = {"weg", "ss", "auch weg"};
    SConversionSettings zel73 = before;
    zel73.m_arrLBK73_OldFont = {"txt", ""};
    zel73.m_arrLBK73_NewFont = {"isocp", "x"};
    zel73.m_arrLBK73_Scale = {"1"};  // a short column gives empty cells
    const SConversionSettings after = merged(SettingsSheet::Tables, before, {nullptr, &zel72, &zel73});
    EXPECT_EQ(after.m_arrLBK72_Old, QStringList{"ß"});
    EXPECT_EQ(after.m_arrLBK72_New, QStringList{"ss"});
    EXPECT_EQ(after.m_arrLBK73_OldFont, QStringList{"txt"});
    EXPECT_EQ(after.m_arrLBK73_NewFont, QStringList{"isocp"});
    EXPECT_EQ(after.m_arrLBK73_Scale, QStringList{"1"});
}

TEST(SettingsSheets, PrototypeNamesJoinTheAnalysisNamesCaseInsensitively)
{
    // Only the first list is searched for matches. "Continuous" is dropped because "CONTINUOUS" is
    // there, but "Center" and "center" both stay, since neither occurs in the first list. The
    // first list's spelling and order are kept.
    EXPECT_EQ(appsettings::MergeNamesCaseInsensitive({"CONTINUOUS", "Dashed"}, {"Continuous", "Center", "center"}),
              QStringList({"CONTINUOUS", "Dashed", "Center", "center"}));
}

TEST(SettingsSheets, EveryPageKeyNamesKeysOfTheRecord)
{
    // Each token is looked up on its own; passing the whole string would let an unknown name hide
    // behind the keys found for the others.
    for (SettingsSheet sheet : {SettingsSheet::Tables, SettingsSheet::Tools1, SettingsSheet::Tools2,
                                SettingsSheet::Tools3, SettingsSheet::Tools4, SettingsSheet::Scripts})
        for (const SheetPage& page : RulesOf(sheet).pages)
            for (const QString& token : QString::fromLatin1(page.inAndBack).split(u' '))
                EXPECT_FALSE(appsettings::KeysOf(token.toLatin1().constData()).empty()) << page.pageClass << " " << token.toStdString();
}

}  // namespace
