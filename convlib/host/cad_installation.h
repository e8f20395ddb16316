#pragma once
// Where an AutoCAD installation on this computer keeps its support, font, plot and texture
// folders. AutoCAD records them in its registry keys; here those keys are values of other
// programs in the profile store (platform::lookupForeignValue), under key paths that begin with
// the registry root ("HKEY_CURRENT_USER\SOFTWARE\Autodesk\AutoCAD\..."). Without such values
// every lookup gives an empty text, and the file search simply does not look there.
//
// All results are texts; an empty text means "not found". Nothing is shown and nothing thrown.
#include <QString>

#include <functional>
#include <optional>

enum class RegistryRoot { CurrentUser, LocalMachine };

// The registry as the lookups read it. The default reads the profile store.
class CadRegistry {
public:
    virtual ~CadRegistry() = default;
    // The named value of a key (an empty name: the key's default value), or nothing.
    virtual std::optional<QString> value(RegistryRoot root, const QString& keyPath,
                                         const QString& valueName) const;
    // The name of the key's first sub key, or nothing. The profile store cannot list the keys
    // below a key, so the default has none.
    virtual std::optional<QString> firstSubKey(RegistryRoot root, const QString& keyPath) const;
};

// The registry the library reads.
const CadRegistry& cadRegistry();

// Reads a value into dest, cut to size - 1 characters. When the key has no such value, dest gets
// the name of the key's first sub key instead, and the result is whether there was one.
bool GetRegistryValue(const CadRegistry& registry, RegistryRoot root, const QString& subKey,
                      const QString& valueName, QString& dest, int size);

// Expands %NAME% by the environment; an unknown or unclosed name stays as written.
QString ExpandEnvironmentStrings(const QString& text);

// The key of AutoCAD's current profile below HKEY_CURRENT_USER, or an empty text.
QString GetAcadProfileKey(const CadRegistry& registry = cadRegistry());
// A value of the current profile's "General" key, environment variables expanded.
QString GetAcadProfileValue(const QString& valueName, const CadRegistry& registry = cadRegistry());
// The support search list ("ACAD") and the texture map search list ("AVEMAPS"), ";"-separated.
QString GetAcadSupportPath(const CadRegistry& registry = cadRegistry());
QString GetAcadAvemapsPath(const CadRegistry& registry = cadRegistry());
// AutoCAD's installation folder (HKEY_LOCAL_MACHINE, "AcadLocation").
QString GetAcadLocation(const CadRegistry& registry = cadRegistry());

// Whether a file can be opened for reading.
using FileReadableTest = std::function<bool(const QString& path)>;
bool IsReadableFile(const QString& path);

// The path of a file in the folder named by a profile value, when that file can be read.
QString FindInAcadProfileFolder(const QString& valueName, const QString& fileName,
                                const FileReadableTest& readable = IsReadableFile,
                                const CadRegistry& registry = cadRegistry());
