// The message service of a batch run: every message goes to standard error and is answered with the
// box's default answer, so nothing waits for a person.
#include "app/stderr_messages.h"

#include <cstdio>

platform::MessageAnswer StderrMessageService::show(const platform::Message& message)
{
    QString text = message.text;
    text.replace(u'\n', u' ');
    std::fprintf(stderr, "Norvane: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    return platform::defaultAnswer(message.buttons);
}
