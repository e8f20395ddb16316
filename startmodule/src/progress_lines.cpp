#include "progress_lines.h"

#include <cstdio>

namespace relay {

void ProgressLines::converted(const QString& input, const QString& output, const QString& note) const
{
    if (note.isEmpty())
        line(QStringLiteral("converted %1 -> %2").arg(input, output));
    else
        line(QStringLiteral("converted %1 -> %2 (%3)").arg(input, output, note));
}

void ProgressLines::analysed(const QString& input) const
{
    line(QStringLiteral("analysed %1").arg(input));
}

void ProgressLines::failed(const QString& input, const QString& reason) const
{
    line(QStringLiteral("FAILED %1: %2").arg(input, reason));
}

void ProgressLines::line(const QString& text) const
{
    if (!m_enabled)
        return;
    const QByteArray bytes = text.toLocal8Bit();
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}

}  // namespace relay
