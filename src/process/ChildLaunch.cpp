#include "process/ChildLaunch.h"

#include <QMetaObject>
#include <QThread>

namespace {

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

} // namespace

ChildLaunch::ChildLaunch(QProcess &process, ChildProcess::Priority priority, QIODevice::OpenMode mode)
    : m_process(&process)
    , m_priority(priority)
    , m_mode(mode)
{
    Q_ASSERT_X(!process.parent(), "ChildLaunch", "a process with a parent cannot change threads");
}

void ChildLaunch::await_suspend(std::coroutine_handle<> awaiting)
{
    Q_ASSERT_X(m_whereabouts->load() == home, "ChildLaunch", "a process is launched once");
    QThread *const origin = QThread::currentThread();
    QProcess *const process = m_process;
    QObject &context = launcher();
    m_whereabouts->store(away);
    process->moveToThread(context.thread());
    QMetaObject::invokeMethod(
        &context,
        [process, origin, awaiting, priority = m_priority, mode = m_mode, whereabouts = m_whereabouts] {
            process->start(mode);
            if (process->state() != QProcess::NotRunning)
                ChildProcess::lowerPriority(*process, priority);
            // The process's socket notifiers re-register with the origin's event loop as they
            // move, and the resume is queued behind that, so nothing the child writes is missed.
            process->moveToThread(origin);
            QMetaObject::invokeMethod(
                process, [awaiting] { awaiting.resume(); }, Qt::QueuedConnection);
            // Last: once the origin sees this it may delete the process.
            whereabouts->store(back, std::memory_order_release);
            whereabouts->notify_all();
        },
        Qt::QueuedConnection);
}

bool ChildLaunch::isAway() const
{
    return m_whereabouts->load(std::memory_order_acquire) == away;
}

void ChildLaunch::waitUntilBack() const
{
    m_whereabouts->wait(away, std::memory_order_acquire);
}
