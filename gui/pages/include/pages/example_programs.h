#pragma once
// The example programs behind the pages' "&Beispiel" buttons: "zel_<page>b.exe" for the example
// kind 1 ("Bauwesen, Anlagenbau"), "zel_<page>m.exe" for kind 2 ("Maschinenbau"), in the
// program folder. Page 41 runs 41 and then 42, page 44 runs 44 and then 45.
#include <QString>
#include <QStringList>

namespace pages {

// The programs one press starts, in order; empty for any other kind. programFolder is trimmed
// of blanks and gets a separator when it has none at its end.
QStringList ExampleProgramPaths(const QString& programFolder, int page, quint8 kind);

// Starts each program with the single argument " " and waits until it ends (the page is
// blocked meanwhile). Its exit code is not used; a program that cannot start is passed over
// without a message.
void RunExamplePrograms(const QStringList& programs);

}  // namespace pages
