#pragma once
// One run of the translation program: every request of the request file sent to the service,
// then the answer files and their list written; any failure writes the error file and no list.
#include <QString>

class TranslationService;

// 0 after the answers were written; 1 after a failure (its reason in error and the error file).
int RunTranslation(const QString& requestFile, const QString& answerPrefix, TranslationService& service,
                   QString* error);
