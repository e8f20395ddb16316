// NorvaneEdit FILE: shows a protocol or report file read-only.
#include <QApplication>

#include "norvane_edit_window.h"
#include "platform/messages.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("NorvaneEdit"));

    QStringList arguments = QApplication::arguments().mid(1);
    // Callers of the old form put a single blank before the file.
    arguments.removeAll(QStringLiteral(" "));
    if (arguments.isEmpty()) {
        platform::showMessage(QStringLiteral("Aufruf: NorvaneEdit DATEI"), QStringLiteral("NorvaneEdit"),
                              platform::MessageIcon::Information);
        return 2;
    }
    NorvaneEditWindow window;
    QString error;
    if (!window.openFile(arguments.first(), &error)) {
        platform::showMessage(error, QStringLiteral("NorvaneEdit"), platform::MessageIcon::Warning);
        return 1;
    }
    window.show();
    return app.exec();
}
