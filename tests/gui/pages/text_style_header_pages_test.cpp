// " Text&stile" and " &Headervariable  ": exclusive style and big-font switches, the font file
// dialog (name only, program folder current), the hidden DIN unit, header switches and
// choices, and the start folder of the hidden menu chooser.
#include <gtest/gtest.h>

#include <QDir>

#include "helpers/gui_helpers.h"
#include "page_driver.h"
#include "pages/choosers.h"
#include "pages/czel41.h"
#include "pages/czel61.h"
#include "pages/flag_words.h"
#include "settings/program_options.h"
#include "test_env.h"

using namespace pagetest;
using pages::FlagWord;

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

class ScriptedChoices {
public:
    ScriptedChoices() : chooser(std::make_shared<pages::ScriptedChooser>()) { previous = pages::installChooser(chooser); }
    ~ScriptedChoices() { pages::installChooser(previous); }
    std::shared_ptr<pages::ScriptedChooser> chooser;

private:
    std::shared_ptr<pages::Chooser> previous;
};

QString currentFolder() { return QDir::currentPath(); }

QString programFolderText()
{
    QString folder = GetProgramFolder();
    folder.chop(1);
    return folder;
}

}  // namespace

TEST(CZel41, FontChoiceStoresTheNameOnlyAndLeavesTheProgramFolderCurrent)
{
    for (bool ok : {true, false}) {
        ScriptedChoices choices;
        choices.chooser->answer(ok ? std::optional<QString>(testenv::testDir() + "/fonts/isocp.shx") : std::nullopt);
        QDir::setCurrent(testenv::testDir());
        SConversionSettings s;
        s.m_bTGK41_21 = true;
        s.m_strEBK41_2 = "alt.shx";
        CZel41 page;
        runSheet<CZel41>(page, s, [](CZel41& p) { click(&p, "1005"); });
        ASSERT_EQ(choices.chooser->requests().size(), 1u);
        EXPECT_EQ(choices.chooser->requests()[0].title, "Wähle Font");
        EXPECT_EQ(s.m_strEBK41_2, ok ? "isocp.shx" : "alt.shx");
        EXPECT_EQ(currentFolder(), programFolderText());
    }
}

TEST(CZel41, ExclusiveSwitchesAndTheHiddenGroups)
{
    SConversionSettings s;
    s.m_bTGK41_11 = true;
    s.m_bTGK41_31 = s.m_bTGK41_32 = true;
    s.m_bTGK31_1 = true;  // CZel31's bits are not this page's
    s.m_strCL1K31_9 = "";
    CZel41 page;
    page.m_arrStyles = {"NORM", "ISO"};
    runSheet<CZel41>(page, s, [](CZel41& p) {
        EXPECT_TRUE(checked(&p, "1309"));
        EXPECT_TRUE(checked(&p, "1063"));
        EXPECT_FALSE(enabled(&p, "1311"));
        EXPECT_TRUE(enabled(&p, "1006"));
        EXPECT_FALSE(enabled(&p, "101"));
        click(&p, "1307");  // the chosen style: STANDARD off, the list on
        EXPECT_FALSE(checked(&p, "1306"));
        EXPECT_TRUE(enabled(&p, "101"));
        type(&p, "101", "Eigener Stil");
        click(&p, "1063");  // already on: only its bit goes
    });
    EXPECT_FALSE(s.m_bTGK41_11);
    EXPECT_TRUE(s.m_bTGK41_12);
    EXPECT_EQ(s.m_strCL1K41_1, "Eigener Stil");
    EXPECT_TRUE(s.m_bTGK41_31);
    EXPECT_FALSE(s.m_bTGK41_32);
    EXPECT_EQ(s.m_strCL1K31_9, "mm");  // an empty unit becomes "mm"
    EXPECT_FALSE(s.m_bTGK31_9);
    EXPECT_TRUE(s.m_bTGK31_1);
}

TEST(CZel41, TextToGeometryFontSurvivesOk)
{
    auto& o = settings::programOptions();
    o.m_str2008_STR_EXPLODETEXTWITHFONT = "simplex.shx";
    SConversionSettings s;
    CZel41 page;
    runSheet<CZel41>(page, s, nullptr);
    EXPECT_EQ(o.m_str2008_STR_EXPLODETEXTWITHFONT, "simplex.shx");
    o = settings::ProgramOptions();
}

TEST(CZel61, HeaderSwitchesAndChoices)
{
    SConversionSettings s;
    s.m_nRDK61_1 = 0;
    s.m_nRDK61_2 = 2;
    s.m_strEBK61_1 = "1";
    s.m_strEBK27_1 = "/opt/cad/acad";
    CZel61 page;
    runSheet<CZel61>(page, s, [](CZel61& p) {
        EXPECT_FALSE(checked(&p, "1008"));
        EXPECT_FALSE(checked(&p, "1009"));
        EXPECT_FALSE(enabled(&p, "1008"));
        click(&p, "1058");
        EXPECT_TRUE(enabled(&p, "1008"));
        click(&p, "1054");
        type(&p, "1005", "2.5");
        click(&p, "1060");
        click(&p, "1018");
    });
    EXPECT_TRUE(s.m_bTGK61_3);
    EXPECT_EQ(s.m_nRDK61_1, 0);  // no button clicked: 0 stays
    EXPECT_EQ(s.m_nRDK61_2, 2);
    EXPECT_TRUE(s.m_bTGK61_1);
    EXPECT_EQ(s.m_strEBK61_1, "2.5");
    EXPECT_TRUE(s.m_bTGK61_6);
    EXPECT_EQ(s.m_nRDK61_4, 2);
    EXPECT_EQ(s.m_strEBK27_1, "/opt/cad/acad");
}

TEST(CZel61, MenuStartFolder)
{
    struct Case {
        QString program;
        QString folder;
    };
    const Case cases[] = {
        {"", "/opt/norvane"},
        {"/opt/cad/acad -p x", "/opt/cad"},
        {"/opt/cad/acad", "/opt/cad"},
        {"/acad -b", "/"},
        {"acad", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CZel61::MenuStartFolder(c.program, "/opt/norvane"), c.folder) << c.program.toStdString();
}
