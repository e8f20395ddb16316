// The command-line flags D and R after a document conversion: D deletes the inputs, R keeps a copy
// of each input under its name with the last character replaced by "_" and deletes the input.
#include "launcher/result_file_switches.h"

#include <QFile>
#include <QFileInfo>

namespace launcher {

QString ResultFileCopyName(const QString& input)
{
    if (input.isEmpty())
        return input;
    return input.left(input.size() - 1) + u'_';
}

ResultFileOutcome ApplyResultFileSwitches(const QStringList& inputs, const std::vector<bool>& converted,
                                          bool flagD, bool flagR)
{
    ResultFileOutcome outcome;
    if (!flagD && !flagR)
        return outcome;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        const QString& input = inputs[i];
        // An input whose conversion did not succeed is the only copy of that drawing.
        const bool ok = size_t(i) < converted.size() && converted[size_t(i)];
        if (!ok || !QFileInfo(input).isFile()) {
            outcome.kept.append(input);
            continue;
        }
        if (!flagD) {
            const QString copy = ResultFileCopyName(input);
            // QFile::copy never replaces an existing file.
            if (QFileInfo::exists(copy) || !QFile::copy(input, copy)) {
                outcome.kept.append(input);
                continue;
            }
        }
        if (QFile::remove(input))
            outcome.deleted.append(input);
        else
            outcome.kept.append(input);
    }
    return outcome;
}

}  // namespace launcher
