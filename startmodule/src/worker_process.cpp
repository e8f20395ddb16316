#include "worker_process.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace relay {

WorkerProcess::~WorkerProcess()
{
    if (m_pid > 0)
        wait();
}

bool WorkerProcess::start(const QString& program, const QStringList& arguments, QString& error)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        error = QStringLiteral("no channel to a worker: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    std::vector<QByteArray> texts;
    texts.push_back(QFile::encodeName(program));
    for (const QString& argument : arguments)
        texts.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The worker's end becomes its standard input (dup2 leaves the copy open across exec).
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    // Nothing else of the host's is held open by the worker (a pipe the host's own caller
    // waits on would stay open as long as the worker runs).
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t pid = -1;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (started != 0) {
        ::close(ends[0]);
        error = QStringLiteral("the worker %1 could not be started: %2")
                    .arg(program, QString::fromLocal8Bit(std::strerror(started)));
        return false;
    }
    m_pid = pid;
    m_channel = ends[0];
    return true;
}

void WorkerProcess::closeInput()
{
    if (m_channel >= 0)
        ::shutdown(m_channel, SHUT_WR);
}

void WorkerProcess::kill()
{
    if (m_pid > 0)
        ::kill(m_pid, SIGKILL);
}

QString WorkerProcess::wait()
{
    if (m_channel >= 0) {
        ::close(m_channel);
        m_channel = -1;
    }
    if (m_pid <= 0)
        return QString();
    int status = 0;
    pid_t ended;
    do {
        ended = ::waitpid(m_pid, &status, 0);
    } while (ended < 0 && errno == EINTR);
    m_pid = -1;
    if (ended < 0)
        return QStringLiteral("lost");
    if (WIFSIGNALED(status))
        return QStringLiteral("signal %1").arg(WTERMSIG(status));
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return QStringLiteral("exit code %1").arg(WEXITSTATUS(status));
    return QString();
}

}  // namespace relay
