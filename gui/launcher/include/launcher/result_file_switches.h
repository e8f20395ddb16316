#pragma once
// The command-line flags D and R after a document conversion: D deletes the inputs, R keeps a
// copy of each input under its name with the last character replaced by "_" and deletes the
// input. Both act only on inputs whose conversion succeeded, and R never overwrites a file.
#include <QString>
#include <QStringList>

#include <vector>

namespace launcher {

// The name R keeps a copy under: the last character replaced by "_" ("a.dwg" -> "a.dw_").
QString ResultFileCopyName(const QString& input);

struct ResultFileOutcome {
    QStringList deleted;
    QStringList kept;  // inputs left in place (failed conversion, or R found its copy name taken)
};

// inputs: the final inputs of the last pass; converted: one flag per input. Nothing happens
// unless flagD or flagR is set; with both, D holds.
ResultFileOutcome ApplyResultFileSwitches(const QStringList& inputs, const std::vector<bool>& converted,
                                          bool flagD, bool flagR);

}  // namespace launcher
