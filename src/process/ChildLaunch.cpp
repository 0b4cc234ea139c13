#include "process/ChildLaunch.h"

#include "process/ThreadHandOver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutex>
#include <QThread>

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A start takes a handful of descriptors (three pipes, the process descriptor, the pipe that
// reports the start), and the application needs a few more for its own files meanwhile.
constexpr int descriptorsForAStart = 16;
// How long a start waits for running children to end and give theirs back.
constexpr int descriptorWaitMs = 10000;

// What a waiting start waits for: 16 free descriptors, or under a limit so low that the
// application's own (a dozen or so) leave fewer than that, what a start takes. With `ulimit -n
// 20`, 16 are never free, and every start would wait its 10 s.
int descriptorsToWaitFor()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= rlim_t(2 * descriptorsForAStart))
        return descriptorsForAStart;
    return std::max(int(limit.rlim_cur) - descriptorsForAStart, ChildLaunch::descriptorsAStartTakes);
}

// Under a low descriptor limit (many jobs, `ulimit -n 64`) a start that would fail for want of
// descriptors waits until children that end give theirs back; after the wait it is tried anyway
// and fails with the system's message.
void waitForDescriptors()
{
    const int wanted = descriptorsToWaitFor();
    const QDeadlineTimer deadline(descriptorWaitMs);
    while (!ChildLaunch::descriptorsFree(wanted) && !deadline.hasExpired())
        QThread::msleep(20);
}

// Never stopped and never deleted: the kernel ties a child's death signal to the thread that
// started it, so this thread must outlive every child, and it ends with the process.
QObject &launcher()
{
    static QObject *const context = [] {
        auto *thread = new QThread;
        thread->setObjectName(QStringLiteral("Child launcher"));
        thread->start();
        auto *object = new QObject;
        object->moveToThread(thread);
        return object;
    }();
    return *context;
}

struct BeforeStart
{
    QMutex mutex;
    std::function<void()> hook;
};

BeforeStart &beforeStart()
{
    static BeforeStart hook;
    return hook;
}

void runBeforeStart()
{
    BeforeStart &before = beforeStart();
    const QMutexLocker locker(&before.mutex);
    if (before.hook)
        before.hook();
}

} // namespace

ChildLaunch::ChildLaunch(QProcess &process, ChildProcess::Priority priority, QIODevice::OpenMode mode,
                         DescriptorWait wait)
    : m_process(&process)
    , m_priority(priority)
    , m_mode(mode)
    , m_wait(wait)
{
    Q_ASSERT_X(!process.parent(), "ChildLaunch", "a process with a parent cannot change threads");
}

void ChildLaunch::await_suspend(std::coroutine_handle<> awaiting)
{
    Q_ASSERT_X(m_shared->whereabouts.load() == home, "ChildLaunch", "a process is launched once");
    QThread *const origin = QThread::currentThread();
    Q_ASSERT_X(QCoreApplication::instance() && origin == QCoreApplication::instance()->thread(), "ChildLaunch",
               "children are launched from the GUI thread, where the receivers of their signals live");
    QProcess *const process = m_process;
    QObject &context = launcher();
    m_shared->whereabouts.store(away);
    process->moveToThread(context.thread());
    // Both hand-overs are marked for the thread sanitizer: it cannot see Qt's queue order them.
    QMetaObject::invokeMethod(
        &context,
        ThreadHandOver::call([process, origin, awaiting, priority = m_priority, mode = m_mode,
                              waits = m_wait == DescriptorWait::upToTenSeconds, shared = m_shared] {
            // A cancel that arrived while this start waited in the queue: nothing is started.
            if (shared->skipRequested.load(std::memory_order_acquire)) {
                shared->skipped.store(true, std::memory_order_relaxed);
            } else if (!waits && !descriptorsFree(descriptorsAStartTakes)) {
                shared->lackedDescriptors.store(true, std::memory_order_relaxed);
            } else {
                if (waits)
                    waitForDescriptors();
                runBeforeStart();
                process->start(mode);
                // Nothing has run on this thread since, so a process not running failed in start().
                if (process->state() != QProcess::NotRunning)
                    ChildProcess::lowerPriority(*process, priority);
                else
                    shared->failedAtOnce.store(process->error() == QProcess::FailedToStart, std::memory_order_relaxed);
            }
            // The process's socket notifiers re-register with the origin's event loop as they
            // move, and the resume is queued behind that, so nothing the child writes is missed.
            process->moveToThread(origin);
            QMetaObject::invokeMethod(process, ThreadHandOver::call([awaiting] { awaiting.resume(); }),
                                      Qt::QueuedConnection);
            // Last: once the origin sees this it may delete the process.
            shared->whereabouts.store(back, std::memory_order_release);
            shared->whereabouts.notify_all();
        }),
        Qt::QueuedConnection);
}

bool ChildLaunch::descriptorsFree(int count)
{
    std::array<int, 64> taken{};
    count = std::min(count, int(taken.size()));
    int got = 0;
    while (got < count) {
        const int fd = ::open("/", O_PATH | O_CLOEXEC);
        if (fd < 0)
            break;
        taken[size_t(got++)] = fd;
    }
    for (int i = 0; i < got; ++i)
        ::close(taken[size_t(i)]);
    return got == count;
}

bool ChildLaunch::isAway() const
{
    return m_shared->whereabouts.load(std::memory_order_acquire) == away;
}

void ChildLaunch::waitUntilBack() const
{
    m_shared->whereabouts.wait(away, std::memory_order_acquire);
}

void ChildLaunch::skipStart()
{
    m_shared->skipRequested.store(true, std::memory_order_release);
}

bool ChildLaunch::startSkipped() const
{
    return m_shared->skipped.load(std::memory_order_relaxed);
}

bool ChildLaunch::lackedDescriptors() const
{
    return m_shared->lackedDescriptors.load(std::memory_order_relaxed);
}

bool ChildLaunch::failedAtOnce() const
{
    return m_shared->failedAtOnce.load(std::memory_order_relaxed);
}

void ChildLaunch::setBeforeStart(std::function<void()> hook)
{
    BeforeStart &before = beforeStart();
    const QMutexLocker locker(&before.mutex);
    before.hook = std::move(hook);
}
