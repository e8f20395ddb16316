#pragma once
// The GUI program's UTF-16 text files: creating one for writing, writing 8-bit texts into it, and
// reading one line by line.
#include <QString>

#include <memory>

#include "platform/textfile.h"

// Creates (truncates) a UTF-16LE file with a byte-order mark whose "\n" become CR LF; null when
// the file cannot be created.
std::unique_ptr<platform::TextFileWriter> CreateUnicodeTextFile(const QString& path);
// Writes an 8-bit text (option keys, fixed values, "\n") without adding a line end; negative on
// failure.
int WriteNarrowText(const char* text, platform::TextFileWriter& file);

// Reads a text file line by line in the Unicode text mode (the encoding follows the byte-order
// mark; a file without one is UTF-16LE).
class CUnicodeLineReader {
public:
    void Open(const QString& path);
    void Close();
    // The next line without its line end; false at the end of the file (the line is then empty).
    bool ReadLine(QString& line);

    int m_iOpen = 0;    // 1 while a file is open
    int m_iLength = 0;  // characters of the last line read

private:
    std::unique_ptr<platform::TextFileReader> file_;
};
