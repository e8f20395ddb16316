// "  &Schrottobjekte   ", "&Objekte entfernen", "&Objekte ersetzen", "Polylinien und
// Schraffuren  " and "Layouts  ": their switches and texts after OK, the pass-through bits and
// hidden values, and the program-wide options written at the click.
#include <gtest/gtest.h>

#include "launcher/run_state.h"
#include "page_driver.h"
#include "pages/czel54.h"
#include "pages/czel56.h"
#include "pages/czel57.h"
#include "pages/czel62.h"
#include "pages/czel64.h"
#include "pages/flag_words.h"
#include "settings/program_options.h"

using namespace pagetest;
using pages::FlagWord;

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

TEST(CZel54, CornerFieldsFollowTheSwitchAndKeepTheirTexts)
{
    SConversionSettings s;
    s.m_strEBK54_XUE = "0";
    s.m_strEBK54_YUE = "-5";
    s.m_strEBK54_XRO = "420";
    s.m_strEBK54_YRO = "297";
    const SConversionSettings before = s;
    CZel54 page;
    runSheet<CZel54>(page, s, [](CZel54& p) {
        for (const char* id : {"1003", "1004", "1002", "1001"})
            EXPECT_FALSE(enabled(&p, id));
    });
    EXPECT_EQ(s, before);
    CZel54 again;
    runSheet<CZel54>(again, s, [](CZel54& p) {
        click(&p, "1189");
        EXPECT_TRUE(enabled(&p, "1002"));
        type(&p, "1002", "594");
        type(&p, "1001", "");
    });
    EXPECT_TRUE(s.m_bTGK54);
    EXPECT_EQ(s.m_strEBK54_XRO, "594");
    EXPECT_EQ(s.m_strEBK54_YRO, "");
    EXPECT_EQ(s.m_strEBK54_YUE, "-5");
    EXPECT_EQ(s.m_nRDK54, before.m_nRDK54);  // the field type is not edited here
}

TEST(CZel56, RemovalBitsAndThePassThroughBit)
{
    struct Case {
        const char* control;
        quint32 bit;
    };
    const Case cases[] = {{"1001", 0x001}, {"1190", 0x002}, {"1003", 0x004}, {"1191", 0x008}, {"1005", 0x010},
                          {"1006", 0x020}, {"1007", 0x040}, {"1016", 0x080}, {"1017", 0x100}};
    for (const Case& c : cases) {
        SConversionSettings s;
        s.m_bTGK56_10 = true;  // set on "Tools 3"
        s.m_bTGK56_11 = true;  // hidden here
        CZel56 page;
        runSheet<CZel56>(page, s, [&](CZel56& p) { click(&p, c.control); });
        EXPECT_EQ(pages::GetFlagWord(s, FlagWord::Page56), c.bit | 0x200 | 0x400) << c.control;
    }
}

TEST(CZel56, OleOptionIsWrittenAtTheClick)
{
    settings::programOptions().m_b2008_DELETEOLE = false;
    SConversionSettings s;
    CZel56 page;
    runSheet<CZel56>(page, s, [](CZel56& p) { click(&p, "1008"); }, false);
    EXPECT_TRUE(settings::programOptions().m_b2008_DELETEOLE);
    settings::programOptions().m_b2008_DELETEOLE = false;
}

TEST(CZel62, EveryBoxIsItsProgramWideOptionAndCancelKeepsIt)
{
    using O = settings::ProgramOptions;
    const std::pair<const char*, bool O::*> boxes[] = {
        {"1002", &O::m_bRV_62_01}, {"1004", &O::m_bRV_62_02}, {"1014", &O::m_bRV_62_03},
        {"1015", &O::m_bRV_62_04}, {"1016", &O::m_bRV_62_05}, {"1017", &O::m_bRV_62_06},
        {"1018", &O::m_bRV_62_07}, {"1007", &O::m_bRV_62_08}, {"1012", &O::m_bRV_62_11},
        {"1010", &O::m_bRV_62_12}};
    for (const auto& [id, option] : boxes) {
        settings::programOptions() = O();
        SConversionSettings s;
        s.m_strEBK62_1 = "10";
        s.m_bTGK62_22 = true;
        s.m_nRDK62_1 = 3;
        const SConversionSettings before = s;
        CZel62 page;
        runSheet<CZel62>(page, s, [&](CZel62& p) { click(&p, id); }, false);
        EXPECT_TRUE(settings::programOptions().*option) << id;
        O expected;
        expected.*option = true;
        EXPECT_EQ(settings::programOptions(), expected) << id;
        EXPECT_EQ(s, before);
        CZel62 again;
        runSheet<CZel62>(again, s, [&](CZel62& p) { EXPECT_TRUE(checked(&p, id)); });
        EXPECT_EQ(s, before) << "the hidden values come back unchanged";
    }
    settings::programOptions() = O();
}

TEST(CZel64, CleaningTextsStayWhenTheSwitchIsOff)
{
    SConversionSettings s;
    s.m_strEBK64_1 = "10";
    s.m_strEBK64_2 = "0.1";
    s.m_strEBK64_3 = "1.0";
    s.m_nRDK64 = 2;
    const SConversionSettings before = s;
    CZel64 page;
    runSheet<CZel64>(page, s, [](CZel64& p) { EXPECT_FALSE(enabled(&p, "1030")); });
    EXPECT_EQ(s, before);
    CZel64 again;
    runSheet<CZel64>(again, s, [](CZel64& p) {
        click(&p, "1003");
        type(&p, "1030", "0.05");
        click(&p, "1005");
    });
    EXPECT_TRUE(s.m_bTGK64_1);
    EXPECT_TRUE(s.m_bTGK64_2);
    EXPECT_EQ(s.m_strEBK64_2, "0.05");
    EXPECT_EQ(s.m_strEBK64_3, "1.0");
}

TEST(CZel57, RemovingPaperSpaceWinsOverExtractingLayouts)
{
    struct Case {
        quint8 b;
        quint8 bOut;
        bool extraction;
    };
    const Case cases[] = {{0x05, 0x01, false}, {0x04, 0x04, true}, {0x02, 0x02, false}};
    for (const Case& c : cases) {
        SConversionSettings s;
        pages::SetFlagWord(s, FlagWord::Page57B, c.b);
        CZel57 page;
        runSheet<CZel57>(page, s, nullptr);
        EXPECT_EQ(pages::GetFlagWord(s, FlagWord::Page57B), c.bOut) << int(c.b);
        EXPECT_EQ(launcher::runState().SimplifierMode, c.extraction) << int(c.b);
    }
    // Never shown (as the sheets build it): the values pass through.
    SConversionSettings s;
    pages::SetFlagWord(s, FlagWord::Page57B, 0x05);
    CZel57 unopened;
    unopened.CopyFrom(s);
    SConversionSettings after;
    unopened.CopyTo(after);
    EXPECT_EQ(after, s);
    launcher::runState().SimplifierMode = false;
}

TEST(CZel57, LayerTextOfThePaperSpaceOptionSurvivesOk)
{
    auto& o = settings::programOptions();
    o.m_strRV_PAPMOD_NOLAYERSTR = "RAHMEN";
    SConversionSettings s;
    CZel57 page;
    runSheet<CZel57>(page, s, [](CZel57& p) { click(&p, "1056"); });
    EXPECT_EQ(o.m_strRV_PAPMOD_NOLAYERSTR, "RAHMEN");
    EXPECT_TRUE(s.m_bTGK57_6);
    o = settings::ProgramOptions();
    launcher::runState().SimplifierMode = false;
}
