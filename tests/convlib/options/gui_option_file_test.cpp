// The library's reader of the GUI option file: the switch rule, grouped keys, derived values
// (target version and kind, code pages, polyline tolerances), the header line, an unreadable
// file, and a file written by the GUI program's settings store.
#include <gtest/gtest.h>

#include "options/gui_option_file.h"
#include "job/job.h"
#include "options/library_options.h"
#include "platform/textfile.h"
#include "settings/settings_writer.h"
#include "test_env.h"

#include <utility>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using Lines = std::vector<std::pair<QString, QString>>;

// Writes an option file: the header line, then the pairs of key and value lines.
QString optionFile(const Lines& pairs, const QString& name = QStringLiteral("rv-temp.opt"))
{
    QStringList lines{QStringLiteral("TRMX2010950")};
    for (const auto& [key, value] : pairs)
        lines << key << value;
    const QString path = testenv::testDir() + u'/' + name;
    EXPECT_TRUE(platform::writeTextLines(path, lines));
    return path;
}

struct Job {
    LibraryOptions store;
    ZelTheigaConversion job{&store};
    Job() { job.ResetOptions(); }
    ZelTheigaConversion* operator->() { return &job; }
};

}  // namespace

TEST(GuiOptionFile, ASwitchIsOnOnlyForTheValueOne)
{
    struct Case {
        QString value;
        bool on;
    };
    const Case cases[] = {{"1", true}, {"1 ", false}, {"true", false}, {"0", false}, {"", false}};
    for (const Case& c : cases) {
        Job j;
        j->ReadOptionsFile(optionFile({{"[IDC_TGK21_11]", c.value}, {"[IDC_TGK32_21]", c.value}}));
        EXPECT_EQ(j->m_bTGK21_11, c.on) << c.value.toStdString();
        EXPECT_EQ(j->m_bExplodeBlocks, c.on) << c.value.toStdString();
    }
}

TEST(GuiOptionFile, TargetVersionAndKind)
{
    struct Case {
        Lines pairs;
        int version;
        QString kind;
    };
    const Case cases[] = {
        // Version switches missing from the file read as off: DXF, and 2013 kept.
        {{}, 2013, "DXF"},
        {{{"[2010-g_bDWG]", "1"}, {"[2010-g_b2013]", "1"}, {"[2010-g_b2018]", "1"}}, 2018, "DWG"},
        {{{"[2010-g_bDWG]", "1"}, {"[2010-g_b2013]", "1"}, {"[2010-g_b2018]", "1"},
          {"[2010-g_bOriginVersion]", "1"}},
         2222, "DWG"},
        {{{"[2010-g_bDWG]", "0"}, {"[2010-g_b12_14]", "1"}}, 12, "DXF"},
        {{{"[2010-g_bDWG]", "1"}, {"[2010-g_b12_14]", "1"}}, 14, "DWG"},
        {{{"[2010-g_bDWG]", "0"}, {"[2010-g_b2004_2006]", "1"}}, 2006, "DXF"},
    };
    for (const Case& c : cases) {
        Job j;
        j->m_strInputFile = QStringLiteral("/in/Plan 1.dwg");
        j->m_strOutputFolder = QStringLiteral("/out");
        j->LoadOptions(optionFile(c.pairs));
        EXPECT_EQ(j->m_iOutputVersion, c.version);
        EXPECT_EQ(j->m_strOutputKind, c.kind);
        EXPECT_EQ(j->m_strOutputFile, QStringLiteral("/out/Plan 1.") + c.kind.toLower());
    }
    // 12/14 also switches both "[IDC_TGK53_2x]" members on.
    Job j;
    j->ReadOptionsFile(optionFile({{"[2010-g_b12_14]", "1"}}));
    EXPECT_TRUE(j->m_bTGK53_21 && j->m_bTGK53_22);
}

TEST(GuiOptionFile, CodePagesOfSourceAndTargetSystem)
{
    struct Case {
        QString source, target;
        bool convert;
        QString dos, win;
    };
    const Case cases[] = {
        {"MS-DOS 6.22", "  Windows 10 ", true, "DOS", "Windows"},
        {" windows", "WINDOWS ", false, "keep-dos", "keep-win"},
        {"OS/2", "Unix", true, "keep-dos", "Unix"},  // no name in "OS/2": the member stays
        {"Mac OS", "Linux Unix", true, "MAC", "Unix"},
    };
    for (const Case& c : cases) {
        Job j;
        j->m_str16_DOS = QStringLiteral("keep-dos");
        j->m_str16_WIN = QStringLiteral("keep-win");
        j->ReadOptionsFile(optionFile({{"[2010-g_strQuelleBetriebssysten]", c.source},
                                       {"[2010-g_strZielBetriebssysten]", c.target}}));
        EXPECT_EQ(j->m_b16_DOStoWIN, c.convert) << c.source.toStdString();
        EXPECT_EQ(j->m_str16_DOS, c.dos);
        EXPECT_EQ(j->m_str16_WIN, c.win);
    }
}

TEST(GuiOptionFile, GroupsAndDerivedTolerances)
{
    // Closing contours: the tolerance of both axes for the polyline conversions and the cleaning.
    Job j;
    j->ReadOptionsFile(optionFile({{"[IDC_TGK97]", "1"}, {"[IDC_EBK97_1]", "3"}, {"[IDC_EBK97_2]", "4"}}));
    EXPECT_TRUE(j->m_b06_Kontur && j->m_b05_PolyToLine && j->m_b05_LineToPoly);
    EXPECT_DOUBLE_EQ(j->m_d05_PolyToLine, 5.0);
    EXPECT_DOUBLE_EQ(j->m_d02_CleanUpPolyTol, 5.0);
    EXPECT_EQ(j->m_d02_CleanUpPolyN, 1000000);

    // A value whose switch is off is not read; with the switch on it is.
    Job off;
    off->ReadOptionsFile(optionFile({{"[IDC_TGK33_1]", "0"}, {"[IDC_EBK33_1]", "12.5"},
                                     {"[IDC_TGK54]", "0"}, {"[IDC_EBK54_XUE]", "1"}}));
    EXPECT_DOUBLE_EQ(off->m_d04_MoveX, 0.0);
    EXPECT_DOUBLE_EQ(off->m_dEBK54_XUE, -99999999999.0);
    Job on;
    on->ReadOptionsFile(optionFile({{"[IDC_TGK33_1]", "1"}, {"[IDC_EBK33_1]", "12.5mm"},
                                    {"[IDC_TGK64_1]", "1"}, {"[IDC_EBK64_2]", "0.25"},
                                    {"[IDC_EBK64_3]", "77"}}));
    EXPECT_DOUBLE_EQ(on->m_d04_MoveX, 12.5);
    EXPECT_DOUBLE_EQ(on->m_d02_CleanUpPolyTol, 0.25);
    EXPECT_EQ(on->m_d02_CleanUpPolyN, 77);
    EXPECT_TRUE(on->m_b09_3dPolyto2D);  // cleaning works on 2D polylines

    // "[RV-62-08]" and "[RV-62-10]" switch the same member; the split colour mode.
    Job same;
    same->ReadOptionsFile(optionFile({{"[RV-62-10]", "1"}, {"[IDC_TGK35_12]", "1"}}));
    EXPECT_TRUE(same->m_b09_3DFaceToPoly);
    EXPECT_TRUE(same->m_b13_ByLayerAllSplit && same->m_b13_ByLayerAll);
}

TEST(GuiOptionFile, MissingValueKeysOfAGroupLeaveTheirMembers)
{
    // The field switch with one corner: the other three corners keep their values.
    Job field;
    field->ReadOptionsFile(optionFile({{"[IDC_TGK54]", "1"}, {"[IDC_EBK54_XUE]", "5"}}));
    EXPECT_TRUE(field->m_bTGK54);
    EXPECT_DOUBLE_EQ(field->m_dEBK54_XUE, 5.0);
    EXPECT_DOUBLE_EQ(field->m_dEBK54_YUE, -99999999999.0);
    EXPECT_DOUBLE_EQ(field->m_dEBK54_XRO, 99999999999.0);
    EXPECT_DOUBLE_EQ(field->m_dEBK54_YRO, 99999999999.0);

    // A switch without its value key keeps the factor; a present but empty value reads as 0.
    Job factor;
    factor->ReadOptionsFile(optionFile({{"[IDC_TGK44_11]", "1"}}));
    EXPECT_TRUE(factor->m_bTGK44_11);
    EXPECT_DOUBLE_EQ(factor->m_dEBK44_11, 1.0);
    Job empty;
    empty->ReadOptionsFile(optionFile({{"[IDC_TGK44_11]", "1"}, {"[IDC_EBK44_11]", ""}}));
    EXPECT_DOUBLE_EQ(empty->m_dEBK44_11, 0.0);

    // Texts the file lacks stay too: one system text alone changes no code page.
    Job system;
    system->ReadOptionsFile(optionFile({{"[2010-g_strZielBetriebssysten]", "Windows"}}));
    EXPECT_FALSE(system->m_b16_DOStoWIN);
}

TEST(GuiOptionFile, TheHeaderIsNoKeyAndValueLinesAreComparedToo)
{
    const QString path = testenv::testDir() + QStringLiteral("/header.opt");
    // The first line looks like a key; a value line equal to a key counts as that key.
    ASSERT_TRUE(platform::writeTextLines(path, {"[IDC_TGK21_11]", "1", "[x]", "[IDC_TGK21_21]", "1",
                                                "[IDC_TGK21_22]"}));
    GuiOptionLookup lookup;
    ASSERT_TRUE(lookup.open(path));
    EXPECT_TRUE(lookup.IsOptionSet(QStringLiteral("[IDC_TGK21_21]")));
    EXPECT_EQ(lookup.GetOptionValue(QStringLiteral("[x]")), QStringLiteral("[IDC_TGK21_21]"));
    EXPECT_FALSE(lookup.IsOptionSet(QStringLiteral("[IDC_TGK21_22]")));  // no value line
    EXPECT_EQ(lookup.GetOptionValue(QStringLiteral("[IDC_TGK21_22]")), QString());
    Job j;
    j->ReadOptionsFile(path);
    EXPECT_FALSE(j->m_bTGK21_11);
}

TEST(GuiOptionFile, AnUnreadableFileLeavesTheResetValues)
{
    Job j;
    j->m_strInputFile = QStringLiteral("/in/a.dxf");
    j->m_strOutputFolder = QStringLiteral("/out/");
    j->LoadOptions(testenv::testDir() + QStringLiteral("/missing.opt"));
    EXPECT_EQ(j->m_iOutputVersion, 2013);
    EXPECT_EQ(j->m_strOutputKind, QStringLiteral("DWG"));
    EXPECT_EQ(j->m_strOutputFile, QStringLiteral("/out/a.dwg"));
    EXPECT_TRUE(testenv::recorder().shown().empty());
}

TEST(GuiOptionFile, ReadsTheFileTheSettingsStoreWrites)
{
    SConversionSettings record;
    settings::ProgramOptions options;
    options.g_bDWG = options.g_b12_14 = options.g_b2004_2006 = options.g_b2007_2009 = false;
    options.g_b2010 = options.g_b2013 = options.g_b2018 = options.g_bOriginVersion = false;
    options.g_b2000_2002 = true;
    options.g_strQuelleBetriebssysten = QStringLiteral("DOS");
    const QString path = testenv::testDir() + QStringLiteral("/written.opt");
    settings::WriteOptionFile({record, options, settings::SettingsOwner::Document}, path);
    Job j;
    j->m_strInputFile = QStringLiteral("/in/b.dwg");
    j->m_strOutputFolder = QStringLiteral("/out");
    j->LoadOptions(path);
    EXPECT_EQ(j->m_iOutputVersion, 2002);
    EXPECT_EQ(j->m_strOutputKind, QStringLiteral("DXF"));
    EXPECT_EQ(j->m_strOutputFile, QStringLiteral("/out/b.dxf"));
    EXPECT_TRUE(j->m_b16_DOStoWIN);
    EXPECT_EQ(j->m_str16_DOS, QStringLiteral("DOS"));
}
