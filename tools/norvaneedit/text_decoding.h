#pragma once
// The text of a file as the viewer shows it: a byte-order mark chooses UTF-16LE, UTF-16BE or
// UTF-8; without one, UTF-16LE when the bytes look like it (the zero high bytes of Latin text),
// UTF-8 when they are valid UTF-8, else the 8-bit code page Windows-1252. Line ends become "\n".
#include <QByteArray>
#include <QString>

QString DecodeTextFile(const QByteArray& bytes);
