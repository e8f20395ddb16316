#include "converted_list.h"

#include "platform/textfile.h"

#include <QFile>

namespace relay {

void ConvertedList::clear()
{
    QFile::remove(m_path);
    m_offset = 0;
    m_partial.clear();
    m_lineInGroup = 0;
}

QStringList ConvertedList::takeNewPaths()
{
    QStringList paths;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return paths;
    if (file.size() < m_offset) {  // rewritten shorter: read it anew
        m_offset = 0;
        m_partial.clear();
        m_lineInGroup = 0;
    }
    if (!file.seek(m_offset))
        return paths;
    QByteArray bytes = file.readAll();
    bytes.chop(bytes.size() % 2);  // a half character waits for the next look
    m_offset += bytes.size();
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                      bytes.size() / 2);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    m_partial += text;
    qsizetype start = 0;
    for (qsizetype end; (end = m_partial.indexOf(u'\n', start)) >= 0; start = end + 1) {
        QStringView line = QStringView(m_partial).mid(start, end - start);
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (m_lineInGroup == 0)
            paths.append(line.toString());
        m_lineInGroup = (m_lineInGroup + 1) % 3;
    }
    m_partial.remove(0, start);
    return paths;
}

bool ConvertedList::replacePaths(const QHash<QString, QString>& renamed)
{
    if (renamed.isEmpty())
        return true;
    bool ok = false;
    QStringList lines = platform::readTextLines(m_path, &ok);
    if (!ok)
        return false;
    for (qsizetype i = 0; i < lines.size(); i += 3) {
        const auto it = renamed.constFind(lines[i]);
        if (it != renamed.cend())
            lines[i] = *it;
    }
    if (!platform::writeTextLines(m_path, lines, platform::TextWriteMode::Utf16LE, true))
        return false;
    m_offset = QFile(m_path).size();
    m_partial.clear();
    m_lineInGroup = 0;
    return true;
}

}  // namespace relay
