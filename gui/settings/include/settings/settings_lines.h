#pragma once
// A settings file read into memory line by line, and a cursor that reads it the way the
// settings readers walk a file (ReadLine, back to the top).
#include <QString>
#include <QStringList>

namespace settings {

// Reads the whole file (byte-order-mark detection; without a mark UTF-16LE, or 8-bit text when
// the second byte is not zero; CR LF or LF); lines longer than kMaxLineLength characters are
// cut. False when the file cannot be opened.
bool LoadSettingsLines(const QString& path, QStringList& lines);

class LineCursor {
public:
    explicit LineCursor(const QStringList& lines, int position = 0)
        : lines_(&lines), position_(position) {}
    // The next line, false (and an empty line) at the end of the file.
    bool ReadLine(QString& line)
    {
        if (position_ >= lines_->size()) {
            line.clear();
            return false;
        }
        line = lines_->at(position_++);
        return true;
    }
    void Rewind(int position = 0) { position_ = position; }
    int position() const { return position_; }

private:
    const QStringList* lines_;
    int position_;
};

}  // namespace settings
