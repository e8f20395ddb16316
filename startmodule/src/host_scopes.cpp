#include "host_scopes.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdio>

namespace relay {

namespace {

constexpr char kMessageServiceVariable[] = "NORVANE_MESSAGE_SERVICE";

QtMessageHandler& previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

void filterOffscreenWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.contains(u"propagateSizeHints"))
        return;
    if (previousHandler()) {
        previousHandler()(type, context, message);
    } else {
        const QByteArray text = qFormatLogMessage(type, context, message).toLocal8Bit();
        std::fprintf(stderr, "%s\n", text.constData());
    }
}

}  // namespace

ApplicationScope::ApplicationScope()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    m_app = std::make_unique<QApplication>(m_argc, m_argv);
}

ApplicationScope::~ApplicationScope() = default;

BatchMessagesScope::BatchMessagesScope(bool batch)
    : m_set(batch && qEnvironmentVariableIsEmpty(kMessageServiceVariable))
{
    if (m_set)
        qputenv(kMessageServiceVariable, "stderr");
}

BatchMessagesScope::~BatchMessagesScope()
{
    if (m_set)
        qunsetenv(kMessageServiceVariable);
}

bool headless()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    const QString platform = QGuiApplication::platformName();
    return platform == u"offscreen" || platform == u"minimal";
}

OffscreenWarningFilter::OffscreenWarningFilter(bool active) : m_active(active)
{
    if (active)
        previousHandler() = qInstallMessageHandler(&filterOffscreenWarning);
}

OffscreenWarningFilter::~OffscreenWarningFilter()
{
    if (m_active)
        qInstallMessageHandler(previousHandler());
}

}  // namespace relay
