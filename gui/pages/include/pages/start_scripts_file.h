#pragma once
// analyserv.cfg: the AutoCAD start script and the new-drawing script of the configuration sheet,
// kept in the GUI program's temp folder. UTF-16LE without a byte-order mark and without a
// terminating zero: each script is its text (lines separated by CR LF), CR LF, the end line and
// CR LF. Nothing else in the system reads or writes the file.
#include <QString>

namespace pages {

inline constexpr char16_t kStartScriptsFileName[] = u"analyserv.cfg";
inline constexpr char16_t kEditBlockEndLine[] = u"------------ END OF EDIT DATA ------------";

struct StartScripts {
    QString startScript;        // lines separated by CR LF
    QString newDrawingScript;   // lines separated by CR LF
    bool operator==(const StartScripts&) const = default;
};

// The GUI program's temp folder (the configured one, else the user's temp folder) joined with
// analyserv.cfg.
QString StartScriptsFilePath();

// Reads both scripts. A block ends at a line equal to the end line or at the end of the file;
// lines end at LF or CR LF and are joined with CR LF. A missing or unreadable file gives two
// empty texts.
StartScripts ReadStartScripts(const QString& path);

// Creates or truncates the file (owner-only) and writes both blocks. False when it cannot be
// written; callers report nothing.
bool WriteStartScripts(const QString& path, const StartScripts& scripts);

// The multi-line fields hold "\n"; the file and the members hold CR LF.
QString FieldTextFromScript(const QString& script);
QString ScriptFromFieldText(const QString& fieldText);

}  // namespace pages
