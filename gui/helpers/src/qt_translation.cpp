// Qt's own texts (file dialogs, message box buttons) in the interface language.
#include "helpers/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

std::unique_ptr<QTranslator> InstallQtTranslation(const QLocale& language)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(language, QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator;
}
