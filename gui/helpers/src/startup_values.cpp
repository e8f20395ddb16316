// The program-wide start-up values of the GUI program: set once at start-up (and by the start-up
// configuration reader), read by the document, the launcher and the dialogs.
#include "helpers/startup_values.h"

#include "helpers/gui_helpers.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "settings/settings_globals.h"

// Keeps one record of start-up values for the whole program and fills part of it from a UTF-16
// configuration file in the temporary folder. The record is created on the first call and every
// caller gets a reference to that same object, so what ReadStartupConfig stores is seen by all
// later readers. The file is read as a key line followed by a value line.
StartupValues& startupValues()
{
    static StartupValues values;
    return values;
}

bool ReadStartupConfig()
{
    const QString folder = GetTempFolder().trimmed();
    if (folder.isEmpty())
        return false;
    platform::TextFileReader file;
    if (!file.open(platform::joinPath(folder, QString::fromUtf16(settings::kConfigurationFileName)),
                   platform::TextEncoding::Utf16LE))
        return false;

    StartupValues& values = startupValues();
    // Reset because the loop below only ever switches it on; the other values keep their former
    // content when their key is absent.
    values.suppressMessages = false;
    bool minimised = false;
    // Text keys and where their value goes.
    const struct {
        const char16_t* key;
        QString StartupValues::*member;
    } texts[] = {
        {u"[IDC_EBK25_4]", &StartupValues::acadViewerProgram},
        {u"[IDC_EBK25_5]", &StartupValues::gradexViewerProgram},
        {u"[IDC_EBK25_1]", &StartupValues::userTableFolder},
        {u"[IDC_EBK25_2]", &StartupValues::fileSelectionFolder},
        {u"[IDC_EBK27_1]", &StartupValues::cadProgramFolder},
    };
    const char16_t* viewerKeys[] = {u"[IDC_RDK25_1]", u"[IDC_RDK25_2]", u"[IDC_RDK25_3]"};

    QString line;
    QString value;
    while (file.readLine(line)) {
        const QString key = line.trimmed();
        auto is = [&](const char16_t* name) {
            return key.compare(QString::fromUtf16(name), Qt::CaseInsensitive) == 0;
        };
        const bool known = is(u"[IDC_TGK25_1]") || is(u"[IDC_TGK25_3]") ||
                           std::any_of(std::begin(viewerKeys), std::end(viewerKeys), is) ||
                           std::any_of(std::begin(texts), std::end(texts),
                                       [&](const auto& t) { return is(t.key); });
        // Only this one line is skipped, so the value line of an unknown key is tested as a key
        // itself on the next pass.
        if (!known)
            continue;
        // A key on the last line has no value; a text key then empties its member.
        if (!file.readLine(value))
            value.clear();
        const int number = platform::textToInt(value);
        if (is(u"[IDC_TGK25_1]"))
            minimised = number == 1;
        else if (is(u"[IDC_TGK25_3]")) {
            if (number == 1)
                values.suppressMessages = true;
        }
        // The three keys act as one choice numbered from 1: "[IDC_RDK25_2]" followed by 1 sets 2.
        // If several carry a 1, the last in the file wins.
        for (int i = 0; i < 3; ++i)
            if (is(viewerKeys[i]) && number == 1)
                values.viewerChoice = i + 1;
        for (const auto& t : texts)
            if (is(t.key))
                values.*t.member = value;
    }
    return minimised;
}
