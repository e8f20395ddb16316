/*
 * Turns the translated texts into the numbered answer files and their list, or records why a run
 * failed. Each value passes through JsonString, which keeps it on one line, and the list is
 * written only after the answer files it names. A list written by a call therefore stands for a
 * full set of answers.
 */
#include "answer_files.h"

#include <QFile>

#include "platform/textfile.h"

QString JsonString(const QString& value)
{
    QString out = QStringLiteral("\"");
    // Works on UTF-16 units, so characters beyond ASCII pass through unescaped, surrogate pairs
    // included.
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
            else
                out += c;
        }
    }
    return out + u'"';
}

// Numbers count from 1 in the order of answers: with prefix "out" and two entries, "out1.txt" and
// "out2.txt" come before "outFileList.txt". A failure part way leaves the earlier files in place
// without writing a list.
bool WriteAnswerFiles(const QString& prefix, const QList<QStringList>& answers, QString* error)
{
    QStringList files;
    for (qsizetype i = 0; i < answers.size(); ++i) {
        const QString path = prefix + QString::number(i + 1) + QStringLiteral(".txt");
        QStringList lines;
        for (const QString& value : answers[i])
            lines << QStringLiteral("\"translatedText\": ") + JsonString(value);
        if (!platform::writeTextLines(path, lines, platform::TextWriteMode::Utf16LE, true)) {
            *error = QStringLiteral("The answer file %1 cannot be written.").arg(path);
            return false;
        }
        files << path;
    }
    const QString list = prefix + QStringLiteral("FileList.txt");
    if (!platform::writeTextLines(list, files, platform::TextWriteMode::Utf16LE, true)) {
        *error = QStringLiteral("The answer list %1 cannot be written.").arg(list);
        return false;
    }
    return true;
}

void WriteErrorFile(const QString& prefix, const QString& reason)
{
    platform::writeTextLines(prefix + QStringLiteral("Error.txt"), {reason}, platform::TextWriteMode::Utf16LE, true);
}
