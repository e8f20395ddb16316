// The example programs behind the pages' "&Beispiel" buttons.
#include "pages/example_programs.h"

#include <QProcess>

#include "platform/process.h"

namespace pages {

QStringList ExampleProgramPaths(const QString& programFolder, int page, quint8 kind)
{
    const char* suffix = kind == 1 ? "b.exe" : kind == 2 ? "m.exe" : nullptr;
    if (!suffix)
        return {};
    QString folder = programFolder.trimmed();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    QList<int> numbers{page};
    if (page == 41 || page == 44)
        numbers << page + 1;
    QStringList programs;
    for (int number : numbers)
        programs << folder + QStringLiteral("zel_") + QString::number(number) + QLatin1String(suffix);
    return programs;
}

void RunExamplePrograms(const QStringList& programs)
{
    for (const QString& program : programs) {
        QProcess process;
        process.setProcessEnvironment(platform::environmentWithoutSecrets());
        process.start(program, {QStringLiteral(" ")});
        if (process.waitForStarted())
            process.waitForFinished(-1);
    }
}

}  // namespace pages
