// The starts of the CAD program for the scripts a conversion pass left (one start per line of the
// script list "morvexrv-scr.txt" in the temp folder), on the wizard road and on the document road.
#include "launcher/script_runs.h"

#include "platform/messages.h"
#include "platform/process.h"
#include "platform/textfile.h"

namespace launcher {

namespace {

// Starts the configured CAD program once for each script named in a list file and returns how many
// starts succeeded. The reasons not to start are tested before the list is read; some return 0
// silently, others after a message. The scripts then run through one loop in list order, and the
// first failed start ends it. The path test here decides, on the wizard road, whether a script is
// rewritten before its start.
bool isAutoCad(const QString& program)
{
    // "C:/acad.exe" has 11 characters and passes; a bare "acad.exe" has 8 and counts as another
    // program.
    return program.size() > 10 && program.right(8).toLower() == u"acad.exe";
}

}  // namespace

int RunScriptsInCad(const SConversionSettings& s, const settings::ProgramOptions& o, ScriptRoad road,
                    const QString& tempFolder)
{
    const QString& program = s.m_strEBK27_1;
    const bool wizard = road == ScriptRoad::Wizard;
    if (program.isEmpty() || o.m_b2008_ACADSTARTACTIVE || (wizard && (s.m_nRDK27 < 1 || s.m_nRDK27 > 5)))
        return 0;
    const QString list = tempFolder + (tempFolder.endsWith(u'/') || tempFolder.endsWith(u'\\') ? QString() : QStringLiteral("/")) +
                         QStringLiteral("morvexrv-scr.txt");
    if (!wizard) {
        if (s.m_nRDK27 == 4) {
            platform::showMessage(QString::fromUtf8("Automatisches Programmstart bei LT 2.0 ist nicht möglich!"), QString(),
                                  platform::MessageIcon::Error);
            return 0;
        }
        if (s.m_nRDK27 == 0)
            return 0;
    }
    if (s.m_bTGK57_6 || o.m_bRV_SECURE_XY) {
        platform::showMessage(wizard ? QString::fromUtf8("Bei Zerlegung einer Zeichnung in Layouts wird der automatische "
                                                         "AutoCAD-Start nicht durchgeführt!")
                                     : QString::fromUtf8("Bei Zerlegung einer Zeichnung in Layouts wird der Viewer nicht "
                                                         "automatisch gestartet!"),
                              QString(), platform::MessageIcon::Information);
        return 0;
    }
    bool ok = false;
    const QStringList scripts = platform::readTextLines(list, &ok);
    // Only the document road with a selection count other than one passes 0 to the start;
    // otherwise it passes -1.
    const bool wait = !wizard && s.m_arrLBK22_SSELECT.size() != 1;
    int started = 0;
    for (const QString& script : scripts) {
        // Other CAD programs read their scripts as 8-bit text.
        if (wizard && !isAutoCad(program)) {
            // The script is replaced in place under the same path, so this must come before the
            // start that hands the path over.
            const QStringList lines = platform::readTextLines(script);
            platform::writeTextLines(script, lines, platform::TextWriteMode::Windows1252);
        }
        const platform::StartResult r = platform::startProgram(program, {QStringLiteral("/b"), script}, wait ? 0 : -1);
        // Starts made before the failure still count: if the second of three scripts fails, the
        // result is 1.
        if (!r.ok()) {
            platform::showMessage(QString::fromUtf8("Das CAD-Programm \"%1\" konnte nicht gestartet werden: %2")
                                      .arg(program, r.error),
                                  QString(), platform::MessageIcon::Error);
            break;
        }
        ++started;
    }
    return started;
}

}  // namespace launcher
