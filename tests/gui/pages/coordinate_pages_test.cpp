// "Koordinaten, 3D in 2D" and "Skalierungen": the opening rules (exclusions and neutral
// values), the click rules, and the program-wide Z=0 option that a Cancel does not undo.
#include <gtest/gtest.h>

#include "page_driver.h"
#include "pages/czel33.h"
#include "pages/czel37.h"
#include "pages/czel52lista.h"
#include "pages/flag_words.h"
#include "settings/program_options.h"

#include <QListWidget>
#include <QTimer>

using namespace pagetest;
using pages::FlagWord;

// GoogleTest finds PrintTo through the namespace of the argument's type. QString is global, so
// this function must stay outside the unnamed namespace. The quotes make empty texts and outer
// spaces visible in a failure message.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// The member order follows m_strEBK33_1 to m_strEBK33_5. textsOf and the tables below fill the
// struct by position, so a change of order would mix up the fields silently.
struct Texts {
    QString x, scale, y, alpha, z;
};

Texts textsOf(const SConversionSettings& s)
{
    return {s.m_strEBK33_1, s.m_strEBK33_2, s.m_strEBK33_3, s.m_strEBK33_4, s.m_strEBK33_5};
}

}  // namespace

TEST(CZel33, OpeningRules)
{
    struct Case {
        const char* what;
        quint8 bits;
        Texts in;
        quint8 bitsOut;
        Texts out;
        bool xField, zField;
    };
    // None of these is the neutral value of its field, so each reset shows. Neutral is 0.0 for the
    // shifts and the angle but 1.0 for the scale, which is why "0.0" is used there.
    const Texts typed{"12.5", "0.0", "3", "45", "7"};
    // A text survives opening only if its bit is on: 0x01 X shift, 0x02 scale, 0x04 Y shift, 0x08
    // rotation, 0x10 Z shift. Of two bits that exclude each other the shift wins: 0x50 is Z shift
    // plus hidden Z=0 (0x40), opens as 0x10 and keeps "7", while 0x21 loses the origin move (0x20)
    // and keeps "12.5".
    const Case cases[] = {
        {"all off: neutral values", 0x00, typed, 0x00, {"0.0", "1.0", "0.0", "0.0", "0.0"}, false, false},
        {"X shift on keeps its value", 0x01, typed, 0x01, {"12.5", "1.0", "0.0", "0.0", "0.0"}, true, false},
        {"scale on keeps even 0.0", 0x02, typed, 0x02, {"0.0", "0.0", "0.0", "0.0", "0.0"}, false, false},
        {"X shift beats the origin move", 0x21, typed, 0x01, {"12.5", "1.0", "0.0", "0.0", "0.0"}, true, false},
        {"Y shift beats the origin move", 0x24, typed, 0x04, {"0.0", "1.0", "3", "0.0", "0.0"}, false, false},
        {"origin alone stays", 0x20, typed, 0x20, {"0.0", "1.0", "0.0", "0.0", "0.0"}, false, false},
        {"Z shift beats hidden Z=0", 0x50, typed, 0x10, {"0.0", "1.0", "0.0", "0.0", "7"}, false, true},
        {"hidden Z=0 alone", 0x40, typed, 0x40, {"0.0", "1.0", "0.0", "0.0", "0.0"}, false, false},
        {"rotation and projection", 0x88, typed, 0x88, {"0.0", "1.0", "0.0", "45", "0.0"}, false, false},
    };
    for (const Case& c : cases) {
        SConversionSettings s;
        pages::SetFlagWord(s, FlagWord::Page33, c.bits);
        s.m_strEBK33_1 = c.in.x;
        s.m_strEBK33_2 = c.in.scale;
        s.m_strEBK33_3 = c.in.y;
        s.m_strEBK33_4 = c.in.alpha;
        s.m_strEBK33_5 = c.in.z;
        // No bit in the table governs this text, so it must come back unchanged in each case.
        s.m_strEBK33_6 = "hidden";
        CZel33 page;
        // The controls can only be checked while the sheet is open, hence the callback. The record
        // is compared after the sheet has closed and written back.
        runSheet<CZel33>(page, s, [&](CZel33& p) {
            EXPECT_EQ(enabled(&p, "1195"), c.xField) << c.what;
            EXPECT_EQ(enabled(&p, "1007"), c.zField) << c.what;
            EXPECT_EQ(text(&p, "1195"), c.out.x) << c.what;
            EXPECT_EQ(checked(&p, "1003"), (c.bitsOut & 0x20) != 0) << c.what;
        });
        EXPECT_EQ(pages::GetFlagWord(s, FlagWord::Page33), c.bitsOut) << c.what;
        const Texts out = textsOf(s);
        EXPECT_EQ(out.x, c.out.x) << c.what;
        EXPECT_EQ(out.scale, c.out.scale) << c.what;
        EXPECT_EQ(out.y, c.out.y) << c.what;
        EXPECT_EQ(out.alpha, c.out.alpha) << c.what;
        EXPECT_EQ(out.z, c.out.z) << c.what;
        EXPECT_EQ(s.m_strEBK33_6, "hidden") << c.what;
    }
}

TEST(CZel33, ClickSequences)
{
    struct Case {
        const char* what;
        quint8 bits;
        std::vector<const char*> clicks;
        quint8 bitsOut;
    };
    // At a click the newest choice wins, unlike at opening, where a shift beats the origin move.
    // The three-click row runs 0x00, 0x02, 0x0A and 0x08: the second click on 1194 takes away the
    // scale only.
    const Case cases[] = {
        {"origin turns both shifts off", 0x05, {"1003"}, 0x20},
        {"a shift turns the origin off", 0x20, {"1193"}, 0x01},
        {"origin off again only unchecks", 0x20, {"1003"}, 0x00},
        {"Z shift on clears hidden Z=0", 0x40, {"1002"}, 0x10},
        {"hidden Z=0 on clears the Z shift", 0x10, {"1004"}, 0x40},
        {"scale and rotation are independent", 0x00, {"1194", "1009", "1194"}, 0x08},
        {"hidden projection toggles", 0x00, {"1005"}, 0x80},
    };
    for (const Case& c : cases) {
        SConversionSettings s;
        pages::SetFlagWord(s, FlagWord::Page33, c.bits);
        s.m_strEBK33_1 = "5";
        CZel33 page;
        runSheet<CZel33>(page, s, [&](CZel33& p) {
            for (const char* id : c.clicks)
                click(&p, id);
        });
        EXPECT_EQ(pages::GetFlagWord(s, FlagWord::Page33), c.bitsOut) << c.what;
    }
}

TEST(CZel33, OriginMoveKeepsTheShiftTextsInDisabledFields)
{
    SConversionSettings s;
    s.m_bTGK33_1 = s.m_bTGK33_3 = true;
    s.m_strEBK33_1 = "10";
    s.m_strEBK33_3 = "20";
    CZel33 page;
    runSheet<CZel33>(page, s, [](CZel33& p) {
        // The text has to be typed before the click on 1003, which disables the field.
        type(&p, "1195", "11");
        click(&p, "1003");
        EXPECT_FALSE(enabled(&p, "1195"));
        EXPECT_FALSE(enabled(&p, "1006"));
        EXPECT_EQ(text(&p, "1195"), "11");
    });
    EXPECT_TRUE(s.m_bTGK33_6);
    EXPECT_FALSE(s.m_bTGK33_1);
    // The shift is off but its text is still stored, because texts are made neutral at opening and
    // not at the click. By the opening rules, the next opening with the origin move alone would
    // show "0.0".
    EXPECT_EQ(s.m_strEBK33_1, "11");
    EXPECT_EQ(s.m_strEBK33_3, "20");
}

TEST(CZel33, ZToZeroIsWrittenAtTheClickAndKeptAfterCancel)
{
    // This option belongs to the whole program and not to the record, so it is reset here and
    // again at the end to keep the tests independent.
    settings::programOptions().m_b2008_Z_AUF_NULL = false;
    SConversionSettings s;
    const SConversionSettings before = s;
    CZel33 page;
    runSheet<CZel33>(page, s, [](CZel33& p) {
        click(&p, "1010");
        // Checked inside the callback to show that the click itself writes the option, before the
        // sheet is closed. The false after the callback closes the sheet with Cancel.
        EXPECT_TRUE(settings::programOptions().m_b2008_Z_AUF_NULL);
    }, false);
    EXPECT_TRUE(settings::programOptions().m_b2008_Z_AUF_NULL);
    EXPECT_EQ(s, before);
    CZel33 again;
    // The record did not change, so the checked box of the new page can only come from the
    // program-wide option.
    runSheet<CZel33>(again, s, [](CZel33& p) { EXPECT_TRUE(checked(&p, "1010")); }, false);
    settings::programOptions().m_b2008_Z_AUF_NULL = false;
}

TEST(CZel37, ValueAndZeroSwitchesExcludeEachOtherPerGroup)
{
    SConversionSettings s;
    s.m_bTGK37_13 = true;  // widths to 0.0
    s.m_bTGK37_23 = true;  // heights to 0.0
    s.m_strEBK37_11 = "0.5";
    CZel37 page;
    runSheet<CZel37>(page, s, [](CZel37& p) {
        // Switching dB on clears 1008. Switching it off again does not bring 1008 back, so
        // m_bTGK37_13 ends false.
        click(&p, "1000");  // dB on: widths-to-zero off
        EXPECT_FALSE(checked(&p, "1008"));
        EXPECT_TRUE(enabled(&p, "1005"));
        click(&p, "1000");  // dB off again: the heights group stays as it was
        EXPECT_TRUE(checked(&p, "1009"));
    });
    EXPECT_FALSE(s.m_bTGK37_11);
    EXPECT_FALSE(s.m_bTGK37_13);
    EXPECT_TRUE(s.m_bTGK37_23);
    // This value stays although its switch is off, both at opening and at OK. CZel33 would have
    // made it neutral at opening.
    EXPECT_EQ(s.m_strEBK37_11, "0.5");

    CZel37 second;
    runSheet<CZel37>(second, s, [](CZel37& p) {
        // The record still has heights to 0.0 on from the first part. One of these two clicks has
        // to clear it, otherwise the click on 1009 would switch it off and m_bTGK37_23 would end
        // false.
        click(&p, "1001");
        click(&p, "1007");
        click(&p, "1009");  // heights to 0.0: both height values off
        EXPECT_FALSE(enabled(&p, "1006"));
        EXPECT_FALSE(enabled(&p, "1011"));
    });
    EXPECT_TRUE(s.m_bTGK37_23);
    EXPECT_FALSE(s.m_bTGK37_21);
    EXPECT_FALSE(s.m_bTGK37_22);
}

TEST(CZel52Lista, TitleByKindEmptyLineAndDuplicates)
{
    // Kinds 1 to 5 have a title of their own. 0 and 6, just outside that range, fall back to
    // "Dialog".
    const std::pair<int, QString> titles[] = {{1, "Liste der gefrorenen Layer"},
                                              {2, "Liste der gesperrten Layer"},
                                              {3, "Liste der ausgeschalteten Layer"},
                                              {4, "Liste der benutzten Polylinienbreiten"},
                                              {5, "Liste der benutzten Objekthöhen"},
                                              {0, "Dialog"},
                                              {6, "Dialog"}};
    for (const auto& [kind, title] : titles) {
        CZel52Lista dialog;
        dialog.m_nListKind = kind;
        dialog.fill();
        EXPECT_EQ(dialog.windowTitle(), title) << kind;
        auto* list = find<QListWidget>(&dialog, "1053");
        // An empty list still has one row, the placeholder text, so the row count is not the
        // number of entries.
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text(), "< Die Liste ist leer >");
    }
    CZel52Lista dialog;
    // fill() sorts but keeps duplicates: B, A, B becomes A, B, B.
    dialog.m_arrEntries = {"B", "A", "B"};
    dialog.fill();
    auto* list = find<QListWidget>(&dialog, "1053");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), "A");
    EXPECT_EQ(list->item(2)->text(), "B");
}

TEST(CZel37, AnalyseShowsTheWidthsInTheListDialog)
{
    CZel37 page;
    page.m_arrWidths = {"0.25", "0.5"};
    // The page is not placed in a sheet here, so it has to be initialised by hand before the
    // click.
    page.ensureInitialized();
    QString title;
    // The impossible start value makes the test fail if the callback never reaches the dialog.
    int rows = -1;
    // The click below does not return while the modal dialog is open. The timer is therefore set
    // first and fires in the dialog's own event loop, where the callback reads the dialog and then
    // accepts it to let the click finish.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CZel52Lista*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        rows = find<QListWidget>(dialog, "1053")->count();
        dialog->accept();
    });
    click(&page, "1208");
    EXPECT_EQ(title, "Liste der benutzten Polylinienbreiten");
    EXPECT_EQ(rows, 2);
}
