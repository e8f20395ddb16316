#pragma once
// Texts across the library's C boundary. The ANSI forms of the exported functions take UTF-8,
// the Unicode forms UTF-16; a null pointer is an empty text. Texts handed back are cut to the
// caller's buffer (never in the middle of a character) and always terminated.
#include <QString>

#include <cstddef>

QString TextFromAnsi(const char* text);
QString TextFromUnicode(const char16_t* text);

// Copies the text into buffer of capacity units, the terminator included. Returns the number of
// units written before the terminator; nothing is written when buffer is null or capacity is 0.
std::size_t CopyToCallerBuffer(const QString& text, char* buffer, std::size_t capacity);
std::size_t CopyToCallerBuffer(const QString& text, char16_t* buffer, std::size_t capacity);
