#pragma once
// Where the configuration pages look for the viewer and the script CAD programs. The fixed
// installation paths are data; the Gradex editor's folder comes from the profile store (the
// place of the other programs' registry values on this system). The searches only locate a
// program; nothing is started.
#include <QString>
#include <QStringList>

#include <functional>

namespace pages {

// "AutoCAD als Viewer benutzen": the launcher, then AutoCAD 2018 and 2017.
QStringList AutoCadViewerCandidates();
// Script CAD AutoCAD: 2019 down to 2009, then 2007 (no 2008), then the 32-bit 2017.
QStringList AutoCadScriptCandidates();
// The first candidate that exists, or an empty text.
QString FirstExistingProgram(const QStringList& candidates, const std::function<bool(const QString&)>& exists);
// The Gradex editor's program: "PrgrPath" of "SOFTWARE\Marquell\Gradex 2019" (else of
// "SOFTWARE\Marquell\Gradex YR"), trimmed, joined with "zeze.exe" by one separator; empty when
// neither value is set.
QString GradexProgramCandidate();

}  // namespace pages
