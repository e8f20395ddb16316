/*
 * Carries text between a caller's raw strings and QString. The copies out cut text that does not
 * fit, end it with a null and return the units written without that null.
 */
#include "exports/caller_texts.h"

#include <QByteArray>

#include <cstring>

QString TextFromAnsi(const char* text)
{
    // The bytes are read as UTF-8, and null gives an empty text.
    return text ? QString::fromUtf8(text) : QString();
}

QString TextFromUnicode(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

std::size_t CopyToCallerBuffer(const QString& text, char* buffer, std::size_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    const QByteArray utf8 = text.toUtf8();
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(utf8.size()), capacity - 1);
    // Back off to the start of a character: continuation bytes are 10xxxxxx.
    if (n < static_cast<std::size_t>(utf8.size())) {
        // "aé" is 61 C3 A9; with capacity 3, n starts at 2, meets A9, drops to 1 and "a" is
        // written.
        while (n > 0 && (static_cast<unsigned char>(utf8[static_cast<qsizetype>(n)]) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(buffer, utf8.constData(), n);
    buffer[n] = '\0';
    return n;
}

std::size_t CopyToCallerBuffer(const QString& text, char16_t* buffer, std::size_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    // Capacity counts char16_t units, not bytes, including the closing null.
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(text.size()), capacity - 1);
    // Never leave the first half of a surrogate pair alone at the end.
    if (n > 0 && n < static_cast<std::size_t>(text.size()) &&
        text.at(static_cast<qsizetype>(n - 1)).isHighSurrogate())
        --n;
    std::memcpy(buffer, text.utf16(), n * sizeof(char16_t));
    buffer[n] = u'\0';
    return n;
}
