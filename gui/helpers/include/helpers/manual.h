#pragma once
// The program's manual: the table of help topics, the address of a topic in our HTML manual
// (data/manual/index.html below the program folder, one section per topic) or in the online
// manual, and its opening in the desktop's browser.
#include <QString>
#include <QUrl>

#include <span>

// One help topic.
struct _HELPINF {
    const char* title;
    qint32 command;
    qint32 topic;  // the key of the lookup
    double chapter;
    qint32 page1;
    qint32 page2;
    const char* englishPage;
    const char* germanPage;
};

// The topic table, built once on the first call (a second call appends nothing).
std::span<const _HELPINF> BuildManualTopics();
// The first row of the topic, or null.
const _HELPINF* FindManualTopic(qint32 topic);

// Where a topic is shown: the local manual's section of the topic ("#thema-<id>"), or the
// online manual's base address followed by the topic's German page name. A topic without a row
// opens the local manual at its beginning or the online base address.
QUrl ManualTopicUrl(qint32 topic, bool online, const QString& programFolder, const QString& onlineBase);

// The online manual's base address: the profile setting "Norvane-2020-ManualAddress" of
// section "Settings", ending in "/".
QString OnlineManualBase();

// Opens the topic in the desktop's browser; a manual file that is missing or a page the desktop
// cannot open is reported with its path or address.
void OpenManualTopic(qint32 topic, bool online);
