// The script pages, the polyline, contour and block-point pages, the duplicate page, the security
// page and the special functions page: control actions against the settings after OK and
// Abbrechen, and the program-wide options that change at the click.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "page_harness.h"
#include "pages/cdxftools_dup.h"
#include "pages/choosers.h"
#include "pages/cscript2.h"
#include "pages/cscript3.h"
#include "pages/cdxftools.h"
#include "pages/cdxftools2.h"
#include "pages/cdxftools3.h"
#include "pages/cdxftools5.h"
#include "pages/dxftools4.h"
#include "pages/zeldlgbruvik.h"
#include "pages/zeldlgdwgfirewall.h"
#include "settings/program_options.h"
#include "test_env.h"

using namespace pagetest;

namespace {

// Every test starts from fresh program-wide options.
class OptionPages : public ::testing::Test {
protected:
    // Assigns into the shared object and does not replace it, so the reference below, bound when
    // the fixture was constructed, stays valid.
    void SetUp() override { settings::programOptions() = settings::ProgramOptions(); }
    // Reset again afterwards, because tests outside this fixture can use the same program-wide
    // object.
    void TearDown() override { settings::programOptions() = settings::ProgramOptions(); }
    settings::ProgramOptions& options = settings::programOptions();
};

}  // namespace

// --- CScript2

TEST_F(OptionPages, StandardScriptsBitsAndDependentControls)
{
    // The steps that runSheet performs elsewhere are written out here: CopyFrom loads the page's
    // members, SheetWith shows them in the controls, OK brings the controls back into the members
    // and CopyTo passes these to the settings. CopyFrom has to come before the sheet, and CopyTo
    // after OK.
    SConversionSettings settings;
    settings.m_bTGK29_16 = true;   // " frei: "
    settings.m_bTGK29_31 = true;   // " Ein "
    settings.m_nRDK29_3 = 2;
    settings.m_strEBK29_1 = "3";
    CScript2 page;
    page.CopyFrom(settings);
    SheetWith sheet(page);
    EXPECT_TRUE(Checked(page, "1069"));
    EXPECT_TRUE(Enabled(page, "1028"));
    Click(page, "1056");  // free factor off: the field is disabled, its text stays
    EXPECT_FALSE(Enabled(page, "1028"));
    Click(page, "1059");  // view point off: the radios are disabled, the choice stays
    EXPECT_FALSE(Enabled(page, "1068"));
    Click(page, "1072");  // purge
    Click(page, "1063");  // DXF R12
    // An assertion that ends the test: if the sheet refused OK, the checks after CopyTo would
    // compare values that had not been collected.
    ASSERT_TRUE(sheet.ok());
    page.CopyTo(settings);
    EXPECT_FALSE(settings.m_bTGK29_16);
    EXPECT_EQ(settings.m_strEBK29_1, "3");
    EXPECT_FALSE(settings.m_bTGK29_31);
    // The choice 2 shown by 1069 is still stored although its radios are disabled by now; a
    // disabled control must not be read as "nothing chosen".
    EXPECT_EQ(settings.m_nRDK29_3, 2);
    EXPECT_TRUE(settings.m_bTGK29_52);
    EXPECT_TRUE(settings.m_bTGK29_21);
}

TEST_F(OptionPages, StandardScriptsFreeFactorReachesTheSettingsOnOk)
{
    SConversionSettings settings;
    settings.m_bTGK29_16 = true;
    CScript2 page;
    page.CopyFrom(settings);
    SheetWith sheet(page);
    // The text is put straight into the box with no click after it, so OK itself has to collect
    // it.
    Control<QComboBox>(page, "1028")->setCurrentText("2.5");
    ASSERT_TRUE(sheet.ok());
    page.CopyTo(settings);
    EXPECT_EQ(settings.m_strEBK29_1, "2.5");
}

TEST_F(OptionPages, StandardScriptsSetTheDocumentsBlockDepthEvenOnCancel)
{
    SConversionSettings document;
    document.m_strEBK27_1 = "/opt/cad";
    document.m_nRDK27 = 2;
    CScript2 page;
    // The page writes through this pointer while it is being opened, so it must be set before the
    // sheet is built. There is no CopyTo in this test; the value seen in the document comes by
    // this way alone.
    page.m_pDocument = &document;
    SheetWith sheet(page);
    EXPECT_EQ(document.m_strCL1K32_1, "gesamte");
    // isEnabledTo looks at the box and the widgets between it and 1542, so a disabled 1542 does
    // not mask the box's own state as isEnabled would.
    EXPECT_TRUE(Control(page, "1008")->isEnabledTo(Control(page, "1542")));  // inside the hidden group
    sheet.cancel();
    EXPECT_EQ(document.m_strCL1K32_1, "gesamte");
}

TEST_F(OptionPages, StandardScriptsAutoCadStartIsWrittenAtTheClick)
{
    CScript2 page;
    SheetWith sheet(page);
    Control<QWidget>(page, "1450")->show();  // the hidden group, to reach its box
    // A disabled group disables its children too, and the click on 1074 would then have no effect.
    Control<QWidget>(page, "1450")->setEnabled(true);
    Click(page, "1074");
    sheet.cancel();
    EXPECT_TRUE(options.m_b2008_ACADSTARTACTIVE);
}

// --- CScript3

TEST_F(OptionPages, UserScriptsSwitchesPathsAndFileChoices)
{
    // The scripted chooser stands in for the file dialog. The test keeps its own shared pointer to
    // queue answers and read the requests, and reinstalls the previous chooser at the end so that
    // other tests do not meet this one.
    auto chooser = std::make_shared<pages::ScriptedChooser>();
    const auto previous = pages::installChooser(chooser);
    SConversionSettings settings;
    settings.m_bTGK30_22 = true;             // end script on, with an empty path
    settings.m_strEBK30_21 = "/proto.dwg";   // prototype off, path kept
    settings.m_strEBK27_2 = testenv::testDir();
    CScript3 page;
    page.CopyFrom(settings);
    SheetWith sheet(page);
    // The switch decides, not the text: the end script field is enabled with an empty path, while
    // the prototype field is disabled although it has one.
    EXPECT_TRUE(Enabled(page, "1012"));
    EXPECT_FALSE(Enabled(page, "1010"));
    Click(page, "1000");
    EXPECT_TRUE(Enabled(page, "1006"));
    EXPECT_TRUE(Enabled(page, "1015"));
    Control<QLineEdit>(page, "1006")->setText("/typed.scr");
    Control<QLineEdit>(page, "1012")->setText("/not-taken.scr");
    // The answer must be queued before the click, because the click on 1015 asks for the file at
    // once.
    chooser->answer(QStringLiteral("/start.scr"));
    Click(page, "1015");
    // Every field shows its member again: the untaken typed text is replaced.
    EXPECT_EQ(Text(page, "1006"), "/start.scr");
    // The member for 1012 was still empty when the chooser refreshed the page, so the typed
    // "/not-taken.scr" disappears.
    EXPECT_EQ(Text(page, "1012"), "");
    EXPECT_EQ(chooser->requests().back().title, "Script laden");
    EXPECT_EQ(chooser->requests().back().defaultExtension, "scr");
    // Typed again with no refresh in between; this time OK takes it.
    Control<QLineEdit>(page, "1012")->setText("/end.scr");
    ASSERT_TRUE(sheet.ok());
    page.CopyTo(settings);
    EXPECT_TRUE(settings.m_bTGK30_11);
    EXPECT_EQ(settings.m_strEBK30_11, "/start.scr");
    EXPECT_TRUE(settings.m_bTGK30_22);
    EXPECT_EQ(settings.m_strEBK30_22, "/end.scr");
    EXPECT_FALSE(settings.m_bTGK30_21);
    EXPECT_EQ(settings.m_strEBK30_21, "/proto.dwg");
    pages::installChooser(previous);
}

// --- CDXFTools, CDXFTools3, CDXFTools5

TEST_F(OptionPages, ToleranceIsNormalised)
{
    // The rules, case by case: a comma counts as a point, exponents are accepted, leading blanks
    // are skipped, and the result has five decimals, so 2.123456 is rounded up to 2.12346. Empty
    // text and text that is no number both give zero.
    const std::pair<QString, QString> cases[] = {
        {"", "0.00000"}, {"12,5", "12.50000"}, {"abc", "0.00000"}, {"1e-3", "0.00100"}, {" 2.123456", "2.12346"},
    };
    for (const auto& [typed, kept] : cases)
        EXPECT_EQ(pages::NormaliseTolerance(typed), kept) << typed.toStdString();
    SConversionSettings settings;
    CDXFTools page;
    page.CopyFrom(settings);
    SheetWith sheet(page);
    // The settings held no tolerance; opening the page is enough to show the normalised zero.
    EXPECT_EQ(Text(page, "1286"), "0.00000");
    Type(page, "1286", "12,5");
    // The field is rewritten when the entry is finished, before OK.
    EXPECT_EQ(Text(page, "1286"), "12.50000");
    ASSERT_TRUE(sheet.ok());
    page.CopyTo(settings);
    EXPECT_EQ(settings.m_strEBK96_1, "12.50000");
}

TEST_F(OptionPages, PagesNeverOpenedReturnTheirValues)
{
    SConversionSettings settings;
    settings.m_bTGK95_21 = true;
    settings.m_bTGK95_24 = true;
    settings.m_bTGK98 = true;
    settings.m_strEBK98_1 = "2.5";
    settings.m_nRDK96 = 2;
    settings.m_strEBK96_2 = "/dxf";
    const SConversionSettings before = settings;
    CDXFTools tools;
    CDXFTools2 hpgl;
    DXFTools4 align;
    // OK is pressed on sheets that were not shown, so no control may be read into a member. Each
    // sheet is destroyed at the end of its round, while the pages live on for the copies below.
    for (auto* page : std::initializer_list<ToolPage*>{&tools, &hpgl, &align}) {
        PropertySheet sheet(QStringLiteral("Tools 4"));
        sheet.addPage(page);
        sheet.okButton()->click();
    }
    tools.CopyFrom(settings);
    hpgl.CopyFrom(settings);
    align.CopyFrom(settings);
    tools.CopyTo(settings);
    hpgl.CopyTo(settings);
    align.CopyTo(settings);
    EXPECT_TRUE(settings == before);
    // Still empty and not "0.00000": the normalising seen on an opened page must not touch a page
    // that stayed closed.
    EXPECT_EQ(settings.m_strEBK96_1, QString());
}

TEST_F(OptionPages, HiddenPolylineSwitchesPassThrough)
{
    SConversionSettings settings;
    // These two switches are loaded from the settings and not touched by the clicks below. A page
    // that rebuilt the whole word from its visible boxes would lose them.
    settings.m_bTGK95_22 = true;
    settings.m_bTGK95_23 = true;
    CDXFTools page;
    page.CopyFrom(settings);
    SheetWith sheet(page);
    Click(page, "1270");
    Click(page, "1271");
    ASSERT_TRUE(sheet.ok());
    page.CopyTo(settings);
    EXPECT_TRUE(settings.m_bTGK95_11);
    EXPECT_TRUE(settings.m_bTGK95_12);
    // The neighbours on both sides stay off, so the clicks on 1270 and 1271 and the two carried
    // switches each land on their own bit.
    EXPECT_FALSE(settings.m_bTGK95_21);
    EXPECT_TRUE(settings.m_bTGK95_22);
    EXPECT_TRUE(settings.m_bTGK95_23);
    EXPECT_FALSE(settings.m_bTGK95_24);
}

TEST_F(OptionPages, ContourSwitchOffKeepsItsTolerances)
{
    SConversionSettings settings;
    settings.m_bTGK97 = true;
    settings.m_strEBK97_1 = "0.00001";
    settings.m_strEBK97_2 = "0.00001";
    CDXFTools3 page;
    page.CopyFrom(settings);
    SheetWith sheet(page);
    // Type before clicking: 1285 switches the contour off and disables both fields.
    Type(page, "1291", "0.5");
    Click(page, "1285");
    EXPECT_FALSE(Enabled(page, "1290"));
    EXPECT_FALSE(Enabled(page, "1291"));
    ASSERT_TRUE(sheet.ok());
    page.CopyTo(settings);
    EXPECT_FALSE(settings.m_bTGK97);
    EXPECT_EQ(settings.m_strEBK97_1, "0.00001");
    // The new tolerance is stored although its field was disabled at OK; the switch governs use,
    // not storage.
    EXPECT_EQ(settings.m_strEBK97_2, "0.5");
}

TEST_F(OptionPages, BlockPointSwitch)
{
    for (const bool cancel : {false, true}) {
        SConversionSettings settings;
        CDXFTools5 page;
        page.CopyFrom(settings);
        SheetWith sheet(page);
        Click(page, "1298");
        // Cancelling leaves out CopyTo, as the sheet's caller would, so the click stays inside the
        // page and the settings keep their initial false.
        if (cancel) {
            sheet.cancel();
        } else {
            ASSERT_TRUE(sheet.ok());
            page.CopyTo(settings);
        }
        EXPECT_EQ(settings.m_bTGK99, !cancel);
    }
}

// --- CDXFTools_Dup

TEST_F(OptionPages, DuplicatesEnableMatrix)
{
    const struct { bool doubled, onLayer; } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& c : cases) {
        // Set before the page is built and shown, because the enabling is checked straight after
        // opening, without a click.
        options.m_bRV_DOUBLE = c.doubled;
        options.m_bRV_DOUBLE_ONLAYER = c.onLayer;
        CDXFTools_Dup page;
        SheetWith sheet(page);
        for (const char* id : {"1544", "1054", "1060", "1059", "1056", "1058", "1055", "1062"})
            EXPECT_EQ(Enabled(page, id), c.doubled) << id;
        // The layer name depends on its own switch alone. In the case {false, true} it is enabled
        // while the tolerance and the object boxes are disabled.
        EXPECT_EQ(Enabled(page, "1545"), c.onLayer);
        sheet.cancel();
    }
}

TEST_F(OptionPages, DuplicatesDefaultsAreStoredAtOpening)
{
    // Nothing is clicked or typed in this test, so the defaults found in the options were put
    // there by opening the page, and Cancel does not take them back.
    CDXFTools_Dup page;
    SheetWith sheet(page);
    EXPECT_EQ(Text(page, "1544"), "0.000001");
    EXPECT_EQ(Text(page, "1545"), "RV-Deleted");
    sheet.cancel();
    EXPECT_EQ(options.m_strRV_DOUBLE_TOL, "0.000001");
    EXPECT_EQ(options.m_strRV_DOUBLE_STRLAYER, "RV-Deleted");
}

TEST_F(OptionPages, DuplicatesClicksStayAfterCancel)
{
    SConversionSettings settings;
    CDXFTools_Dup page;
    page.CopyFrom(settings);
    SheetWith sheet(page);
    Click(page, "1542");
    Click(page, "1054");
    Control<QLineEdit>(page, "1544")->setText("0.01");
    Click(page, "1058");  // any click takes the typed tolerance
    Click(page, "1058");  // unticked again: off
    sheet.cancel();
    EXPECT_TRUE(options.m_bRV_DOUBLE);
    EXPECT_TRUE(options.m_bRV_DOUBLE_LINE);
    EXPECT_FALSE(options.m_bRV_DOUBLE_ARC);
    EXPECT_EQ(options.m_strRV_DOUBLE_TOL, "0.01");
    // The page serves two stores: clicks go to the program-wide options at once, while the
    // settings record is filled by CopyTo, which does not run after Cancel.
    EXPECT_EQ(settings.m_iTGK100_1, 0);
}

TEST_F(OptionPages, DuplicatesOkTakesTheRecordValuesAndTexts)
{
    SConversionSettings settings;
    CDXFTools_Dup page;
    page.CopyFrom(settings);
    SheetWith sheet(page);
    Click(page, "1542");
    Click(page, "1062");
    // The tolerance is kept twice, as the typed text in the options and as a double in the
    // settings. The small value shows that the text keeps its digits and is not cut to a fixed
    // number of decimals.
    Control<QLineEdit>(page, "1544")->setText("0.0000125");
    Control<QLineEdit>(page, "1545")->setText("DOPPELT");
    ASSERT_TRUE(sheet.ok());
    page.CopyTo(settings);
    EXPECT_EQ(settings.m_iTGK100_1, 1);
    EXPECT_DOUBLE_EQ(settings.m_dEBK100_1, 0.0000125);
    EXPECT_EQ(options.m_strRV_DOUBLE_TOL, "0.0000125");
    EXPECT_EQ(options.m_strRV_DOUBLE_STRLAYER, "DOPPELT");
    EXPECT_TRUE(options.m_bRV_DOUBLE_ONLAYER);
}

TEST_F(OptionPages, DuplicatesToleranceThatIsNoNumberKeepsThePage)
{
    CDXFTools_Dup page;
    SheetWith sheet(page);
    Click(page, "1542");
    // The decimal comma that the CDXFTools tolerance accepts is not a number here.
    Control<QLineEdit>(page, "1544")->setText("0,01");
    // The button is clicked directly, since this time the sheet is expected to stay open.
    sheet.sheet.okButton()->click();
    EXPECT_TRUE(sheet.sheet.isVisible());
    // Comparing the whole list also checks that the refusal brings exactly one message.
    EXPECT_EQ(testenv::recorder().texts(), QStringList{"Bitte geben Sie eine Zahl ein."});
    // Correcting the text is enough: the same sheet then accepts OK.
    Control<QLineEdit>(page, "1544")->setText("0.01");
    EXPECT_TRUE(sheet.ok());
}

// --- ZelDlgDwgFirewall

TEST(SecurityPage, InaccuracyTable)
{
    // The values fit 0.0125 mm on paper, divided by the scale and converted to the unit. For 1:100
    // that is 1.25 mm, or 0.001250 m; for 10:1 it is 0.00125 mm; for 1:1 it is 0.0125 / 25.4 =
    // 0.000492 inch. A missing unit, a missing scale, a scale without a colon and a zero before
    // the colon give no value, the last because it would be a division by zero.
    const struct { const char* scale; const char* unit; std::optional<QString> value; } cases[] = {
        {"1:100", "[m]", "0.001250"},
        {"10:1", "[mm]", "0.001250"},
        {"1:1", "[inch]", "0.000492"},
        {"1:50", "[cm]", "0.062500"},
        {"1:100", "", std::nullopt},
        {"", "[m]", std::nullopt},
        {"100", "[m]", std::nullopt},
        {"0:1", "[m]", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pages::CalculateInaccuracyText(c.scale, c.unit), c.value) << c.scale << " " << c.unit;
}

TEST(SecurityPage, SignatureIsStoredOnlyWhenLongEnough)
{
    // Each box has its own minimum, tested on both sides of the limit: 12 characters to sign
    // (1616) and 3 to search (1617).
    const struct { const char* box; const char* signature; bool stored; } cases[] = {
        {"1616", "12345678901", false},
        {"1616", "123456789012", true},
        {"1617", "abc", true},
        {"1617", "ab", false},
    };
    for (const auto& c : cases) {
        // The page works on the options object handed to it, so these tests need no fixture to
        // reset the shared one. The object is declared before the page and so outlives it.
        settings::ProgramOptions options;
        ZelDlgDwgFirewall page(nullptr, options);
        SheetWith sheet(page);
        Click(page, c.box);
        Control<QLineEdit>(page, "1028")->setText(c.signature);
        // A signature that is too short does not hold the sheet open: OK succeeds, but the text
        // and both flags stay unset and the field is emptied.
        ASSERT_TRUE(sheet.ok());
        EXPECT_EQ(options.g_strDigitalSign, c.stored ? QString(c.signature) : QString()) << c.signature;
        EXPECT_EQ(options.g_bDigitalSignSet, c.stored && QByteArray(c.box) == "1616") << c.signature;
        EXPECT_EQ(options.g_bDigitalSignFind, c.stored && QByteArray(c.box) == "1617") << c.signature;
        EXPECT_EQ(Text(page, "1028").isEmpty(), !c.stored);
    }
}

TEST(SecurityPage, SignAndSearchExcludeEachOther)
{
    settings::ProgramOptions options;
    ZelDlgDwgFirewall page(nullptr, options);
    SheetWith sheet(page);
    Click(page, "1616");
    EXPECT_TRUE(Checked(page, "1618"));
    EXPECT_TRUE(Enabled(page, "1619"));
    // Ticking the search box clears the signing box and disables 1618, which belongs to signing.
    // The label changes with it, because the two minimum lengths differ.
    Click(page, "1617");
    EXPECT_FALSE(Checked(page, "1616"));
    EXPECT_FALSE(Enabled(page, "1618"));
    EXPECT_TRUE(Control<QLabel>(page, "1635")->text().startsWith("Geben Sie mindestens"));
    Click(page, "1616");
    EXPECT_FALSE(Checked(page, "1617"));
    EXPECT_EQ(Control<QLabel>(page, "1635")->text(), "Ihre Digitale Unterschrift (mindestens 12 Zeichen):");
    sheet.cancel();
    // 1616 was ticked when the sheet was cancelled, yet the flag is off: the signature waits for
    // OK, unlike the protection switches in the next test.
    EXPECT_FALSE(options.g_bDigitalSignSet);
}

TEST(SecurityPage, ProtectionChangesAtTheClickWithDefaults)
{
    settings::ProgramOptions options;
    ZelDlgDwgFirewall page(nullptr, options);
    SheetWith sheet(page);
    EXPECT_EQ(Text(page, "1601"), "Varnishold-");
    // Opening the page stores its defaults in the options, before the first click.
    EXPECT_EQ(options.m_strLO_DCFVYU_SXXG, "Varnishold-");
    EXPECT_EQ(options.m_strRV_SECURE_FEHLER, "0");
    EXPECT_FALSE(Enabled(page, "1599"));
    Click(page, "1598");
    EXPECT_TRUE(options.m_bRV_SECURE_ACTIVE);
    EXPECT_TRUE(options.m_bRV_SECURE_WARNUNG);  // switching protection turns the marking on
    EXPECT_TRUE(Enabled(page, "1601"));
    Click(page, "1599");
    // Scale and unit are the inputs for 1015, so both must be chosen before it is clicked. The
    // pair gives the same 0.001250 as the first row of InaccuracyTable.
    Control<QComboBox>(page, "1060")->setCurrentIndex(8);  // 1:100
    Control<QComboBox>(page, "1061")->setCurrentIndex(0);  // [m]
    Click(page, "1015");
    EXPECT_EQ(Text(page, "1600"), "0.001250");
    Click(page, "1604");  // any refresh takes the texts
    // Cancelling comes before the last checks on purpose: what the clicks put into the options has
    // to outlast it.
    sheet.cancel();
    EXPECT_TRUE(options.m_bRV_SECURE_FEHLER_ACTIVE);
    EXPECT_TRUE(options.m_bRV_SECURE_LINETOSOLID);
    EXPECT_EQ(options.m_strRV_SECURE_FEHLER, "0.001250");
}

TEST(SecurityPage, PresetTable)
{
    // 1013 is 1011 with the error switch added. The layer column is false in all four rows, so a
    // preset has to clear that switch, not just leave it alone.
    const struct { int button; bool xy, text, arc, ltype, layer, solid, error; } cases[] = {
        {1010, true, false, false, false, false, false, false},
        {1011, true, true, true, true, false, true, false},
        {1012, false, false, false, false, false, true, true},
        {1013, true, true, true, true, false, true, true},
    };
    for (const auto& c : cases) {
        settings::ProgramOptions options;
        // Starts from values that no preset leaves in place, so a preset that forgot to write the
        // error text or the layer switch would be noticed.
        options.m_strRV_SECURE_FEHLER = "5";
        options.m_bRV_SECURE_XY_LAYER = true;
        ZelDlgDwgFirewall page(nullptr, options);
        // No sheet is shown here, so the page has to be initialised by hand before a preset is
        // applied to it directly.
        page.ensureInitialized();
        page.ApplyPreset(c.button);
        EXPECT_EQ(options.m_strRV_SECURE_FEHLER, "0");
        EXPECT_EQ(options.m_bRV_SECURE_XY, c.xy);
        EXPECT_EQ(options.m_bRV_SECURE_XY_TEXT, c.text);
        EXPECT_EQ(options.m_bRV_SECURE_XY_BOGEN, c.arc);
        EXPECT_EQ(options.m_bRV_SECURE_XY_LTYPE, c.ltype);
        EXPECT_EQ(options.m_bRV_SECURE_XY_LAYER, c.layer);
        EXPECT_EQ(options.m_bRV_SECURE_LINETOSOLID, c.solid);
        EXPECT_EQ(options.m_bRV_SECURE_FEHLER_ACTIVE, c.error);
    }
}

// --- ZelDlgBruvik

TEST(SpecialFunctionsPage, EnableMatrixAndTextsTakenAtEveryClick)
{
    settings::ProgramOptions options;
    options.m_strRV_BVK_LAYOUT_TXT = "RAHMEN";
    ZelDlgBruvik page(nullptr, options);
    SheetWith sheet(page);
    EXPECT_FALSE(Enabled(page, "1599"));
    EXPECT_FALSE(Enabled(page, "1601"));
    EXPECT_EQ(Text(page, "1599"), "RAHMEN");
    // Set without a click, so the text is still in the field alone; the click on 1598, a different
    // control, is what carries it into the options.
    Control<QLineEdit>(page, "1593")->setText("MASSSTAB");
    Click(page, "1598");
    EXPECT_TRUE(Enabled(page, "1599"));
    EXPECT_TRUE(Enabled(page, "1601"));
    EXPECT_FALSE(Enabled(page, "1593"));
    sheet.cancel();
    EXPECT_TRUE(options.m_bRV_BVK_LAYOUT);
    // Taken even though 1593 is disabled after the click, and kept after Cancel: this page, too,
    // writes to the options at once.
    EXPECT_EQ(options.m_strRV_ZELSCALE_TXT, "MASSSTAB");
}
