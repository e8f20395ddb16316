// The exported functions of the start module.
#include "startmodule/start_module.h"

#include "conversion_library.h"
#include "relay_run.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The outcomes of the last call, for ZelDwgRelayLastOutcomes.
std::vector<unsigned char>& lastOutcomes()
{
    static std::vector<unsigned char> outcomes;
    return outcomes;
}

// A caller's wide buffer: read up to its terminator, at most its 1024 characters.
QString textOfBuffer(const char16_t* buffer)
{
    if (!buffer)
        return QString();
    constexpr int kBufferSize = 1024;
    int length = 0;
    while (length < kBufferSize && buffer[length] != u'\0')
        ++length;
    return QString::fromUtf16(buffer, length);
}

// The library's job window needs a widget application: one is created for the call when the
// host has none, on the offscreen platform when no display is there to show it.
class ApplicationScope {
public:
    ApplicationScope()
    {
        if (QCoreApplication::instance())
            return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
            qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }

private:
    char m_name[24] = "ZelmTRMmodule64-2019";
    char* m_argv[2] = {m_name, nullptr};
    int m_argc = 1;
    std::unique_ptr<QApplication> m_app;
};

// In batch mode nobody answers a message box: the library's messages go to standard error for
// the call (unless the host chose where they go).
class BatchMessagesScope {
public:
    explicit BatchMessagesScope(bool batch)
        : m_set(batch && qEnvironmentVariableIsEmpty(kVariable))
    {
        if (m_set)
            qputenv(kVariable, "stderr");
    }
    ~BatchMessagesScope()
    {
        if (m_set)
            qunsetenv(kVariable);
    }

private:
    static constexpr char kVariable[] = "NORVANE_MESSAGE_SERVICE";
    bool m_set;
};

// No screen to show the job window on: the run reports each drawing on standard error.
bool headless()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    const QString platform = QGuiApplication::platformName();
    return platform == u"offscreen" || platform == u"minimal";
}

// Without a screen the offscreen platform warns once per job window that it cannot pass size
// hints on; the warning says nothing about the run and would bury the per-drawing lines. It is
// left out for the call; every other message goes where it went before.
class OffscreenWarningFilter {
public:
    explicit OffscreenWarningFilter(bool active)
    {
        if (active)
            previous() = qInstallMessageHandler(&filter);
        m_active = active;
    }
    ~OffscreenWarningFilter()
    {
        if (m_active)
            qInstallMessageHandler(previous());
    }

private:
    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void filter(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtWarningMsg && message.contains(u"propagateSizeHints"))
            return;
        if (previous()) {
            previous()(type, context, message);
        } else {
            const QByteArray text = qFormatLogMessage(type, context, message).toLocal8Bit();
            std::fprintf(stderr, "%s\n", text.constData());
        }
    }
    bool m_active = false;
};

}  // namespace

extern "C" {

int ZelDwgRelayStartConversionODA(const char16_t* mapPath, const char16_t*, unsigned char batch,
                                  unsigned char)
try {
    lastOutcomes().clear();
    const ApplicationScope application;
    const BatchMessagesScope messages(batch != 0);
    QString loadError;
    const relay::ConversionLibrary* library = relay::conversionLibrary(&loadError);
    const bool noScreen = headless();
    const OffscreenWarningFilter quiet(noScreen);
    relay::RunResult result =
        relay::runMap(textOfBuffer(mapPath), library, loadError, batch != 0 || noScreen);
    lastOutcomes() = std::move(result.outcomes);
    return result.ok ? 1 : 0;
} catch (...) {
    return 0;
}

int ZelDwgRelayLastOutcomes(unsigned char* outcomes, int capacity)
{
    const std::vector<unsigned char>& last = lastOutcomes();
    if (outcomes)
        for (int i = 0; i < capacity && static_cast<std::size_t>(i) < last.size(); ++i)
            outcomes[i] = last[static_cast<std::size_t>(i)];
    return static_cast<int>(last.size());
}

}  // extern "C"
