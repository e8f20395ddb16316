// ZelTranslateAPI REQUEST-FILE ANSWER-PREFIX: translates the requests of the request file through
// the configured translation service and writes the answer files and their list (see
// translate_run.h). Exit code 0 on success, 1 when the translation failed, 2 on a wrong call.
#include <QCoreApplication>

#include <cstdio>

#include "http_service.h"
#include "service_settings.h"
#include "translate_run.h"
#include "answer_files.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: ZelTranslateAPI REQUEST-FILE ANSWER-PREFIX\n");
        return 2;
    }
    const QString requestFile = args[1];
    const QString answerPrefix = args[2];
    QString error;
    const std::optional<ServiceSettings> settings = ReadServiceSettings(&error);
    if (!settings) {
        WriteErrorFile(answerPrefix, error);
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    HttpTranslationService service(settings->address, settings->key, settings->timeoutMs);
    const int result = RunTranslation(requestFile, answerPrefix, service, &error);
    if (result != 0)
        std::fprintf(stderr, "%s\n", qPrintable(error));
    return result;
}
