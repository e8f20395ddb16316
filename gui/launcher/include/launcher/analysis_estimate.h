#pragma once
// The estimated analysis times of the analysis dialogs, in minutes as text.
#include <QString>

namespace launcher {

// The size of the file in bytes, 0 when there is no such file.
qint64 DrawingSize(const QString& path);
// Minutes as the dialogs show them: the program's number text cut after `decimals` digits behind
// the point, with a "0" before a leading point.
QString MinutesText(float minutes, int decimals);
// One drawing: size / (speed * 60), or size / 5000000 when the speed is 0; three decimals.
QString SingleAnalysisEstimate(qint64 size, float bytesPerSecond);
// Two drawings: (size1 + size2) / 50000; two decimals.
QString ComparisonEstimate(qint64 size1, qint64 size2);

}  // namespace launcher
