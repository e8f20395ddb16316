// Where the configuration pages look for the viewer and the script CAD programs.
#include "pages/cad_program_search.h"

#include "platform/profile.h"

namespace pages {

// Supplies fixed lists of install paths and picks a program from such a list. The list builders
// only compose strings; FirstExistingProgram tests the entries in order with the check its caller
// passes in, so position in a list is preference. GradexProgramCandidate works from stored install
// folders instead and returns a path without testing that the program is there. An empty string
// means no candidate.
QStringList AutoCadViewerCandidates()
{
    return {
        QStringLiteral("C:\\Program Files\\Common Files\\Autodesk Shared\\AcShellEx\\AcLauncher.exe"),
        QStringLiteral("c:\\Program Files\\Autodesk\\AutoCAD 2018\\acad.exe"),
        QStringLiteral("c:\\Program Files\\Autodesk\\AutoCAD 2017\\acad.exe"),
    };
}

QStringList AutoCadScriptCandidates()
{
    QStringList candidates;
    // Newest year first: when both 2018 and 2015 pass the check, the 2018 path wins.
    for (const int year : {2019, 2018, 2017, 2016, 2015, 2014, 2013, 2012, 2011, 2010, 2009, 2007})
        candidates << QStringLiteral("c:\\Program Files\\Autodesk\\AutoCAD %1\\acad.exe").arg(year);
    candidates << QStringLiteral("c:\\Program Files (x86)\\Autodesk\\AutoCAD 2017\\acad.exe");
    return candidates;
}

QString FirstExistingProgram(const QStringList& candidates, const std::function<bool(const QString&)>& exists)
{
    for (const QString& candidate : candidates)
        if (exists(candidate))
            return candidate;
    return QString();
}

QString GradexProgramCandidate()
{
    const QString value = QStringLiteral("PrgrPath");
    QString folder = platform::lookupForeignValue(QStringLiteral("SOFTWARE\\Marquell\\Gradex 2019"), value)
                         .value_or(QString())
                         .trimmed();
    // A missing value and a blank one both end up empty, so either leads to the second key.
    if (folder.isEmpty())
        folder = platform::lookupForeignValue(QStringLiteral("SOFTWARE\\Marquell\\Gradex YR"), value)
                     .value_or(QString())
                     .trimmed();
    if (folder.isEmpty())
        return QString();
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return folder + QStringLiteral("zeze.exe");
}

}  // namespace pages
