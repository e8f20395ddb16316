// Keeps Qt's own warnings out of a batch run's standard error.
#include "app/batch_message_filter.h"

#include <QtGlobal>
#include <QMutex>
#include <QString>

#include <cstdio>
#include <optional>
#include <vector>

namespace batchmessages {

namespace {

struct Held {
    QtMsgType type;
    QByteArray category;
    QString text;
};

struct State {
    QtMessageHandler previous = nullptr;
    std::optional<bool> batch;  // unknown until the command line is read
    std::vector<Held> held;
    QMutex mutex;
};

State& state()
{
    static State s;
    return s;
}

void passOn(QtMessageHandler previous, QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (previous) {
        previous(type, context, text);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    std::fflush(stderr);
}

void filter(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    State& s = state();
    const bool error = type == QtCriticalMsg || type == QtFatalMsg;
    QtMessageHandler previous = nullptr;
    {
        QMutexLocker lock(&s.mutex);
        previous = s.previous;
        if (!error && !s.batch) {
            s.held.push_back({type, QByteArray(context.category ? context.category : ""), text});
            return;
        }
        if (!error && *s.batch)
            return;
    }
    passOn(previous, type, context, text);
}

}  // namespace

void Install()
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    s.batch.reset();
    s.held.clear();
    s.previous = qInstallMessageHandler(filter);
}

void SetBatch(bool batch)
{
    State& s = state();
    std::vector<Held> held;
    QtMessageHandler previous = nullptr;
    {
        QMutexLocker lock(&s.mutex);
        if (s.batch)
            return;
        s.batch = batch;
        held.swap(s.held);
        previous = s.previous;
    }
    if (batch) {
        // The processes a batch run starts (the conversion workers) are Qt programs too: their
        // warnings would land between the lines per drawing. Rules given by the user stay in
        // force (they come after ours).
        const QByteArray own = qgetenv("QT_LOGGING_RULES");
        qputenv("QT_LOGGING_RULES", QByteArray(kQuietRules) + (own.isEmpty() ? QByteArray() : ";" + own));
        return;
    }
    for (const Held& h : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, h.category.isEmpty() ? nullptr : h.category.constData());
        passOn(previous, h.type, context, h.text);
    }
}

void Uninstall()
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    qInstallMessageHandler(s.previous);
    s.previous = nullptr;
    s.batch.reset();
    s.held.clear();
}

}  // namespace batchmessages
