// The wizard's two smaller starts: the AutoSketch command file "sketch.dat" and the outside
// converter dxf2dwg on the target folder.
#include "launcher/side_programs.h"

#include <QFileInfo>

#include "platform/messages.h"
#include "platform/process.h"
#include "platform/textfile.h"

namespace launcher {

namespace {

// The folder trimmed at its end, with one separator after it.
QString withSeparator(const QString& folder)
{
    QString f = folder;
    // Blanks go first because one after the slash would hide it from the test below: "C:/out/ "
    // becomes "C:/out/", not "C:/out/ /".
    while (!f.isEmpty() && f.back().isSpace())
        f.chop(1);
    if (!f.endsWith(u'/') && !f.endsWith(u'\\'))
        f += u'/';
    return f;
}

}  // namespace

bool WriteSketchScript(const SConversionSettings& s, const QStringList& chosen)
{
    // False means either that the switch is off or that the write failed; the caller can't tell
    // which from the result.
    if (!s.m_bTGK27_3)
        return false;
    const QString folder = withSeparator(s.m_strEBK22_D);
    QStringList lines;
    // Each drawing adds exactly 11 lines, so three drawings give 33. Keep the factor in step with
    // the block below.
    lines.reserve(chosen.size() * 11);
    // The commands replay one session per drawing, and their order matters: each file name and
    // dialog answer follows the command it belongs to. completeBaseName drops only the last
    // ending, so "a.b.dxf" is saved as "a.b.skd". Drawings with equal base names from different
    // folders get the same target name.
    for (const QString& drawing : chosen) {
        lines << QStringLiteral("NEWFILE") << QStringLiteral("SET AVIEWMODE 1") << QStringLiteral("READDXF")
              << QStringLiteral("SET DXFFILENAME ") + drawing << QStringLiteral("DialogBoxReturn 1")
              << QStringLiteral("DialogBoxReturn 1") << QStringLiteral("ZOOMFULL") << QStringLiteral("SAVEFILE")
              << QStringLiteral("SET DRAWINGFILENAME ") + folder + QFileInfo(drawing).completeBaseName() + QStringLiteral(".skd")
              << QStringLiteral("DialogBoxReturn 1") << QStringLiteral("DialogBoxReturn 1");
    }
    return platform::writeTextLines(folder + QStringLiteral("sketch.dat"), lines);
}

// True says only that the converter was started; its conversion result is not looked at here.
bool StartDxf2Dwg(const QString& programFolder, const QString& targetFolder)
{
    const QString program = withSeparator(programFolder) + QStringLiteral("dxf2dwg");
    QString target = targetFolder.trimmed();
    // A blank target falls back to the "$-Output" folder inside the program folder.
    if (target.isEmpty())
        target = withSeparator(programFolder) + QStringLiteral("$-Output");
    if (!QFileInfo(program).isExecutable()) {
        platform::showMessage(QString::fromUtf8("Der Konverter \"%1\" ist nicht installiert.").arg(program), QString(),
                              platform::MessageIcon::Error);
        return false;
    }
    // An argument list: the target needs no quotes, whatever characters it holds.
    const platform::StartResult r = platform::startProgram(program, {QStringLiteral("-d"), target, QStringLiteral("-t"), QStringLiteral("1")});
    if (!r.ok()) {
        platform::showMessage(QString::fromUtf8("Der Konverter \"%1\" konnte nicht gestartet werden: %2").arg(program, r.error),
                              QString(), platform::MessageIcon::Error);
        return false;
    }
    return true;
}

}  // namespace launcher
