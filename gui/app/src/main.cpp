// The GUI program Norvane: start-up, the message loop, and the exit code of a batch run.
#include <QApplication>

#include "app/app.h"
#include "app/batch_message_filter.h"
#include "platform/messages.h"
#include "helpers/startup_values.h"

int main(int argc, char** argv)
{
    // Qt warns from the application object on; whether its warnings belong on standard error is
    // known once the command line is read (a batch run keeps them out).
    batchmessages::Install();
    QApplication application(argc, argv);
    platform::installMessageService(std::make_shared<platform::QtMessageService>());
    int code = 0;
    {
        CMavrin01App app;
        QStringList arguments = QCoreApplication::arguments();
        arguments.removeFirst();
        if (!app.InitInstance(arguments))
            return app.batchFinished() ? app.batchExitCode() : 1;
        code = application.exec();
        if (startupValues().batch)
            code = app.batchExitCode();
    }
    return code;
}
