/*
 * Gives the settings tests a known starting state and turns files and records into values that are
 * easy to compare. SetUp resets the shared globals before a test body runs. Raw bytes go to and
 * from disk through readBytes and writeBytes, and fileLines builds on readBytes to check the
 * encoding while it splits the text. The two differences overloads walk the program's own key
 * tables, so a key added to a table is compared without a change here unless it needs a new kind.
 */
#include "settings_test_support.h"

#include <QDir>
#include <QFile>

#include "settings/key_tables.h"
#include "settings/settings_globals.h"
#include "test_env.h"

namespace settingstest {

using namespace settings;

void SettingsTest::SetUp()
{
    qputenv("NORVANE_SECRET_BACKEND", "file");
    g_bSettingsFormat2 = false;
    g_szProgramFolder = testenv::sourceDir() + QStringLiteral("/data");
    g_strTempFolder = GetTempFolder();
    DisplayScaleX = 1.0;
    DisplayScaleY = 1.0;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with an empty
    // temp folder.
    ASSERT_FALSE(g_strTempFolder.isEmpty());
}

QString SettingsTest::file(const QString& name) const { return testenv::testDir() + u'/' + name; }

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // ASSERT_TRUE returns from this helper only; the calling test goes on with the failure
    // recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QStringList fileLines(const QString& path)
{
    const QByteArray bytes = readBytes(path);
    EXPECT_TRUE(bytes.startsWith(QByteArray("\xFF\xFE", 2))) << path.toStdString();
    EXPECT_EQ(bytes.size() % 2, 0);
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                            (bytes.size() - 2) / 2);
    EXPECT_TRUE(text.isEmpty() || text.endsWith(QStringLiteral("\r\n")));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // The final CR LF leaves one empty piece after the split, so "a\r\nb\r\n" gives two lines and
    // an empty text gives none. Blank lines further up are kept.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(u'\n') || line.contains(u'\r')) << "lone line end in " << path.toStdString();
    return lines;
}

QStringList differences(const SConversionSettings& a, const SConversionSettings& b)
{
    QStringList out;
    for (Family family : kFamilies) {
        for (const KeyEntry& e : KeyTable(family)) {
            // Starts true so that an entry of kind None is never reported.
            bool same = true;
            switch (e.kind) {
            case MemberKind::Switch: same = a.*e.flag == b.*e.flag; break;
            case MemberKind::Choice: same = a.*e.choice == b.*e.choice; break;
            case MemberKind::Text: same = a.*e.text == b.*e.text; break;
            case MemberKind::Int32: same = a.*e.int32 == b.*e.int32; break;
            case MemberKind::Double: same = a.*e.number == b.*e.number; break;
            // List and table kinds compare fixed members of the record, not a member pointer from
            // the entry.
            case MemberKind::List22: same = a.m_arrLBK22_SSELECT == b.m_arrLBK22_SSELECT; break;
            case MemberKind::Table71:
                same = a.m_arrLBK71_Old == b.m_arrLBK71_Old && a.m_arrLBK71_New == b.m_arrLBK71_New;
                break;
            case MemberKind::Table72:
                same = a.m_arrLBK72_Old == b.m_arrLBK72_Old && a.m_arrLBK72_New == b.m_arrLBK72_New;
                break;
            case MemberKind::Table73:
                same = a.m_arrLBK73_OldFont == b.m_arrLBK73_OldFont &&
                       a.m_arrLBK73_NewFont == b.m_arrLBK73_NewFont && a.m_arrLBK73_Scale == b.m_arrLBK73_Scale;
                break;
            case MemberKind::None: break;
            }
            if (!same)
                out << QString::fromLatin1(e.key);
        }
    }
    return out;
}

QStringList differences(const ProgramOptions& a, const ProgramOptions& b)
{
    QStringList out;
    for (const ProgramOptionEntry& e : ProgramOptionTable()) {
        // Compares the text forms, so two values that give the same text count as equal.
        if (ProgramOptionText(a, e) != ProgramOptionText(b, e))
            out << QString::fromLatin1(e.key);
    }
    if (a.colourTable != b.colourTable)
        out << QStringLiteral("colour table");
    if (a.layerTable != b.layerTable)
        out << QStringLiteral("layer table");
    return out;
}

}  // namespace settingstest
