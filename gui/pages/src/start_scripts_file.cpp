// analyserv.cfg: the AutoCAD start script and the new-drawing script of the configuration sheet,
// kept in the GUI program's temp folder.
#include "pages/start_scripts_file.h"

#include <QFile>

#include "platform/paths.h"
#include "settings/settings_globals.h"

namespace pages {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The lines of the file's text: each ended by LF or CR LF; text after the last LF is a last line.
QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        const bool last = end < 0;
        if (last)
            end = text.size();
        qsizetype lineEnd = end;
        if (!last && lineEnd > start && text.at(lineEnd - 1) == u'\r')
            --lineEnd;
        lines.append(text.mid(start, lineEnd - start));
        start = end + 1;
    }
    return lines;
}

// One block from the lines at *next: up to the end line (consumed) or the end of the lines.
QString ReadBlock(const QStringList& lines, qsizetype& next)
{
    QStringList block;
    const QString endLine = QString::fromUtf16(kEditBlockEndLine);
    while (next < lines.size()) {
        const QString& line = lines.at(next++);
        if (line == endLine)
            break;
        block.append(line);
    }
    return block.join(kCrLf);
}

QByteArray Utf16Le(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

}  // namespace

QString StartScriptsFilePath()
{
    const QString folder = g_strTempFolder.isEmpty() ? settings::GetTempFolder() : g_strTempFolder;
    return platform::joinPath(folder, QString::fromUtf16(kStartScriptsFileName));
}

StartScripts ReadStartScripts(const QString& path)
{
    StartScripts scripts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return scripts;
    const QByteArray bytes = file.readAll();
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(quint8(bytes[2 * i]) | (quint8(bytes[2 * i + 1]) << 8)));
    const QStringList lines = SplitLines(text);
    qsizetype next = 0;
    scripts.startScript = ReadBlock(lines, next);
    scripts.newDrawingScript = ReadBlock(lines, next);
    return scripts;
}

bool WriteStartScripts(const QString& path, const StartScripts& scripts)
{
    if (!platform::createOwnerOnlyFile(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QString endLine = QString::fromUtf16(kEditBlockEndLine);
    const QString text = scripts.startScript + kCrLf + endLine + kCrLf + scripts.newDrawingScript + kCrLf
                         + endLine + kCrLf;
    const QByteArray bytes = Utf16Le(text);
    return file.write(bytes) == bytes.size() && file.flush();
}

QString FieldTextFromScript(const QString& script)
{
    return QString(script).replace(kCrLf, QStringLiteral("\n"));
}

QString ScriptFromFieldText(const QString& fieldText)
{
    QString text = fieldText;
    text.replace(kCrLf, QStringLiteral("\n"));
    return text.replace(u'\n', kCrLf);
}

}  // namespace pages
