// "Farben ", "Linienarten", " &Texte 1", "&Texte 2" and "Layer 2": exclusive switches, colour
// fields and the picker, choice lists, and the program-wide options written at the click.
#include <gtest/gtest.h>

#include <QTimer>

#include "page_driver.h"
#include "pages/czel35.h"
#include "pages/czel36.h"
#include "pages/czel44.h"
#include "pages/czel51.h"
#include "pages/czel52.h"
#include "pages/flag_words.h"
#include "settings/program_options.h"
#include "tables/cselacadcolor.h"

using namespace pagetest;
using pages::FlagWord;

// Opens each colour, linetype, text and layer page on a settings record, works its controls by id
// and then checks what the record holds. runSheet ties these steps together: the callback sees the
// open page, and the record is examined after the sheet has closed. Most results therefore depend
// on that closing step, while the program-wide options change at the click itself and live outside
// the record. PrintTo is global, in the namespace of QString, so that a failed comparison prints
// readable text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

TEST(CZel35, ColourFieldsOnLeavingThem)
{
    // One typed text with the text shown afterwards, the value stored and the swatch colour. An
    // empty shown means that the display is not compared, as for 7abc.
    struct Case {
        QString typed;
        QString shown;
        QString stored;
        QColor swatch;
    };
    // Numbers outside 0 to 256 fall back to block: 300 and -5 both store 0. The number 256 stands
    // for layer, a known name stores its number, and 7abc keeps its leading 7.
    const Case cases[] = {
        {"300", "VONBLOCK", "0", QColor(0, 0, 0)},
        {"12", "12", "12", CZel35::DisplayColor(12)},
        {"256", "VONLAYER", "256", QColor(255, 255, 255)},
        {"-5", "VONBLOCK", "0", QColor(0, 0, 0)},
        {"rot", "rot", "1", CZel35::DisplayColor(1)},   // a name left in the field
        {"7abc", "", "7", CZel35::DisplayColor(7)},
        {"", "VONBLOCK", "0", QColor(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SConversionSettings s;
        s.m_bTGK35_11 = true;
        // The start value 5 is none of the expected results, so a field that was not taken over
        // cannot pass.
        s.m_strPCK35_1 = "5";
        CZel35 page;
        runSheet<CZel35>(page, s, [&](CZel35& p) {
            type(&p, "1405", c.typed);
            if (!c.shown.isEmpty())
                EXPECT_EQ(text(&p, "1405"), c.shown) << c.typed.toStdString();
            EXPECT_EQ(p.m_rgbColor1, c.swatch) << c.typed.toStdString();
        });
        EXPECT_EQ(s.m_strPCK35_1, c.stored) << c.typed.toStdString();
    }
}

// The record holds numbers and the page shows names: 256 appears as VONLAYER and 1 as rot. The
// text is filled in even while the field is disabled, and closing writes the number back, not the
// name.
TEST(CZel35, StoredColoursShowTheirNames)
{
    SConversionSettings s;
    s.m_strPCK35_1 = "256";
    s.m_strPCK35_2 = "1";
    CZel35 page;
    runSheet<CZel35>(page, s, [](CZel35& p) {
        EXPECT_EQ(text(&p, "1405"), "VONLAYER");
        EXPECT_EQ(p.m_rgbColor1, QColor(255, 255, 255));
        EXPECT_EQ(text(&p, "1406"), "rot");
        EXPECT_FALSE(enabled(&p, "1405"));  // 1197 off
    });
    EXPECT_EQ(s.m_strPCK35_1, "256");
}

TEST(CZel35, ExclusiveGroups)
{
    struct Case {
        // The flag word at opening; out is the word expected after the clicks and the closing of
        // the sheet.
        quint8 bits;
        std::vector<const char*> clicks;
        quint8 out;
    };
    // 1197, 1198 and 1199 own bits 0x01, 0x02 and 0x04; 1200 and 1201 own 0x08 and 0x10. The
    // groups are independent: from 0x11 a click on 1200 replaces 0x10 by 0x08 and keeps 0x01,
    // which gives 0x09. A click on the active switch clears it, so 0x04 becomes 0x00.
    const Case cases[] = {
        {0x01, {"1198"}, 0x02},  {0x02, {"1199"}, 0x04}, {0x04, {"1197"}, 0x01},
        {0x04, {"1199"}, 0x00},  {0x08, {"1201"}, 0x10}, {0x11, {"1200"}, 0x09},
        {0x05, {"1198"}, 0x02},  // both on at open: the next click makes them exclusive
    };
    for (const Case& c : cases) {
        SConversionSettings s;
        pages::SetFlagWord(s, FlagWord::Page35, c.bits);
        CZel35 page;
        runSheet<CZel35>(page, s, [&](CZel35& p) {
            for (const char* id : c.clicks)
                click(&p, id);
            // The first colour field and its button follow bit 0x01, and the second field follows
            // bit 0x08, whichever switches were clicked.
            EXPECT_EQ(enabled(&p, "1405"), (p.m_nTGK35 & 0x01) != 0);
            EXPECT_EQ(enabled(&p, "1006"), (p.m_nTGK35 & 0x01) != 0);
            EXPECT_EQ(enabled(&p, "1406"), (p.m_nTGK35 & 0x08) != 0);
        });
        EXPECT_EQ(pages::GetFlagWord(s, FlagWord::Page35), c.out) << int(c.bits);
    }
}

TEST(CZel35, PickerOkTakesTheColourAndCancelChangesNothing)
{
    for (bool ok : {false, true}) {
        SConversionSettings s;
        s.m_bTGK35_21 = true;
        s.m_strPCK35_2 = "3";
        CZel35 page;
        // Impossible start values: if the picker never opens, the comparisons with 3 and 31 fail.
        int shownColor = -1, mask = -1;
        runSheet<CZel35>(page, s, [&](CZel35& p) {
            // Queued before the click, because the click opens a modal picker and returns only
            // once that is closed. The timer fires inside the picker's own event loop.
            QTimer::singleShot(0, [&] {
                auto* picker = qobject_cast<CSelACadColor*>(QApplication::activeModalWidget());
                ASSERT_NE(picker, nullptr);
                shownColor = picker->SelectedColor;
                mask = picker->SpecialValueMask;
                if (ok) {
                    picker->SelectedColor = 256;
                    picker->accept();
                } else {
                    picker->reject();
                }
            });
            click(&p, "1007");
        });
        EXPECT_EQ(shownColor, 3);
        EXPECT_EQ(mask, 31);
        EXPECT_EQ(s.m_strPCK35_2, ok ? "256" : "3");
        // The page object outlives the sheet run, so its swatch can still be read here.
        EXPECT_EQ(page.m_rgbColor2, ok ? QColor(255, 255, 255) : CZel35::DisplayColor(3));
    }
}

// A record may hold both switches on, and the page shows them so until a click. Clicking 1203 then
// clears only that switch, while clicking it from off turns it on and switches 1204 off.
TEST(CZel36, BothSwitchesAtOpenThenExclusive)
{
    SConversionSettings s;
    s.m_bTGK36_1 = s.m_bTGK36_2 = true;
    s.m_nRDK36 = 2;
    s.m_strCL1K36_1 = "GESTRICHELT";
    CZel36 page;  // no analysis, no prototype: an empty list
    runSheet<CZel36>(page, s, [](CZel36& p) {
        EXPECT_TRUE(checked(&p, "1203"));
        EXPECT_TRUE(checked(&p, "1204"));
        EXPECT_TRUE(enabled(&p, "1011"));
        EXPECT_TRUE(checked(&p, "1206"));
        // The list is empty, yet the stored linetype name is still shown and later stored
        // unchanged.
        EXPECT_EQ(text(&p, "1011"), "GESTRICHELT");
        click(&p, "1205");
        // A second click on the same radio button does not clear it; the value stays 1.
        click(&p, "1205");
        click(&p, "1203");  // on already: only clears its bit
    });
    EXPECT_FALSE(s.m_bTGK36_1);
    EXPECT_TRUE(s.m_bTGK36_2);
    EXPECT_EQ(s.m_nRDK36, 1);
    EXPECT_EQ(s.m_strCL1K36_1, "GESTRICHELT");

    // The second page starts from the record the first one left: the first switch off, the second
    // on.
    CZel36 again;
    runSheet<CZel36>(again, s, [](CZel36& p) {
        click(&p, "1203");  // off: on, and the selected linetype off with its list
        EXPECT_FALSE(enabled(&p, "1011"));
        EXPECT_FALSE(enabled(&p, "1205"));
    });
    EXPECT_TRUE(s.m_bTGK36_1);
    EXPECT_FALSE(s.m_bTGK36_2);
}

TEST(CZel44, ShiftUnitAndItsEnabling)
{
    SConversionSettings s;
    s.m_bTGK44_34 = true;  // only the umlauts on
    s.m_nRDK44 = 0;
    CZel44 page;
    runSheet<CZel44>(page, s, [](CZel44& p) {
        EXPECT_TRUE(checked(&p, "1317"));  // unit 0 shows the drawing unit
        EXPECT_TRUE(enabled(&p, "1316"));
        click(&p, "1009");                 // umlauts off: the unit stays enabled
        EXPECT_TRUE(enabled(&p, "1316"));
        click(&p, "1314");
        click(&p, "1314");                 // a shift click looks again: the word is 0
        EXPECT_FALSE(enabled(&p, "1316"));
    });
    // Unit 0 is stored as 0 again, although the page showed it as the drawing unit.
    EXPECT_EQ(s.m_nRDK44, 0);
    EXPECT_FALSE(s.m_bTGK44_34);

    CZel44 second;
    runSheet<CZel44>(second, s, [](CZel44& p) {
        click(&p, "1015");
        type(&p, "1016", "1.5");
        click(&p, "1008");
        // An empty text is accepted: the field stores an empty string and its switch stays on.
        type(&p, "1017", "");
        click(&p, "1006");
        click(&p, "1010");
        click(&p, "1315");
        // The unit comes last, when switches are on, since the first half shows this button
        // disabled while the word is 0.
        click(&p, "1316");
    });
    EXPECT_TRUE(s.m_bTGK44_11);
    EXPECT_EQ(s.m_strEBK44_11, "1.5");
    EXPECT_TRUE(s.m_bTGK44_12);
    EXPECT_EQ(s.m_strEBK44_12, "");
    EXPECT_TRUE(s.m_bTGK44_33);
    EXPECT_TRUE(s.m_bTGK44_35);
    EXPECT_TRUE(s.m_bTGK44_22);
    EXPECT_EQ(s.m_nRDK44, 1);
}

TEST(CZel44, ProgramWideOptionsAreWrittenAtTheClickAndKeptAfterCancel)
{
    // A reference to the options shared by the whole process, so the clicks below change state
    // that other tests see too.
    auto& o = settings::programOptions();
    o.m_b2008_KURSIVAUFNULL = false;
    o.m_b2008_TEXTBREITEAUFNULL = true;
    SConversionSettings s;
    // A copy taken before the page opens, to show that cancelling leaves the record equal in every
    // compared field.
    const SConversionSettings before = s;
    CZel44 page;
    runSheet<CZel44>(page, s, [](CZel44& p) {
        EXPECT_TRUE(checked(&p, "1018"));
        click(&p, "1011");
        click(&p, "1018");
    }, false);
    EXPECT_EQ(s, before);
    EXPECT_TRUE(o.m_b2008_KURSIVAUFNULL);
    EXPECT_FALSE(o.m_b2008_TEXTBREITEAUFNULL);
    // Puts the shared options back to their defaults. The checks above are EXPECT and do not leave
    // the test, so this line is reached even if one fails.
    o = settings::ProgramOptions();
}

TEST(CZel51, StyleAndFontChoices)
{
    SConversionSettings s;
    CZel51 page;
    // Deliberately out of order: Normal is stored only if the list is sorted before its first
    // entry is taken.
    page.m_arrStyles = {"Titel", "Normal"};
    page.m_arrFonts = {"romans.shx"};
    runSheet<CZel51>(page, s, [](CZel51& p) {
        EXPECT_FALSE(enabled(&p, "1017"));
        click(&p, "1003");
        // The font name is stored in capitals: txt.shx becomes TXT.SHX, although it is not in the
        // offered list.
        type(&p, "1018", "txt.shx");  // typed in lower case
        click(&p, "1000");
        click(&p, "1005");
    });
    EXPECT_EQ(s.m_strCL1K51_1, "Normal");  // empty: the first sorted entry, although bit 1 is off
    EXPECT_FALSE(s.m_bTGK51_2);
    EXPECT_TRUE(s.m_bTGK51_3);
    EXPECT_EQ(s.m_strCL1K51_2, "TXT.SHX");
    EXPECT_TRUE(s.m_bTGK51_1);
    EXPECT_TRUE(s.m_bTGK51_4);
}

// No layer is chosen here, yet the first defined one is stored. Sorting would put 0 first, so WAND
// shows that the given order is kept.
TEST(CZel52, SwitchesAndTheHiddenLayerChoice)
{
    SConversionSettings s;
    CZel52 page;
    page.m_arrDefinedLayers = {"WAND", "0", "ACHSE"};  // unsorted: list order counts
    runSheet<CZel52>(page, s, [](CZel52& p) {
        // 1001 appears twice and so ends off, while the other three switches end on.
        for (const char* id : {"1000", "1001", "1002", "1003", "1001"})
            click(&p, id);
    });
    EXPECT_TRUE(s.m_bTGK52_1);
    EXPECT_FALSE(s.m_bTGK52_2);
    EXPECT_TRUE(s.m_bTGK52_3);
    EXPECT_TRUE(s.m_bTGK52_4);
    EXPECT_EQ(s.m_strCL1K52_1, "WAND");
}
