/*
 * Spreads the drawings of a pass over worker processes from a single thread and gathers their
 * records. A drawing becomes ready once the earlier drawings it shares files with are finished,
 * goes to a free worker, and ends in finish(), whether it was answered for, lost with its worker
 * or never started. The loop in run() hands out, polls the workers' channels, reads answers and
 * looks for a cancel, until each drawing has a record. Records may come in any order but are
 * reported in the pass's order.
 */
#include "parallel_pass.h"

#include "cancel_watch.h"
#include "conversion_library.h"
#include "drawing_conversion.h"
#include "progress_lines.h"
#include "worker_channel.h"
#include "worker_process.h"

#include "startmodule/map_file.h"
#include "startmodule/failure_causes.h"
#include "platform/folder_lock.h"
#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <poll.h>
#include <queue>
#include <unistd.h>

namespace relay {

namespace {

// How often the cancel marker is looked at while every worker is busy.
constexpr int kCancelLookMs = 100;

// A worker's own folder, locked while the pass uses it (a run that finds it unlocked later knows
// it was left by a killed pass and removes it), and removed with everything in it at the end.
struct WorkerFolder {
    platform::FolderLock lock;
    QString path;
    ~WorkerFolder()
    {
        // The body runs before the members are destroyed, so the lock object still exists while
        // the folder is being removed.
        if (!path.isEmpty())
            QDir(path).removeRecursively();
    }
};

// One slot of the pass. It outlives its process: when a worker is replaced, the new process and
// folder take the same slot.
struct Worker {
    // Declared before the process so that destruction, which goes in reverse order, drops the
    // process first and the folder it works in afterwards.
    std::unique_ptr<WorkerFolder> folder;
    std::unique_ptr<WorkerProcess> process;
    FrameReader reader;
    int drawing = -1;    // the drawing being converted; -1 when free
    int answered = 0;    // drawings it answered for
    bool inputClosed = false;
    int generation = 0;  // tells a replacement from the process it replaced

    bool running() const { return process && process->channel() >= 0; }
    QString folderPath() const { return platform::withTrailingSeparator(folder->path); }
};

// Keeps the state of the pass. A drawing not yet handed out counts in m_unstarted and is either in
// m_ready or has m_pending above 0; one being converted is named by its worker's drawing field; a
// finished one is marked in m_done. The tasks, map path and progress are held by reference and
// must outlive the object.
class Scheduler {
public:
    Scheduler(const PassTasks& tasks, const launcher::MapFile& map, const QString& mapPath,
              const ProgressLines& progress)
        : m_tasks(tasks), m_mapPath(mapPath), m_progress(progress),
          m_work(platform::withTrailingSeparator(map.tempFolder))
    {
        // Only a conversion stops for the cancel marker, as it does in one process.
        if (tasks.kind == PassKind::Conversion)
            m_watch.emplace(m_work);
        const qsizetype n = tasks.drawings.size();
        m_pass.records.resize(std::size_t(n));
        m_done.assign(std::size_t(n), 0);
        m_pending.assign(std::size_t(n), 0);
        m_dependents.resize(std::size_t(n));
        m_unstarted = int(n);
        // Each drawing waits for the last earlier drawing of every file it shares.
        QHash<QString, int> lastWith;
        // Only the latest holder of each key is waited for, which chains the drawings: if 0, 1 and
        // 2 share one file, 1 waits for 0 and 2 waits for 1 alone.
        for (int i = 0; i < int(n); ++i) {
            std::vector<int> waitsFor;
            for (const QString& key : tasks.sharedFileKeys ? tasks.sharedFileKeys(i) : QStringList()) {
                // A drawing that names the same key twice finds itself here; waiting for itself,
                // it would never become ready. An earlier drawing shared through two keys is
                // counted once.
                if (const auto it = lastWith.constFind(key); it != lastWith.cend() && *it != i &&
                    std::find(waitsFor.begin(), waitsFor.end(), *it) == waitsFor.end())
                    waitsFor.push_back(*it);
                lastWith.insert(key, i);
            }
            for (int earlier : waitsFor)
                m_dependents[std::size_t(earlier)].push_back(i);
            m_pending[std::size_t(i)] = int(waitsFor.size());
            if (waitsFor.empty())
                m_ready.push(i);
        }
    }

    std::optional<ParallelPass> run(int workers);

private:
    bool startWorker(Worker& w, QString& error);
    void handOut();
    void read(Worker& w);
    void answered(Worker& w, const QByteArray& frame);
    void ended(Worker& w);
    void finish(int i, DrawingRecord record);
    void cancel();
    void failUnstarted(const QString& reason, qint32 cause);

    const PassTasks& m_tasks;
    const QString& m_mapPath;
    const ProgressLines& m_progress;
    QString m_work;
    QString m_program;
    std::optional<CancelWatch> m_watch;
    ParallelPass m_pass;
    std::vector<char> m_done;
    std::vector<int> m_pending;                  // earlier drawings each one still waits for
    std::vector<std::vector<int>> m_dependents;  // later drawings waiting for each one
    // Smallest index on top, so of the drawings that are ready the earliest in the pass goes out
    // first.
    std::priority_queue<int, std::vector<int>, std::greater<>> m_ready;
    std::vector<Worker> m_workers;
    // Drawings neither handed out nor failed by failUnstarted(); at 0 the free workers are told to
    // end.
    int m_unstarted = 0;
    int m_generations = 0;
    int m_finished = 0;
    // The first drawing not yet reported; those before it have all been reported.
    int m_reported = 0;
};

bool Scheduler::startWorker(Worker& w, QString& error)
{
    // Clears what the slot's former process left: its half-read frames, its answer count and its
    // closed input.
    w = Worker();
    w.folder = std::make_unique<WorkerFolder>();
    w.folder->path = platform::createLockedFolder(m_work, QStringLiteral("norvane-worker-"), w.folder->lock);
    if (w.folder->path.isEmpty()) {
        error = QStringLiteral("no work folder for a worker in %1: %2").arg(m_work, QString::fromLocal8Bit(std::strerror(errno)));
        w.folder.reset();
        return false;
    }
    // A new number for each start lets run() tell a poll result of the former process from one of
    // this process.
    w.generation = ++m_generations;
    // Copied before the process starts, so that the files are in its folder when it first looks.
    copyLibraryInputs(m_work, w.folderPath());
    w.process = std::make_unique<WorkerProcess>();
    if (!w.process->start(m_program, {m_mapPath, w.folderPath()}, error)) {
        w.process.reset();
        return false;
    }
    return true;
}

// The one place where a drawing gets its record. It releases the drawings waiting for this one and
// then reports as far as the order allows; it must run exactly once per drawing, or m_finished and
// m_pending go wrong.
void Scheduler::finish(int i, DrawingRecord record)
{
    record.index = i;
    m_pass.records[std::size_t(i)] = std::move(record);
    m_done[std::size_t(i)] = 1;
    ++m_finished;
    // After a cancel nothing more is queued: cancel() gives the waiting drawings their records
    // itself.
    for (int later : m_dependents[std::size_t(i)])
        if (--m_pending[std::size_t(later)] == 0 && !m_pass.cancelled)
            m_ready.push(later);
    if (m_tasks.observer)
        m_tasks.observer->finished(m_finished);
    // If drawing 2 finishes first, nothing is reported; when 0 finishes, 0 is reported; when 1
    // finishes, 1 and 2 follow together.
    while (m_reported < int(m_done.size()) && m_done[std::size_t(m_reported)]) {
        reportDrawing(m_progress, m_tasks.kind, m_tasks.drawings[m_reported],
                      m_pass.records[std::size_t(m_reported)]);
        ++m_reported;
    }
}

// Gives a failed record to each drawing that is neither done nor with a worker. Drawings being
// converted are left alone and still get their own answer.
void Scheduler::failUnstarted(const QString& reason, qint32 cause)
{
    std::vector<char> started(m_done.size(), 1);
    for (int i = 0; i < int(m_done.size()); ++i)
        started[std::size_t(i)] = m_done[std::size_t(i)];
    for (const Worker& w : m_workers)
        if (w.drawing >= 0)
            started[std::size_t(w.drawing)] = 1;
    // Emptied first, so that handOut() finds no drawing that is about to be failed here.
    m_ready = {};
    m_unstarted = 0;
    for (int i = 0; i < int(started.size()); ++i) {
        if (started[std::size_t(i)])
            continue;
        DrawingRecord record;
        record.reason = reason;
        record.cause = cause;
        finish(i, std::move(record));
    }
}

void Scheduler::cancel()
{
    // Set before the drawings are failed, because finish() looks at it before queueing the
    // drawings that waited.
    m_pass.cancelled = true;
    failUnstarted(cancelledReason(), ZelRelayCancelled);
}

// Gives each free worker at most one drawing. A worker that is busy or whose input is closed is
// passed over.
void Scheduler::handOut()
{
    for (Worker& w : m_workers) {
        if (!w.running() || w.drawing >= 0 || w.inputClosed)
            continue;
        // Nothing is left to hand out, now or later, so the worker's input is closed; inputClosed
        // keeps this from being repeated.
        if (m_unstarted == 0 || m_pass.cancelled) {
            w.process->closeInput();
            w.inputClosed = true;
            continue;
        }
        // Drawings remain, but they wait for some still being converted. The worker stays free and
        // is looked at again in the next round.
        if (m_ready.empty())
            continue;
        w.drawing = m_ready.top();
        m_ready.pop();
        --m_unstarted;
        // A worker gone meanwhile is found by the next read, which fails its drawing.
        sendFrame(w.process->channel(), encodeTask(w.drawing, m_tasks.drawings[w.drawing]));
        if (m_tasks.observer)
            m_tasks.observer->started(w.drawing);
    }
}

// Does a single read per poll result, so a slow worker cannot hold up the others. The bytes may
// hold part of a frame or several frames; the reader keeps the rest for the next call.
void Scheduler::read(Worker& w)
{
    char bytes[65536];
    const ssize_t n = ::read(w.process->channel(), bytes, sizeof bytes);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    // End of the channel or a read error: the process is treated as gone.
    if (n <= 0) {
        ended(w);
        return;
    }
    w.reader.append(bytes, n);
    // answered() may end the worker and put a new one in the same slot. The new one's reader is
    // empty, so the loop then stops by itself.
    while (w.running()) {
        std::optional<QByteArray> frame = w.reader.next();
        if (!frame)
            break;
        answered(w, *frame);
    }
    if (w.running() && w.reader.broken()) {
        w.process->kill();
        ended(w);
    }
}

// Accepts a frame only if it decodes and carries the index of the drawing the worker holds. An
// answer from a worker that holds none is refused too.
void Scheduler::answered(Worker& w, const QByteArray& frame)
{
    std::optional<DrawingRecord> record = decodeRecord(frame);
    if (!record || w.drawing < 0 || record->index != w.drawing) {
        // Not an answer to the drawing it was given: the worker is not to be trusted further.
        w.process->kill();
        ended(w);
        return;
    }
    const int i = w.drawing;
    w.drawing = -1;
    // A worker with at least one answer may be replaced when it ends; see ended().
    ++w.answered;
    // The library leaves the cancel marker only for the user's Cancel in its job window: the
    // whole pass stops, as it does in one process.
    const bool userCancel = m_watch && std::any_of(record->files.cbegin(), record->files.cend(), [](const auto& file) {
        return file.first == QStringView(kCancelMarkerName);
    });
    // Finished before the cancel, so that this drawing keeps its own record and is not among those
    // reported as cancelled.
    finish(i, std::move(*record));
    if (userCancel && !m_pass.cancelled) {
        // The marker was found among the record's files, so it is written into the pass's own work
        // folder here.
        writeCancelMarker(m_work);
        m_watch->accept();
        cancel();
    }
}

// Closes the books on a process that has gone or was killed: fails the drawing it held, frees the
// slot and may start a replacement in it. The folder must be read before it is reset, since the
// reset removes it.
void Scheduler::ended(Worker& w)
{
    const QString how = w.process->wait();
    if (w.drawing >= 0) {
        // The drawing failed with the worker: what the worker printed for it; nothing else it
        // may have left is taken.
        const QString folder = w.folderPath();
        const bool conversion = m_tasks.kind == PassKind::Conversion;
        DrawingRecord record;
        record.cause = ZelRelayProcessEnded;
        record.reason = QStringLiteral("the conversion process ended while %1 it (%2)")
                            .arg(conversion ? QStringLiteral("converting") : QStringLiteral("analysing"),
                                 how.isEmpty() ? QStringLiteral("exit code 0") : how);
        QFile output(folder + QString::fromUtf16(kWorkerOutputName));
        if (output.open(QIODevice::ReadOnly))
            record.output = output.readAll();
        if (conversion) {
            clearPassFiles(folder);
            collectPassFiles(folder, record);
        }
        const int i = w.drawing;
        w.drawing = -1;
        finish(i, std::move(record));
    }
    // A worker that had converted drawings is replaced; one that never answered is not (the
    // next would most likely end the same way).
    const bool replace = w.answered > 0 && m_unstarted > 0 && !m_pass.cancelled;
    // The process goes before the folder, whose removal would otherwise run under it.
    w.process.reset();
    w.folder.reset();
    QString error;
    if (replace && !startWorker(w, error))
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
}

// Gives nullopt only before a drawing has been handed out, so the caller can then convert all of
// them itself. Once one worker runs, the pass is carried through here and each drawing gets a
// record.
std::optional<ParallelPass> Scheduler::run(int workers)
{
    m_program = moduleFolder() + QLatin1StringView(kWorkerProgramName);
    QString error;
    if (!QFileInfo(m_program).isExecutable())
        error = QStringLiteral("the conversion worker %1 is missing").arg(m_program);
    // No more workers than drawings: 8 asked for 3 drawings gives 3. The vector is not resized
    // again, so the Worker pointers collected for polling stay valid.
    m_workers.resize(std::size_t(std::min<qsizetype>(workers, m_tasks.drawings.size())));
    if (error.isEmpty()) {
        for (Worker& w : m_workers) {
            QString failure;
            // The first failure is kept for the message; one that starts is enough to go on.
            if (!startWorker(w, failure) && error.isEmpty())
                error = failure;
        }
    }
    if (std::none_of(m_workers.begin(), m_workers.end(), [](const Worker& w) { return w.running(); })) {
        std::fprintf(stderr, "%s; the drawings are converted one after the other\n",
                     error.toLocal8Bit().constData());
        std::fflush(stderr);
        return std::nullopt;
    }

    std::vector<pollfd> polled;
    std::vector<std::pair<Worker*, int>> polledWorkers;
    while (m_finished < int(m_done.size())) {
        handOut();
        polled.clear();
        polledWorkers.clear();
        for (Worker& w : m_workers) {
            if (w.running()) {
                polled.push_back({w.process->channel(), POLLIN, 0});
                polledWorkers.push_back({&w, w.generation});
            }
        }
        // Drawings are left but no process is, for instance when each worker ended without ever
        // answering.
        if (polled.empty()) {
            failUnstarted(QStringLiteral("no conversion process was left to convert it"), ZelRelayOtherFailure);
            break;
        }
        // The timeout brings the loop round while all workers are busy, so the observer and the
        // cancel marker get their turn.
        const int ready = ::poll(polled.data(), polled.size(), kCancelLookMs);
        // An interrupted wait counts as a round with nothing to read; other errors end the loop.
        if (ready < 0 && errno != EINTR)
            break;
        for (std::size_t k = 0; ready > 0 && k < polled.size(); ++k) {
            // A worker replaced meanwhile has nothing to read yet.
            Worker& w = *polledWorkers[k].first;
            // Any event counts, not just readable data: a hang-up must reach read() too, which
            // then sees the end of the channel.
            if (polled[k].revents != 0 && w.running() && w.generation == polledWorkers[k].second)
                read(w);
        }
        if (m_tasks.observer)
            m_tasks.observer->idle();
        if (m_watch && !m_pass.cancelled && m_watch->changed())
            cancel();
    }
    // Only when the workers could no longer be waited for are drawings left unfinished.
    const bool interrupted = m_finished < int(m_done.size());
    for (int i = 0; i < int(m_done.size()); ++i) {
        if (!m_done[std::size_t(i)]) {
            DrawingRecord record;
            record.cause = ZelRelayOtherFailure;
            record.reason = QStringLiteral("the pass could no longer wait for its conversion processes");
            finish(i, std::move(record));
        }
    }
    // Normally the workers are free by now and end when their input closes. After an interrupted
    // pass they may still be converting, so they are killed first, or the wait could last as long
    // as the drawing.
    for (Worker& w : m_workers) {
        if (w.process) {
            if (interrupted)
                w.process->kill();
            w.process->closeInput();
            w.process->wait();
        }
    }
    return std::move(m_pass);
}

}  // namespace

QString cancelledReason() { return QStringLiteral("the pass was cancelled before this drawing"); }

void reportDrawing(const ProgressLines& progress, PassKind kind, const QString& drawing, const DrawingRecord& record)
{
    // Written and flushed before the progress call, so the messages of a drawing stand ahead of
    // its line.
    if (!record.output.isEmpty()) {
        std::fwrite(record.output.constData(), 1, std::size_t(record.output.size()), stderr);
        std::fflush(stderr);
    }
    // An empty saved name is what marks a failure, for an analysis as well. A converted drawing
    // may still carry a reason, which is passed on.
    if (record.saved.isEmpty())
        progress.failed(drawing, record.reason);
    else if (kind == PassKind::Conversion)
        progress.converted(drawing, record.saved, record.reason);
    else
        progress.analysed(drawing);
}

std::optional<ParallelPass> runWithWorkers(const PassTasks& tasks, const launcher::MapFile& map,
                                           const QString& mapPath, int workers, const ProgressLines& progress)
{
    return Scheduler(tasks, map, mapPath, progress).run(workers);
}

}  // namespace relay
