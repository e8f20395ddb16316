#pragma once
// The GUI program's option file as the library reads it: a header line, then lines of keys and
// values. A key is found at the first line after the header that equals it (value lines are
// compared too, as the file is read line by line); its value is the line after it.
#include <QHash>
#include <QString>
#include <QStringList>

class GuiOptionLookup {
public:
    // Reads the file (UTF-16 text; a file without byte-order mark is read as UTF-16LE). False
    // when it cannot be opened; then every lookup finds nothing.
    bool open(const QString& path);
    // The same on lines already read (the first one is the header).
    void setLines(QStringList lines);

    // True when the key is found and the line after it is exactly "1".
    bool IsOptionSet(const QString& key) const;
    // True when the key is found with a value line after it.
    bool HasOption(const QString& key) const;
    // The line after the key; an empty text when the key or its value line is missing.
    QString GetOptionValue(const QString& key) const;
    // True when a line after the header equals the key (with or without a value line).
    bool HasKey(const QString& key) const { return m_first.contains(key); }
    // The lines read, the header first.
    const QStringList& lines() const { return m_lines; }

private:
    QStringList m_lines;
    QHash<QString, qsizetype> m_first;  // line text -> index of its first line after the header
};

// The leading number of an option value in the C locale (atof/atoi semantics): 0 when there is
// none.
double OptionValueToDouble(const QString& text);
int OptionValueToInt(const QString& text);
