#pragma once
// One conversion worker process, started with a local socket as its standard input (the
// channel of worker_channel.h). The process inherits the environment; no shell is involved.
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace relay {

class WorkerProcess {
public:
    WorkerProcess() = default;
    // A process still running is told to end (its channel closed) and waited for.
    ~WorkerProcess();
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

    // Starts the program with the arguments; false with a reason.
    bool start(const QString& program, const QStringList& arguments, QString& error);
    // The module's end of the channel; -1 once closed.
    int channel() const { return m_channel; }
    // No more drawings: the worker sees the end of its channel and ends.
    void closeInput();
    // Ends a worker that broke its side of the channel.
    void kill();
    // Closes the channel and waits for the process to end: empty when it ended normally with
    // exit code 0, else how it ended ("exit code 3", "signal 11").
    QString wait();

private:
    pid_t m_pid = -1;
    int m_channel = -1;
};

}  // namespace relay
