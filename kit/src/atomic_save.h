#pragma once
// Writing a file so that readers never see half of it: the bytes go to a temporary file in the
// target's folder, which is renamed over the target only when everything was written.
#include <QSaveFile>
#include <QString>
#include <string_view>

namespace kit::detail {

// A file written in parts and put in place by commit; destroyed without a commit, it leaves the
// target as it was and no temporary file behind. A symbolic link at the target's name is
// replaced by the file (the file it points to is never written). Every failure throws Error(CannotWriteFile)
// with the path and the system's reason.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString& path);
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    void write(std::string_view bytes);
    void commit();

private:
    QString m_path;
    QSaveFile m_file;
};

// Throws Error(CannotWriteFile) with the path and the system's reason; the old target is then
// untouched and no temporary file is left behind.
void writeFileAtomically(const QString& path, std::string_view bytes);

}  // namespace kit::detail
