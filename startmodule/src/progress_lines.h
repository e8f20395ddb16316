#pragma once
// The per-drawing lines of a run without a screen (or in batch mode) on standard error.
#include <QString>

namespace relay {

class ProgressLines {
public:
    explicit ProgressLines(bool enabled) : m_enabled(enabled) {}
    // note: what the user must know about the saved name (empty: nothing).
    void converted(const QString& input, const QString& output, const QString& note = QString()) const;
    void analysed(const QString& input) const;
    void failed(const QString& input, const QString& reason) const;

private:
    void line(const QString& text) const;
    bool m_enabled;
};

}  // namespace relay
