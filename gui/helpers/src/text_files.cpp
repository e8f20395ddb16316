// The GUI program's UTF-16 text files: creating one for writing, writing 8-bit texts into it, and
// reading one line by line.
#include "helpers/text_files.h"

std::unique_ptr<platform::TextFileWriter> CreateUnicodeTextFile(const QString& path)
{
    auto file = std::make_unique<platform::TextFileWriter>();
    if (!file->open(path, platform::TextWriteMode::Utf16LE))
        return nullptr;
    return file;
}

int WriteNarrowText(const char* text, platform::TextFileWriter& file)
{
    const QString wide = QString::fromLocal8Bit(text);
    return file.write(wide) ? int(wide.size()) : -1;
}

void CUnicodeLineReader::Open(const QString& path)
{
    file_ = std::make_unique<platform::TextFileReader>();
    m_iOpen = file_->open(path, platform::TextEncoding::Utf16LE) ? 1 : 0;
    if (!m_iOpen)
        file_.reset();
    m_iLength = 0;
}

void CUnicodeLineReader::Close()
{
    file_.reset();
    m_iOpen = 0;
}

bool CUnicodeLineReader::ReadLine(QString& line)
{
    line.clear();
    m_iLength = 0;
    if (!file_ || !file_->readLine(line)) {
        line.clear();
        return false;
    }
    m_iLength = int(line.size());
    return true;
}
