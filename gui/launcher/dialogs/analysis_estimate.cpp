// The estimated analysis times of the analysis dialogs, in minutes as text.
#include "launcher/analysis_estimate.h"

#include <QFileInfo>

#include "helpers/gui_helpers.h"

namespace launcher {

// Estimates from file sizes how long an analysis will take and writes the minutes as text; a
// missing file counts as zero bytes.
qint64 DrawingSize(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() ? info.size() : 0;
}

QString MinutesText(float minutes, int decimals)
{
    QString text = CStringConverter().FloatToString(minutes);
    const qsizetype point = text.indexOf(u'.');
    // Cuts off further decimals without rounding: "1.99990000" with two decimals becomes "1.99".
    if (point >= 0)
        text.truncate(point + 1 + decimals);
    if (text.startsWith(u'.'))
        text.prepend(u'0');
    return text;
}

QString SingleAnalysisEstimate(qint64 size, float bytesPerSecond)
{
    const float bytes = float(size);
    // Without a measured speed 5,000,000 bytes count as one minute, so 10,000,000 bytes give
    // "2.000".
    const float minutes = bytesPerSecond != 0.0f ? bytes / (bytesPerSecond * 60.0f) : bytes / 5000000.0f;
    return MinutesText(minutes, 3);
}

QString ComparisonEstimate(qint64 size1, qint64 size2)
{
    return MinutesText(float(size1 + size2) / 50000.0f, 2);
}

}  // namespace launcher
