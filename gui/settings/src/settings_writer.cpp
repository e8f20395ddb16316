// Writing the settings: whole option files, and files made from a template (the configuration file
// and the script settings).
#include "settings/settings_writer.h"

#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "settings/key_tables.h"
#include "settings/settings_globals.h"
#include "settings/settings_lines.h"

namespace settings {
namespace {

// Work files in the temp folder are private to the user; option files saved elsewhere are
// ordinary files.
bool inTempFolder(const QString& path)
{
    // Only a file directly in one of the two temp folders counts, because the folder texts are
    // compared for equality; a file in a subfolder is treated as an ordinary file.
    const QString folder = platform::folderOf(path);
    return (!g_strTempFolder.isEmpty() && folder == platform::withTrailingSeparator(g_strTempFolder)) ||
           folder == GetTempFolder();
}

bool openForWriting(platform::TextFileWriter& file, const QString& path)
{
    return file.open(path, platform::TextWriteMode::Utf16LE, false, inTempFolder(path));
}

// The wizard's rule for a CAD program text containing " YR" on the script program choice 2:
// target versions 2018 and "as before" become 2013 to 2017.
void applyYrRule(const SConversionSettings& record, ProgramOptions& options)
{
    // With g_b2018 set, for example, the rule clears it and sets g_b2013, so a second call changes
    // nothing.
    if (record.m_strEBK27_1.contains(QStringLiteral(" YR")) && record.m_nRDK27 == 2 &&
        (options.g_b2018 || options.g_bOriginVersion)) {
        options.g_b2018 = false;
        options.g_bOriginVersion = false;
        options.g_b2013 = true;
    }
}

}  // namespace

// Header, options and tables are collected in one text; KeyExchange then appends the keys that are
// not configuration keys. A path that is too long or a file that cannot be opened ends the call
// silently.
void WriteOptionFile(const SettingsTarget& target, const QString& path)
{
    QString filePath = path;
    // The test is case-sensitive, so "a.OPT" becomes "a.OPT.opt"; the length limit below applies
    // to the extended path.
    if (!filePath.endsWith(QStringLiteral(".opt")))
        filePath += QStringLiteral(".opt");
    if (filePath.size() > kMaxPathLength)
        return;
    platform::TextFileWriter file;
    if (!openForWriting(file, filePath))
        return;

    ProgramOptions& options = target.options;
    QString out = QStringLiteral("TRMX2010") + platform::formatInt("%d", 950) + u'\n';
    for (const ProgramOptionEntry& entry : ProgramOptionTable()) {
        out += QLatin1String(entry.key) + u'\n' + ProgramOptionText(options, entry) + u'\n';
        // The rule runs right after the g_b2010 entry is written and changes target.options
        // itself, so only table entries after this one show the new versions, and the change
        // outlasts the call.
        if (target.owner == SettingsOwner::Wizard && entry.flag == &ProgramOptions::g_b2010)
            applyYrRule(target.record, options);
    }
    out += QStringLiteral("[RV-COLORTABLE]\n") + platform::formatInt("%d", kColourTableSize) + u'\n';
    for (int entry : options.colourTable)
        out += platform::formatInt("%d", entry) + u'\n';
    out += QStringLiteral("[RV-LAYERTABLE]\n") + platform::formatInt("%d", options.layerTable.size()) + u'\n';
    for (const QString& row : options.layerTable)
        out += row + u'\n';
    // KeyExchange writes to the file directly, so the collected text must go out first to stand
    // ahead of the keys.
    file.write(out);

    KeyExchange exchange(target.record, target.owner);
    for (Family family : kFamilies) {
        const int size = static_cast<int>(KeyTable(family).size());
        for (int index = 0; index < size; ++index) {
            if (!IsConfigurationKey(family, index))
                exchange.ExchangeKey(family, index, nullptr, QString(), &file, kWriteMode);
        }
    }
    file.close();
}

// The template fixes the order and choice of keys: KeyExchange writes the known ones from the
// record, and lines without a family prefix are copied.
void WriteSettingsFromTemplate(const SettingsTarget& target, const QString& templatePath,
                               const QString& targetPath)
{
    const bool document = target.owner == SettingsOwner::Document;
    auto reportFailure = [document] {
        if (document)
            platform::showMessage(QStringLiteral("Configuration File Saving Failed!"));
    };
    QStringList lines;
    // The template is loaded before the target is opened, so an unreadable template leaves the
    // target file untouched.
    if (templatePath.size() > kMaxPathLength || !LoadSettingsLines(templatePath, lines))
        return;
    platform::TextFileWriter file;
    if (targetPath.size() > kMaxPathLength || !openForWriting(file, targetPath)) {
        reportFailure();
        return;
    }
    KeyExchange exchange(target.record, target.owner);
    for (const QString& line : lines) {
        const auto family = FindFamilyPrefix(line);
        if (!family) {
            file.write(line + u'\n');
            continue;
        }
        if (const auto index = FindKeyIndex(*family, line)) {
            exchange.ExchangeKey(*family, *index, nullptr, QString(), &file, kWriteMode);
            continue;
        }
        // A line with a family prefix but no matching key is kept, with a marker line after it.
        file.write(line + QStringLiteral("\n****** unknow key ******\n"));
    }
    if (!file.close())
        reportFailure();
}

}  // namespace settings
