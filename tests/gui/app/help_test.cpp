// The manual's topic addresses, the help text viewer and the wizard's step help file.
#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>
#include <QRegularExpression>

#include "helpers/chilfe.h"
#include "helpers/desktop_open.h"
#include "helpers/manual.h"
#include "app_test_support.h"
#include "platform/textfile.h"
#include "settings/settings_globals.h"
#include "test_env.h"

namespace {

// A failed assertion leaves only this helper, not the calling test, which goes on and then fails
// on the content.
void writeUtf16(const QString& path, const QStringList& lines)
{
    ASSERT_TRUE(platform::writeTextLines(path, lines, platform::TextWriteMode::Utf16LE));
}

TEST(Manual, TopicAddresses)
{
    // A topic without a row still gives a usable address: the start of the local manual, or the
    // base address online.
    struct Case {
        qint32 topic;
        bool online;
        const char* url;
    };
    const Case cases[] = {
        {42, false, "file:///prog/manual/index.html#thema-42"},
        {0, false, "file:///prog/manual/index.html#thema-0"},
        {33025, false, "file:///prog/manual/index.html"},  // no row: the beginning
        {42, true, "https://example.org/hb/dateiauswahl.html"},
        {32, true, "https://example.org/hb/autocad_konfigurationsdialog.html"},
        {9999444, true, "https://example.org/hb/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ManualTopicUrl(c.topic, c.online, "/prog", "https://example.org/hb/").toString(),
                  QString::fromUtf8(c.url))
            << c.topic;
}

TEST(Manual, TableIsBuiltOnceAndEveryTopicHasItsSection)
{
    // Built twice to show that the second call does not append the rows again.
    const auto first = BuildManualTopics();
    const auto second = BuildManualTopics();
    EXPECT_EQ(first.size(), second.size());
    EXPECT_EQ(first.size(), 36u);
    // 610 and 620 have the chapters 6.1 and 6.2 as numbers.
    EXPECT_DOUBLE_EQ(FindManualTopic(610)->chapter, 6.1);
    EXPECT_EQ(FindManualTopic(620)->page2, 76);

    QFile file(testenv::sourceDir() + "/data/manual/index.html");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // The id has to match the #thema- anchor that ManualTopicUrl appends, or the link would open
    // the manual at its beginning.
    for (const _HELPINF& row : first)
        EXPECT_TRUE(html.contains(QStringLiteral("<section id=\"thema-%1\">").arg(row.topic))) << row.topic;
}

TEST(Chilfe, PathsOfHelpFiles)
{
    // An absolute path is used as it is. Anything else goes below RV-Text-Files of the program
    // folder, whose surrounding blanks are trimmed; a path beginning with backslashes counts as
    // relative.
    EXPECT_EQ(ChilfePath("/data/x.txt", "/prog"), "/data/x.txt");
    EXPECT_EQ(ChilfePath("german/assis_g.txt", " /prog "), "/prog/RV-Text-Files/german/assis_g.txt");
    EXPECT_EQ(ChilfePath("\\\\server\\share\\x.txt", "/prog"), "/prog/RV-Text-Files/\\\\server\\share\\x.txt");
}

TEST(Chilfe, SectionsAndWholeFiles)
{
    const QString path = testenv::testDir() + "/help.txt";
    writeUtf16(path, {"[ID_ASS1] Dateiauswahl", "eins", "zwei", "[ID_ASS2]", "drei", "[ID_ASS9]"});
    struct Case {
        int mode;
        const char* key;
        QStringList lines;
    };
    // In mode 0 the lines after the key are returned up to the next line that begins with "[".
    // Mode 1 needs no key and starts at the first line of the file, with the same end.
    const Case cases[] = {
        {0, "[ID_ASS1]", {"eins", "zwei"}},  // the key line only begins with the key
        {0, "[ID_ASS2]", {"drei"}},
        {0, "[ID_ASS9]", {}},  // key in the last line
        {0, "[ID_ASS7]", {}},  // no such key
        {1, "", {"[ID_ASS1] Dateiauswahl", "eins", "zwei"}},  // the first line counts even with "["
    };
    for (const Case& c : cases) {
        // Reset for each case, since opened must become true even when the key is absent and the
        // result is empty.
        bool opened = false;
        EXPECT_EQ(ChilfeLines(path, c.mode, c.key, &opened), c.lines) << c.key;
        EXPECT_TRUE(opened);
    }
    // Mode 3 returns the file whole.
    const QString whole = testenv::testDir() + "/result.inf";
    writeUtf16(whole, {"Layer: 3", "Blöcke: 2"});
    bool opened = false;
    EXPECT_EQ(ChilfeLines(whole, 3, "", &opened), QStringList({"Layer: 3", "Blöcke: 2"}));
}

TEST(Chilfe, MissingFileShowsTheMessageAndAnEmptyListWithTheModeTitle)
{
    Chilfe help;
    // The mode picks the window title, here "Blockanalyse", and it is set even though the file
    // cannot be opened.
    help.m_nMode = 2;
    help.m_strFile = testenv::testDir() + "/missing.blo";
    help.OnInitDialog();
    EXPECT_EQ(testenv::recorder().texts(),
              QStringList{QString::fromUtf8("Datei nicht geöffnet.\n") + testenv::testDir() + "/missing.blo"});
    EXPECT_EQ(help.m_List->count(), 0);
    EXPECT_EQ(help.windowTitle(), "Blockanalyse");
    // The list can also be found by its object name, which is the control number as text.
    EXPECT_EQ(help.findChild<QListWidget*>("1064"), help.m_List);
}

TEST(Chilfe, ShippedStepHelpHasEveryWizardKey)
{
    const QString path = testenv::sourceDir() + "/data/RV-Text-Files/german/assis_g.txt";
    // The closing bracket belongs to the key: without it "[ID_ASS1" would also match the line of
    // "[ID_ASS10]", because a key line only has to begin with the key.
    for (const char* key : {"[ID_ASS1]", "[ID_ASS2]", "[ID_ASS5]", "[ID_ASS6]", "[ID_ASS7]", "[ID_ASS8]", "[ID_ASS9]",
                            "[ID_ASS10]", "[ID_ASS11]", "[ID_ASS12]", "[ID_ASS13]", "[ID_ASS14]", "[ID_ASS15]",
                            "[ID_ASS16]", "[ID_ASS18]", "[ID_ASS19]", "[ID_ASS20]", "[ID_ASS21]", "[ID_ASS22]"}) {
        bool opened = false;
        EXPECT_FALSE(ChilfeLines(path, 0, QString::fromLatin1(key), &opened).isEmpty()) << key;
        EXPECT_TRUE(opened);
    }
}

// Help and video that cannot be opened say so with the manual's file or the video's address; a
// manual file that is missing is not handed to the desktop at all.
TEST(Manual, WhatCannotBeOpenedIsReportedWithItsPath)
{
    const QString program = testenv::testDir() + "/program";
    const QString manual = program + "/manual/index.html";
    apptest::setFolders(program);
    QList<QUrl> handed;
    bool desktopOpens = false;
    // Stands in for the desktop: it records each address and answers with the current value of
    // desktopOpens, read by reference so that each case can change it.
    const DesktopOpener previous = SetDesktopOpener([&](const QUrl& url) {
        handed << url;
        return desktopOpens;
    });
    struct Case {
        bool manualThere;
        bool desktopOpens;
        bool online;
        QString message;  // empty: none
        int handed;
    };
    // Topic 42 leads to this page online, so the expected message can name the full address.
    const QString video = OnlineManualBase() + "dateiauswahl.html";
    // The first row would succeed on the desktop but has no manual file: the message appears and
    // nothing is handed over. In the other rows one address is handed over, and a message follows
    // only if the desktop refuses it.
    const Case cases[] = {
        {false, true, false, QString::fromUtf8("Das Handbuch konnte nicht geöffnet werden:\n") + manual, 0},
        {true, false, false, QString::fromUtf8("Das Handbuch konnte nicht geöffnet werden:\n") + manual, 1},
        {true, true, false, QString(), 1},
        {true, false, true, QString::fromUtf8("Das Video konnte nicht geöffnet werden:\n") + video, 1},
        {true, true, true, QString(), 1},
    };
    for (const Case& c : cases) {
        // Each case decides anew whether the manual exists, so the file of the case before must
        // go.
        QFile::remove(manual);
        if (c.manualThere)
            apptest::writeFile(manual, "<html></html>");
        handed.clear();
        desktopOpens = c.desktopOpens;
        testenv::recorder().clear();
        OpenManualTopic(42, c.online);
        EXPECT_EQ(testenv::recorder().texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message})
            << c.manualThere << c.desktopOpens << c.online;
        EXPECT_EQ(handed.size(), c.handed);
    }
    // The replacement refers to locals of this test and must not stay set after it. The loop uses
    // only EXPECT checks, which do not leave the test, so a failed case still gets here.
    SetDesktopOpener(previous);
}

}  // namespace
