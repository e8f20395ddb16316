#pragma once
// The answers for the translation step: one UTF-16LE file per request line, "<prefix><n>.txt",
// holding a line '"translatedText": "<value>"' per text (the value as a JSON string), and the
// list of those files, "<prefix>FileList.txt", one path a line. A run that fails writes
// "<prefix>Error.txt" with its reason instead of the list.
#include <QList>
#include <QString>
#include <QStringList>

// Writes the answer files and then their list; false when a file cannot be written.
bool WriteAnswerFiles(const QString& prefix, const QList<QStringList>& answers, QString* error);

// Writes the reason of a failed run.
void WriteErrorFile(const QString& prefix, const QString& reason);

// The value as a JSON string with its quotes.
QString JsonString(const QString& value);
