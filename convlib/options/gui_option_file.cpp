// The library's reader of the GUI option file: the keys of gui_option_keys.def read into the
// job's members, then the values derived from them (polyline groups, target version and kind,
// code pages) and the output path.
#include "options/gui_option_file.h"

#include "job/job.h"
#include "util/path_helpers.h"
#include "util/text_helpers.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QSet>

#include <cmath>
#include <variant>

bool GuiOptionLookup::open(const QString& path)
{
    m_lines.clear();
    m_first.clear();
    platform::TextFileReader reader;
    if (path.isEmpty() || !reader.open(path, platform::TextEncoding::Utf16LE))
        return false;
    QStringList lines;
    QString line;
    while (reader.readLine(line))
        lines.append(line);
    setLines(std::move(lines));
    return true;
}

void GuiOptionLookup::setLines(QStringList lines)
{
    m_lines = std::move(lines);
    m_first.clear();
    m_first.reserve(m_lines.size());
    // The header line is never taken for a key.
    for (qsizetype i = 1; i < m_lines.size(); ++i)
        if (!m_first.contains(m_lines[i]))
            m_first.insert(m_lines[i], i);
}

bool GuiOptionLookup::IsOptionSet(const QString& key) const
{
    const auto it = m_first.constFind(key);
    return it != m_first.cend() && *it + 1 < m_lines.size() && m_lines[*it + 1] == u"1";
}

bool GuiOptionLookup::HasOption(const QString& key) const
{
    const auto it = m_first.constFind(key);
    return it != m_first.cend() && *it + 1 < m_lines.size();
}

QString GuiOptionLookup::GetOptionValue(const QString& key) const
{
    const auto it = m_first.constFind(key);
    return it != m_first.cend() && *it + 1 < m_lines.size() ? m_lines[*it + 1] : QString();
}

double OptionValueToDouble(const QString& text)
{
    return TextToDouble(text);
}

int OptionValueToInt(const QString& text)
{
    return TextToInt(text);
}

namespace {

using Z = ZelTheigaConversion;
enum class KeyKind { Switch, Stored, Ticked, Text, Number, Integer };

struct GuiOptionKey {
    KeyKind kind;
    const char* key;
    std::variant<bool Z::*, QString Z::*, double Z::*, int Z::*> member;
    const char* switchKey;  // "" when the key is read in any case
};

const GuiOptionKey kGuiOptionKeys[] = {
#define GUIKEY(kind, key, member, switchKey) {KeyKind::kind, key, &Z::member, switchKey},
#include "options/gui_option_keys.def"
#undef GUIKEY
};

// The code-page name a system text names: the first of the four names found in it.
QString codePageName(const QString& system, const QString& unchanged)
{
    static const struct {
        const char* part;
        const char* name;
    } kNames[] = {{"dows", "Windows"}, {"dos", "DOS"}, {"nix", "Unix"}, {"mac", "MAC"}};
    for (const auto& n : kNames)
        if (system.contains(QLatin1StringView(n.part)))
            return QString::fromLatin1(n.name);
    return unchanged;
}

}  // namespace

void ZelTheigaConversion::ResetOptions()
{
#define GUIMEM_SWITCH(name, reset, how) name = reset;
#define GUIMEM_INT(name, reset, how) name = reset;
#define GUIMEM_NUMBER(name, reset, how) name = reset;
#define GUIMEM_TEXT(name, reset, how) name = QString::fromUtf16(reset);
#include "options/gui_option_members.def"
#undef GUIMEM_SWITCH
#undef GUIMEM_INT
#undef GUIMEM_NUMBER
#undef GUIMEM_TEXT
}

void ZelTheigaConversion::ReadOptionsFile(const QString& path)
{
    GuiOptionLookup file;
    if (!file.open(path))
        return;

    // The switch keys found on in this reading: the keys of a group are read only after them.
    QSet<QLatin1StringView> foundOn;
    for (const GuiOptionKey& row : kGuiOptionKeys) {
        if (row.switchKey[0] != '\0' && !foundOn.contains(QLatin1StringView(row.switchKey)))
            continue;
        const QString key = QString::fromLatin1(row.key);
        // A value key the file lacks leaves its member as it was (a switch the file lacks is
        // off, which the switch kinds handle themselves).
        const bool valueKey = row.kind == KeyKind::Text || row.kind == KeyKind::Number ||
                              row.kind == KeyKind::Integer;
        if (valueKey && !file.HasKey(key))
            continue;
        switch (row.kind) {
        case KeyKind::Switch:
            if (file.IsOptionSet(key)) {
                this->*std::get<bool Z::*>(row.member) = true;
                foundOn.insert(QLatin1StringView(row.key));
            }
            break;
        case KeyKind::Stored: {
            const bool set = file.IsOptionSet(key);
            this->*std::get<bool Z::*>(row.member) = set;
            if (set)
                foundOn.insert(QLatin1StringView(row.key));
            break;
        }
        case KeyKind::Ticked:
            if (file.HasOption(key)) {
                const bool set = file.IsOptionSet(key);
                this->*std::get<bool Z::*>(row.member) = set;
                if (set)
                    foundOn.insert(QLatin1StringView(row.key));
            }
            break;
        case KeyKind::Text:
            this->*std::get<QString Z::*>(row.member) = file.GetOptionValue(key);
            break;
        case KeyKind::Number:
            this->*std::get<double Z::*>(row.member) = OptionValueToDouble(file.GetOptionValue(key));
            break;
        case KeyKind::Integer:
            this->*std::get<int Z::*>(row.member) = OptionValueToInt(file.GetOptionValue(key));
            break;
        }
    }
    const auto on = [&](const char* key) { return foundOn.contains(QLatin1StringView(key)); };

    // The prototype drawing counts only when it exists.
    m_bPrototypeFile = !m_strPrototypeFile.isEmpty() && CheckFileExists(m_strPrototypeFile);

    // Cleaning polylines works on 2D polylines.
    if (m_b02_CleanUpPoly)
        m_b09_3dPolyto2D = true;

    // Closing contours: one tolerance for the polyline conversions and the cleaning.
    if (on("[IDC_TGK97]")) {
        const double d = std::sqrt(m_d06_tolx * m_d06_tolx + m_d06_toly * m_d06_toly);
        m_b05_PolyToLine = m_b05_LineToPoly = true;
        m_d05_PolyToLine = d;
        if (!m_b02_CleanUpPoly) {
            m_d02_CleanUpPolyTol = d;
            m_d02_CleanUpPolyN = 1000000;
        }
    }

    // Target version and kind: each set version switch overwrites the one before.
    m_bOptionDXF = !m_bDWG;
    if (m_b12_14) {
        m_iOptionVersion = m_bDWG ? 14 : 12;
        m_bTGK53_21 = m_bTGK53_22 = true;
    }
    const struct {
        bool Z::*flag;
        int version;
    } versions[] = {{&Z::m_b2000_2002, 2002}, {&Z::m_b2004_2006, 2006}, {&Z::m_b2007_2009, 2009},
                    {&Z::m_b2010, 2010},      {&Z::m_b2013, 2013},      {&Z::m_b2018, 2018},
                    {&Z::m_bOriginVersion, 2222}};
    for (const auto& v : versions)
        if (this->*v.flag)
            m_iOptionVersion = v.version;
    m_iOutputVersion = m_iOptionVersion;
    m_strOutputKind = m_bDWG ? QStringLiteral("DWG") : QStringLiteral("DXF");

    // Code pages of the source and target systems.
    m_strQuelleBetriebssysten = m_strQuelleBetriebssysten.toLower().trimmed();
    m_strZielBetriebssysten = m_strZielBetriebssysten.toLower().trimmed();
    if (m_strQuelleBetriebssysten != m_strZielBetriebssysten) {
        m_b16_DOStoWIN = true;
        m_str16_DOS = codePageName(m_strQuelleBetriebssysten, m_str16_DOS);
        m_str16_WIN = codePageName(m_strZielBetriebssysten, m_str16_WIN);
    }

    // Colours split by layer: every entity to ByLayer, not only the first colour.
    if (on("[IDC_TGK35_12]")) {
        m_b13_ByLayerAll = true;
        m_b13_ByLayerAllFirst = false;
    }
}

void ZelTheigaConversion::LoadOptions(const QString& path)
{
    ReadOptionsFile(path);
    if (!m_strOutputFolder.isEmpty())
        m_strOutputFolder = platform::withTrailingSeparator(m_strOutputFolder);
    m_iOutputVersion = m_iOptionVersion;
    m_strOutputKind = m_bOptionDXF ? QStringLiteral("DXF") : QStringLiteral("DWG");
    const QString extension = m_bOptionDXF ? QStringLiteral(".dxf") : QStringLiteral(".dwg");
    m_strOutputFile = m_strOutputFolder + GetPathBaseName(m_strInputFile) + extension;
}
