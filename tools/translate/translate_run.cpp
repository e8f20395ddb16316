/*
 * Runs the request file through the service in two stages: all requests are translated in memory
 * first, and only then are the answers written, so a failed translation leaves no new answer
 * files.
 */
#include "translate_run.h"

#include <QFile>

#include "answer_files.h"
#include "http_service.h"
#include "request_file.h"

int RunTranslation(const QString& requestFile, const QString& answerPrefix, TranslationService& service,
                   QString* error)
{
    // Results of an earlier run with the same prefix go first, or an old list could pass for the
    // outcome of a run that fails.
    QFile::remove(answerPrefix + QStringLiteral("FileList.txt"));
    QFile::remove(answerPrefix + QStringLiteral("Error.txt"));
    const auto fail = [&](const QString& reason) {
        *error = reason;
        WriteErrorFile(answerPrefix, reason);
        return 1;
    };
    const std::optional<QList<TranslationRequest>> requests = ReadRequestFile(requestFile, error);
    if (!requests)
        return fail(*error);
    QList<QStringList> answers;
    for (const TranslationRequest& r : *requests) {
        ServiceAnswer a = service.translate(r);
        if (!a.error.isEmpty())
            return fail(a.error);
        answers << a.translations;
    }
    if (!WriteAnswerFiles(answerPrefix, answers, error))
        return fail(*error);
    return 0;
}
