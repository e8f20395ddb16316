// The entry point that reads drawing files: recognises DWG and DXF by content and hands the
// bytes to the format's reader (the DXF reader of the core, or kit/dwg).
#include <QFile>
#include <QFileInfo>

#include "dxfreader.h"
#include "kit/drawing_files.h"
#include "kit/dwg/read_database.h"

namespace kit {

namespace {
// mapped: the bytes are a read-only mapping of the file, whose pages can be given back as they
// are read (touched again, they are read from the file anew).
// The DWG reader's findings go to findings.
std::unique_ptr<Database> readBytes(const char* data, size_t size, const ReadOptions& options, bool mapped,
                                    QStringList& findings)
{
    if (startsLikeDwg(data, size)) {
        dwg::ReadReport report;
        auto db = dwg::readDatabase(QByteArray::fromRawData(data, qsizetype(size)), options, &report);
        findings.append(report.findings);
        return db;
    }
    return DxfReader::readDatabase(data, size, options, mapped);
}
}  // namespace

std::unique_ptr<Database> Database::readDrawing(const QString& path, const ReadOptions& options)
{
    QStringList findings;
    return kit::readDrawing(path, options, findings);
}

std::unique_ptr<Database> readDrawing(const QString& path, const ReadOptions& options, QStringList& findings)
{
    QFile f(path);
    if (!QFileInfo::exists(path))
        throw Error(ErrorCode::FileNotFound, path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(ErrorCode::CannotOpenFile, QStringLiteral("%1: %2").arg(path, f.errorString()));
    const qint64 size = f.size();
    if (size <= 0)
        throw Error(ErrorCode::UnsupportedFormat, QStringLiteral("%1 is empty").arg(path));
    if (uchar* mapped = f.map(0, size)) {
        try {
            auto db = readBytes(reinterpret_cast<const char*>(mapped), size_t(size), options, true, findings);
            f.unmap(mapped);
            DxfReader::setFilename(*db, QFileInfo(path).absoluteFilePath());
            return db;
        } catch (const Error& e) {
            f.unmap(mapped);
            throw Error(e.code(), QStringLiteral("%1: %2").arg(path, e.description().section(QStringLiteral(": "), 1)));
        }
    }
    const QByteArray data = f.readAll();
    if (data.size() != size)
        throw Error(ErrorCode::CannotOpenFile, QStringLiteral("%1: %2").arg(path, f.errorString()));
    try {
        auto db = readBytes(data.constData(), size_t(data.size()), options, false, findings);
        DxfReader::setFilename(*db, QFileInfo(path).absoluteFilePath());
        return db;
    } catch (const Error& e) {
        throw Error(e.code(), QStringLiteral("%1: %2").arg(path, e.description().section(QStringLiteral(": "), 1)));
    }
}

}  // namespace kit
