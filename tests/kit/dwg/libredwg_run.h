#pragma once
// LibreDWG as the outside reader of the DWG files the writing tests make: the npm build
// (@mlightcad/libredwg-web, run with node) and LibreDWG's own programs (dwgread, dwg2dxf).
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <cstddef>
#include <functional>

namespace libredwg {

// Reads each file with LibreDWG, a few node processes at a time. Each file must be read with no
// critical error; `check` then gets its index in `paths` and LibreDWG's model-space entity
// counts by its own kind names (under a trace naming the file).
void readEach(const QStringList& paths, const std::function<void(std::size_t, const QJsonObject&)>& check);

// The folder of LibreDWG's own programs beside the test drawings (../shared/tools/libredwg/bin).
QString nativeBinDir(const QString& drawingsDir);

// Reads each file with LibreDWG's own programs (tests/tools/libredwg_native_check.py), a few at a
// time: one result per file, in order, each as the script prints it ("errors", "first_errors",
// "entities" by space and kind, "dxf_error"); with errorsOnly without "entities".
QList<QJsonObject> readNative(const QString& binDir, const QStringList& paths, bool errorsOnly = false);

}  // namespace libredwg
