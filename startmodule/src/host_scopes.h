#pragma once
// What a process that drives the conversion library needs around the calls: a widget
// application (offscreen when there is no display), batch messages on standard error, and no
// offscreen-platform noise between the per-drawing lines. Used by the module for its call and
// by the conversion worker program for its life.
#include <QtGlobal>

#include <memory>

class QApplication;

namespace relay {

// The library's job window needs a widget application: one is created for the scope when the
// process has none, on the offscreen platform when no display is there to show it.
class ApplicationScope {
public:
    ApplicationScope();
    ~ApplicationScope();
    ApplicationScope(const ApplicationScope&) = delete;
    ApplicationScope& operator=(const ApplicationScope&) = delete;

private:
    char m_name[24] = "ZelmTRMmodule64-2019";
    char* m_argv[2] = {m_name, nullptr};
    int m_argc = 1;
    std::unique_ptr<QApplication> m_app;
};

// In batch mode nobody answers a message box: the library's messages go to standard error for
// the scope (unless the host chose where they go).
class BatchMessagesScope {
public:
    explicit BatchMessagesScope(bool batch);
    ~BatchMessagesScope();
    BatchMessagesScope(const BatchMessagesScope&) = delete;
    BatchMessagesScope& operator=(const BatchMessagesScope&) = delete;

private:
    bool m_set;
};

// No screen to show the job window on: the run reports each drawing on standard error.
bool headless();

// Without a screen the offscreen platform warns once per job window that it cannot pass size
// hints on; the warning says nothing about the run and would bury the per-drawing lines. It is
// left out for the scope; every other message goes where it went before.
class OffscreenWarningFilter {
public:
    explicit OffscreenWarningFilter(bool active);
    ~OffscreenWarningFilter();
    OffscreenWarningFilter(const OffscreenWarningFilter&) = delete;
    OffscreenWarningFilter& operator=(const OffscreenWarningFilter&) = delete;

private:
    bool m_active = false;
};

}  // namespace relay
