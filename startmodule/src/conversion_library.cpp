#include "conversion_library.h"

#include "platform/paths.h"

#include <QFile>

#include <dlfcn.h>

namespace relay {

namespace {

// Resolves one exported function; false with a reason when the library lacks it.
template <typename F>
bool resolve(void* handle, const char* name, F& function, QString& error)
{
    function = reinterpret_cast<F>(dlsym(handle, name));
    if (!function)
        error = QStringLiteral("the conversion library lacks the function %1").arg(QLatin1StringView(name));
    return function != nullptr;
}

struct Loaded {
    ConversionLibrary library;
    QString error;
    bool ok = false;
};

Loaded load()
{
    Loaded l;
    const QString path = moduleFolder() + QLatin1StringView(kConversionLibraryName);
    // Loaded by its full path: no search path decides which library runs.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        l.error = QStringLiteral("cannot load the conversion library %1: %2")
                      .arg(path, QString::fromLocal8Bit(reason ? reason : "unknown error"));
        return l;
    }
    l.ok = resolve(handle, "ZelNorvaneConversionUnicode", l.library.convert, l.error) &&
           resolve(handle, "ZelAnalyseUnicode", l.library.analyse, l.error) &&
           resolve(handle, "ZelNorvaneMakeAcadScriptsUnicode", l.library.makeScripts, l.error);
    return l;
}

}  // namespace

QString moduleFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&moduleFolder), &info) == 0 || !info.dli_fname)
        return QString();
    QString path = QFile::decodeName(info.dli_fname);
    // Linked into a program (the conversion worker) the name is the program's as started,
    // which need not say where it lies.
    if (!path.startsWith(u'/'))
        path = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return platform::folderOf(path);
}

const ConversionLibrary* conversionLibrary(QString* error)
{
    static const Loaded loaded = load();
    if (!loaded.ok) {
        if (error)
            *error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

}  // namespace relay
