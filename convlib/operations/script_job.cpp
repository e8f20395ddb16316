/*
 * Turns the list of converted drawings into AutoCAD scripts and reports what could not be written.
 * ZelRunAcadScriptJob reads the list, then the option file, and only then calls the script
 * builder, whose switches the option file sets. The builder's result decides whether the job fails
 * and what the single message says.
 */
#include "operations/script_job.h"

#include "job/job.h"
#include "operations/acad_scripts.h"
#include "rules/conversion_filter.h"
#include "platform/textfile.h"

QStringList ReadConvertedDrawings(const QString& listPath)
{
    QStringList drawings;
    platform::TextFileReader reader;
    if (!reader.open(listPath, platform::TextEncoding::Utf16LE))
        return drawings;
    QString first, kind, version;
    while (reader.readLine(first)) {
        reader.readLine(kind);
        reader.readLine(version);
        drawings.append(first);
    }
    return drawings;
}

void ZelRunAcadScriptJob(ZelTheigaConversion& job)
{
    const QStringList drawings = ReadConvertedDrawings(job.m_strConvertedList);
    job.m_Filter.ReadOptionFile(job.m_strOptionFile);
    const AcadScriptResult result =
        job.m_AcadScripts.MakeAcadScripts(drawings, false, 2004, 2013, job.m_strOutputFolder, job.m_strWorkPath,
                                          job.m_strProgramPath, 10, job.m_bSilent);
    if (result.ok())
        return;
    // The CAD program would run scripts that are missing or miss drawings: the job fails.
    job.m_bFailed = true;
    QString text;
    if (!result.refused.isEmpty())
        text += job.FixedText(u"Diese Namen enthalten Anführungszeichen oder Zeilenumbrüche und können nicht "
                              u"in ein AutoCAD-Skript geschrieben werden:\n",
                              u"These names contain quotes or line breaks and cannot be written into an "
                              u"AutoCAD script:\n") +
                result.refused.join(u'\n');
    // The script list is reported as one more file beside the unwritten scripts, so this part
    // appears even when only the list failed.
    if (!result.unwritten.isEmpty() || !result.listWritten) {
        QStringList files = result.unwritten;
        if (!result.listWritten)
            files.append(QString::fromUtf16(kScriptListName));
        // Both kinds of failure can occur in one run; a blank line then separates them in the
        // message.
        if (!text.isEmpty())
            text += u"\n\n";
        text += job.FixedText(u"Diese Skriptdateien konnten nicht geschrieben werden:\n",
                              u"These script files could not be written:\n") +
                files.join(u'\n');
    }
    job.ShowJobMessage(text);
}
