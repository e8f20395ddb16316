#include "atomic_save.h"

#include <QFile>
#include <QFileInfo>

#include "kit/error.h"

namespace kit::detail {

AtomicFileWriter::AtomicFileWriter(const QString& path) : m_path(path), m_file(path)
{
    if (QFileInfo(path).isDir())
        throw Error(ErrorCode::CannotWriteFile, QStringLiteral("%1: is a folder").arg(path));
    // A link at the target's name is replaced by the new file, never written through: the file
    // it points to may lie anywhere.
    if (QFileInfo(path).isSymLink() && !QFile::remove(path))
        throw Error(ErrorCode::CannotWriteFile, QStringLiteral("%1: the link at this name cannot be replaced").arg(path));
    // Never fall back to writing the target in place (that could leave half a file).
    m_file.setDirectWriteFallback(false);
    // The parts are large: they go to the file as they come, without another copy.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw Error(ErrorCode::CannotWriteFile, QStringLiteral("%1: %2").arg(path, m_file.errorString()));
}

void AtomicFileWriter::write(std::string_view bytes)
{
    // A write the system takes only in part (a disk filling up) is given the rest again: the
    // next write fails with the system's reason ("No space left on device").
    const char* data = bytes.data();
    qint64 left = qint64(bytes.size());
    while (left > 0) {
        const qint64 written = m_file.write(data, left);
        if (written <= 0) {
            const QString reason = m_file.errorString();
            m_file.cancelWriting();
            throw Error(ErrorCode::CannotWriteFile, QStringLiteral("%1: %2").arg(m_path, reason));
        }
        data += written;
        left -= written;
    }
}

void AtomicFileWriter::commit()
{
    if (!m_file.commit())
        throw Error(ErrorCode::CannotWriteFile, QStringLiteral("%1: %2").arg(m_path, m_file.errorString()));
}

void writeFileAtomically(const QString& path, std::string_view bytes)
{
    AtomicFileWriter file(path);
    file.write(bytes);
    file.commit();
}

}  // namespace kit::detail
