#pragma once
// Qt's own texts in the interface language: the file dialogs ("Suchen in", "Dateiname") and the
// buttons of message boxes ("Ja", "Nein", "Abbrechen") speak German with the rest of the program.
#include <QLocale>
#include <QTranslator>

#include <memory>

// Loads Qt's catalogue for the language ("qt_de", which brings qtbase_de along) from Qt's
// translations folder and installs it on the application. Returns the installed translator
// (destroying it uninstalls it), or null when the catalogue is not installed.
std::unique_ptr<QTranslator> InstallQtTranslation(const QLocale& language);
