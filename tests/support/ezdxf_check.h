#pragma once
// Runs tests/tools/ezdxf_check.py (the outside DXF check) on files, several processes at once.
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace testenv {

struct EzdxfResult {
    int exitCode = -1;  // 0 clean, 1 audit errors, 2 unreadable, 3 ezdxf missing, -1 crashed
    QByteArray output;  // what the script printed (the JSON counts with counts = true)
};

// One result per file, in the order of files. ezdxf is run by /usr/bin/python3 (Debian's
// python3-ezdxf), whatever python3 comes first in PATH.
std::vector<EzdxfResult> runEzdxfCheck(const QStringList& files, bool counts = false);
// The same with the script's options ("--counts", "--entities", "--refs").
std::vector<EzdxfResult> runEzdxfCheck(const QStringList& files, const QStringList& options);

// The files ezdxf does not load cleanly, each with what the script printed.
QStringList ezdxfFailures(const QStringList& files);

// The files ezdxf does not load cleanly or whose entities name a layer, linetype, text style,
// dimension style or block that the file's tables do not hold, each with what the script
// printed.
QStringList ezdxfReferenceFailures(const QStringList& files);

// What ezdxf reads in a file, before its audit repairs anything: "entities" (every entity of
// every block, attributes as entities of their own, each with "type", "block", "attribs",
// "points", and "vertices" or "text" where the kind has them) and "tables" (the record names
// of LAYER, LTYPE, STYLE, DIMSTYLE and BLOCK_RECORD). Empty when ezdxf could not read the
// file; *error then holds what the script printed.
QJsonObject ezdxfEntities(const QString& file, QString* error = nullptr);

}  // namespace testenv
