#pragma once
// Reads a DWG drawing (R1.4 to R12, R13 to R2018) into the kit's drawing database: the same database the DXF
// of the same drawing gives.
#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <memory>

#include "kit/database.h"

namespace kit::dwg {

// What a read met beside the drawing itself.
struct ReadReport {
    QStringList findings;          // checksum mismatches, damage tolerated, objects kept raw
    qsizetype objects = 0;         // entities and objects translated
    qsizetype opaque = 0;          // kept as their class with their raw data
    qsizetype failed = 0;          // did not decode (kept raw, with a finding)
    QHash<QString, int> opaqueByKind;
    QHash<QString, int> leftoverByKind;  // decoded, but their data held bits left unread
};

// Throws kit::Error for damaged, truncated or unsupported files. Each finding also becomes a line
// of the audit report of options.services, when there are services.
std::unique_ptr<kit::Database> readDatabase(const QByteArray& bytes, const kit::ReadOptions& options = {},
                                            ReadReport* report = nullptr);

}  // namespace kit::dwg
