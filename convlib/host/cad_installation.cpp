/*
 * Turns AutoCAD's registry-style settings into plain folder texts. A lookup follows two "CurVer"
 * values down to the product key, then goes on to the current profile and its "General" values,
 * or, for the installation folder, reads a value of the product key itself. These steps all read
 * through GetRegistryValue, and one that finds nothing ends the chain with an empty text. The
 * registry comes in as a parameter, so a subclass of CadRegistry can answer in place of the
 * profile store.
 */
#include "host/cad_installation.h"

#include "platform/paths.h"
#include "platform/profile.h"

#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int kValueBuffer = 1024;   // characters of a value read
constexpr int kCurVerBuffer = 32;    // characters of a "CurVer" value (31 and the terminator)
const QString kAcadKey = QStringLiteral("SOFTWARE\\Autodesk\\AutoCAD");

QString rootName(RegistryRoot root)
{
    return root == RegistryRoot::CurrentUser ? QStringLiteral("HKEY_CURRENT_USER")
                                             : QStringLiteral("HKEY_LOCAL_MACHINE");
}

// The key below the "CurVer" values of the AutoCAD key: the release key, then the product key.
QString currentVersionKey(const CadRegistry& registry, RegistryRoot root)
{
    // Each step reads "CurVer" of the key reached so far and appends its text: "R1" and then "P1"
    // give SOFTWARE\Autodesk\AutoCAD\R1\P1. One failed read discards the part already built.
    QString key = kAcadKey;
    for (int step = 0; step < 2; ++step) {
        QString version;
        if (!GetRegistryValue(registry, root, key, QStringLiteral("CurVer"), version, kCurVerBuffer))
            return QString();
        key += u'\\' + version;
    }
    return key;
}

}  // namespace

std::optional<QString> CadRegistry::value(RegistryRoot root, const QString& keyPath,
                                          const QString& valueName) const
{
    return platform::lookupForeignValue(rootName(root) + u'\\' + keyPath, valueName);
}

std::optional<QString> CadRegistry::firstSubKey(RegistryRoot, const QString&) const
{
    return std::nullopt;
}

const CadRegistry& cadRegistry()
{
    static const CadRegistry registry;
    return registry;
}

bool GetRegistryValue(const CadRegistry& registry, RegistryRoot root, const QString& subKey,
                      const QString& valueName, QString& dest, int size)
{
    std::optional<QString> read = registry.value(root, subKey, valueName);
    // This fallback picks a version or profile when a key names no current one. With the default
    // registry it gives nothing, so the read fails and dest keeps its old text.
    if (!read)
        read = registry.firstSubKey(root, subKey);
    if (!read)
        return false;
    // One character is held back for the terminator: size 32 gives at most 31 characters, and a
    // size above 1024 still gives 1023. A size of 1 or less empties dest but counts as success.
    const int limit = std::min(size, kValueBuffer) - 1;
    dest = limit > 0 ? read->left(limit) : QString();
    return true;
}

QString ExpandEnvironmentStrings(const QString& text)
{
    QString result;
    result.reserve(text.size());
    qsizetype pos = 0;
    // Inserted values are not scanned again, because pos moves through the source text only. With
    // X set to "a" and Y unset, "%X%/%Y%" gives "a/%Y%"; "50%" has no closing sign and is copied
    // whole.
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'%', pos);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'%', open + 1);
        if (close < 0) {
            result += QStringView(text).mid(pos);
            break;
        }
        result += QStringView(text).mid(pos, open - pos);
        const QByteArray name = text.mid(open + 1, close - open - 1).toLocal8Bit();
        if (!name.isEmpty() && qEnvironmentVariableIsSet(name.constData()))
            result += qEnvironmentVariable(name.constData());
        else
            result += QStringView(text).mid(open, close - open + 1);  // kept as written
        pos = close + 1;
    }
    return result;
}

QString GetAcadProfileKey(const CadRegistry& registry)
{
    const QString product = currentVersionKey(registry, RegistryRoot::CurrentUser);
    if (product.isEmpty())
        return QString();
    const QString profiles = product + QStringLiteral("\\Profiles");
    QString profile;
    if (!GetRegistryValue(registry, RegistryRoot::CurrentUser, profiles, QString(), profile,
                          kValueBuffer))
        return QString();
    return profiles + u'\\' + profile;
}

QString GetAcadProfileValue(const QString& valueName, const CadRegistry& registry)
{
    const QString profile = GetAcadProfileKey(registry);
    if (profile.isEmpty())
        return QString();
    QString value;
    if (!GetRegistryValue(registry, RegistryRoot::CurrentUser, profile + QStringLiteral("\\General"),
                          valueName, value, kValueBuffer))
        return QString();
    // Expansion can lengthen the text, so the limit is applied a second time.
    return ExpandEnvironmentStrings(value).left(kValueBuffer - 1);
}

QString GetAcadSupportPath(const CadRegistry& registry)
{
    return GetAcadProfileValue(QStringLiteral("ACAD"), registry);
}

QString GetAcadAvemapsPath(const CadRegistry& registry)
{
    return GetAcadProfileValue(QStringLiteral("AVEMAPS"), registry);
}

QString GetAcadLocation(const CadRegistry& registry)
{
    const QString product = currentVersionKey(registry, RegistryRoot::LocalMachine);
    if (product.isEmpty())
        return QString();
    QString location;
    if (!GetRegistryValue(registry, RegistryRoot::LocalMachine, product,
                          QStringLiteral("AcadLocation"), location, kValueBuffer))
        return QString();
    return location;
}

bool IsReadableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

QString FindInAcadProfileFolder(const QString& valueName, const QString& fileName,
                                const FileReadableTest& readable, const CadRegistry& registry)
{
    // The value is taken as one folder and not split at ";".
    const QString folder = GetAcadProfileValue(valueName, registry);
    if (folder.isEmpty())
        return QString();
    const QString path = platform::joinPath(folder, fileName);
    return readable(path) ? path : QString();
}
