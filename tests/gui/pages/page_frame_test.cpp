// The page frame: choice-list placement, the example program names, the fitted pictures, the
// help-topic table and the flag words of the settings.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPixmap>

#include "pages/choice_list.h"
#include "pages/example_programs.h"
#include "pages/fit_bitmap.h"
#include "pages/flag_words.h"
#include "pages/czel33.h"
#include "pages/czel37.h"
#include "pages/czel38.h"
#include "pages/page_tables.h"
#include "pages/tool_page.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

TEST(ChoiceList, PlacementOfTheStoredChoice)
{
    struct Case {
        QStringList entries;
        QString stored;
        QString shown;
        int index;
    };
    const Case cases[] = {
        {{"A", "B", "C"}, "B", "B", 1},    // exact match selected
        {{"A", "B"}, "b", "b", -1},        // case differs: written unchanged into the edit part
        {{"A", "B"}, "Neu", "Neu", -1},    // absent, not empty: kept
        {{"B", "A"}, "", "B", 0},          // empty: the first entry
        {{}, "", "", -1},                  // empty without a list stays empty
        {{}, "X", "X", -1},                // a name with no list is kept
    };
    for (const Case& c : cases) {
        QComboBox box;
        box.setEditable(true);
        box.addItems(c.entries);
        QString member = c.stored;
        pages::PlaceChoice(&box, member);
        EXPECT_EQ(member, c.shown) << c.stored.toStdString();
        EXPECT_EQ(box.currentText(), c.shown);
        EXPECT_EQ(box.currentIndex(), c.index) << c.stored.toStdString();
    }
}

TEST(ChoiceList, SortedFillIgnoresCaseAndKeepsDuplicates)
{
    QComboBox box;
    box.setEditable(true);
    pages::FillChoiceList(&box, {"b", "C", "A", "b"}, true);
    QStringList shown;
    for (int i = 0; i < box.count(); ++i)
        shown << box.itemText(i);
    EXPECT_EQ(shown, QStringList({"A", "b", "b", "C"}));
    pages::FillChoiceList(&box, {"z", "a"}, false);
    EXPECT_EQ(box.itemText(0), "z");
}

TEST(ChoiceList, MergeDropsNamesTheFirstListHoldsInAnyCase)
{
    EXPECT_EQ(pages::MergeNamesIgnoringCase({"A", "b"}, {"a", "C", "B", "c"}), QStringList({"A", "b", "C"}));
}

TEST(ExamplePrograms, NamesByKindAndPage)
{
    struct Case {
        QString folder;
        int page;
        quint8 kind;
        QStringList programs;
    };
    const Case cases[] = {
        {"/opt/nv", 31, 1, {"/opt/nv/zel_31b.exe"}},
        {"/opt/nv", 31, 2, {"/opt/nv/zel_31m.exe"}},
        {"/opt/nv", 31, 0, {}},
        {"/opt/nv", 31, 3, {}},
        {"  /opt/nv/  ", 33, 1, {"/opt/nv/zel_33b.exe"}},
        {"/opt/nv/", 41, 2, {"/opt/nv/zel_41m.exe", "/opt/nv/zel_42m.exe"}},
        {"/opt/nv", 44, 1, {"/opt/nv/zel_44b.exe", "/opt/nv/zel_45b.exe"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pages::ExampleProgramPaths(c.folder, c.page, c.kind), c.programs)
            << c.folder.toStdString() << " " << c.page << " " << int(c.kind);
}

TEST(ExamplePrograms, AMissingProgramIsPassedOverQuietly)
{
    pages::RunExamplePrograms({"/nonexistent/zel_31b.exe"});
    SUCCEED();
}

TEST(FitBitmapToStatic, FillsTheControlAtAnyRatio)
{
    QPixmap bitmap(160, 120);
    bitmap.fill(Qt::red);
    for (const QSize size : {QSize(80, 200), QSize(300, 50), QSize(160, 120)}) {
        QLabel control;
        control.setFixedSize(size);
        FitBitmapToStatic(nullptr, &control, bitmap);
        EXPECT_EQ(control.pixmap().size(), size);
    }
    QLabel empty;
    empty.setFixedSize(40, 40);
    FitBitmapToStatic(nullptr, &empty, QPixmap());
    EXPECT_TRUE(empty.pixmap().isNull());
}

TEST(PageTables, EveryPictureResourceIsThere)
{
    for (const pages::PagePicture& picture : pages::PagePictures()) {
        EXPECT_FALSE(pages::LoadPagePicture(picture.resource).isNull()) << picture.resource;
    }
}

TEST(PageTables, HelpTopics)
{
    // The coordinate page and the 3D-circle page share topic 66.
    EXPECT_EQ(pages::FindPageHelp(152)->topic, 66);
    EXPECT_EQ(pages::FindPageHelp(1544)->topic, 66);
    EXPECT_EQ(pages::FindPageHelp(156)->videoButton, 0);
    EXPECT_FALSE(pages::FindPageHelp(4711).has_value());
}

TEST(FlagWords, WordsRoundTripThroughTheSettings)
{
    SConversionSettings s;
    pages::SetFlagWord(s, pages::FlagWord::Page32, 0x1FFF);
    EXPECT_TRUE(s.m_bTGK32_DBLOCK_NAMES);
    EXPECT_TRUE(s.m_bTGK32_25);
    EXPECT_EQ(pages::GetFlagWord(s, pages::FlagWord::Page32), 0x19FFu);  // 0x200, 0x400 have no key
    pages::SetFlagWord(s, pages::FlagWord::Page32, 0, 0x01 | 0x20);
    EXPECT_FALSE(s.m_bTGK32_11);
    EXPECT_FALSE(s.m_bTGK32_31);
    EXPECT_TRUE(s.m_bTGK32_21);
    pages::SetFlagWord(s, pages::FlagWord::Page44, 0x100);
    EXPECT_TRUE(s.m_bTGK44_35);
    EXPECT_EQ(pages::GetFlagWord(s, pages::FlagWord::Page44), 0x100u);
}

TEST(HelpButtons, OpenThePagesTopicOfflineAndOnline)
{
    std::vector<std::pair<int, bool>> opened;
    SetManualTopicOpener([&](QWidget*, int topic, bool online) { opened.emplace_back(topic, online); });
    CZel33 coordinates;
    CZel38 circles;
    CZel37 scaling;
    for (const char* id : {"1027", "1028"})
        coordinates.findChild<QAbstractButton*>(id)->click();
    for (const char* id : {"1568", "1569"})
        circles.findChild<QAbstractButton*>(id)->click();
    scaling.findChild<QAbstractButton*>("1305")->click();
    SetManualTopicOpener(nullptr);
    const std::vector<std::pair<int, bool>> expected{{66, false}, {66, true}, {66, false}, {66, true}, {32801, false}};
    EXPECT_EQ(opened, expected);
    // The example button is hidden on every page.
    EXPECT_TRUE(coordinates.findChild<QAbstractButton*>("IDC_BEISPIEL")->isHidden());
}

TEST(ToolPageFrame, PicturesAreFittedWhenThePageOpensOnce)
{
    CZel33 page;
    EXPECT_TRUE(page.loadedBitmaps().empty());  // nothing before the page is shown
    page.ensureInitialized();
    ASSERT_EQ(page.loadedBitmaps().size(), 2u);
    auto* picture = page.findChild<QLabel*>("1664");
    EXPECT_EQ(picture->pixmap().size(), picture->contentsRect().size());
    page.ensureInitialized();  // a second opening runs nothing again
    EXPECT_EQ(page.loadedBitmaps().size(), 2u);
}
