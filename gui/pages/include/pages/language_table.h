#pragma once
// The language table of the translation settings: the English name of each language and its
// code at the translation service, in the order the two language lists show them. English and
// German stand twice: at the top and again in their alphabetical place.
#include <QString>
#include <QList>

namespace pages {

// A row of the table (only the first of the original's hundred name slots was ever used).
struct LANGTRAN {
    QString name;   // English name of the language
    QString code;   // the service's code ("de", "zh-CN", "iw")
    int index = 0;  // row index
};

// The 54 rows, index 0..53.
QList<LANGTRAN> BuildLanguageTable();

// The code of the first row named name (case counts), or fallback when no row has the name.
QString LanguageCodeForName(const QList<LANGTRAN>& table, const QString& name, const QString& fallback);
// The index of the first row whose code equals code (case counts), or -1.
int FirstRowWithCode(const QList<LANGTRAN>& table, const QString& code);

}  // namespace pages
