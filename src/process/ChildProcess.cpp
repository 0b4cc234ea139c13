#include "process/ChildProcess.h"

#include "base/RetryOnInterrupt.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ChildProcess {

namespace {

// Read on the launcher thread, set once at startup.
std::atomic<bool> lowering{true};

} // namespace

void setLowersChildren(bool lowers)
{
    lowering = lowers;
}

bool lowersChildren()
{
    return lowering;
}

int niceness(Priority priority)
{
    if (!lowering)
        return ::getpriority(PRIO_PROCESS, 0);
    const int wanted = priority == Priority::conversion ? 10 : 5;
    // Only ever lowered: a user who started Pelorin niced keeps that for its children.
    return std::max(wanted, ::getpriority(PRIO_PROCESS, 0));
}

void configure(QProcess &process)
{
    process.setStandardInputFile(QProcess::nullDevice());
    const pid_t parent = ::getpid();
    // Runs in the child between fork and exec: only async-signal-safe calls here.
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have died before the request was in place.
        if (::getppid() != parent)
            ::raise(SIGKILL);
    });
}

void lowerPriority(const QProcess &started, Priority priority)
{
    const auto pid = pid_t(started.processId());
    if (pid <= 0 || !lowering)
        return;
    ::setpriority(PRIO_PROCESS, id_t(pid), niceness(priority));
    if (priority == Priority::conversion) {
        const sched_param none{};
        ::sched_setscheduler(pid, SCHED_BATCH, &none);
    }
}

namespace {

// Asks the kernel rather than QProcess: waiting through QProcess would emit `finished` inside
// the wait. WNOWAIT leaves the exit for QProcess to collect.
bool hasExited(pid_t pid)
{
    siginfo_t info{};
    if (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT | __WALL) != 0)
        return true; // no such child any more
    return info.si_pid != 0;
}

} // namespace

bool waitForExit(const QProcess &process, QDeadlineTimer deadline)
{
    if (process.state() == QProcess::NotRunning)
        return true;
    const auto pid = pid_t(process.processId());
    if (pid <= 0)
        return true;
    // Through syscall(): glibc 2.36's <sys/pidfd.h> declares pidfd_open without C linkage.
    const int pidfd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) {
        if (errno == ESRCH)
            return true;
        // A kernel before 5.3 has no pidfd: look every 20 ms instead.
        while (!hasExited(pid) && !deadline.hasExpired())
            QThread::msleep(ulong(std::clamp<qint64>(deadline.remainingTime(), 1, 20)));
        return hasExited(pid);
    }
    // The descriptor becomes readable when the child ends; reading it reaps nothing.
    pollfd watched{pidfd, POLLIN, 0};
    Posix::retryOnInterrupt([&] {
        const qint64 remaining = deadline.remainingTime(); // -1: forever
        return ::poll(&watched, 1, int(std::clamp<qint64>(remaining, -1, 1 << 30)));
    });
    ::close(pidfd);
    return hasExited(pid);
}

void DeleteLater::operator()(QProcess *process) const
{
    if (!process)
        return;
    process->disconnect();
    if (process->state() != QProcess::NotRunning) {
        // Owners only let go of a running process when they are being torn down.
        process->kill();
        process->waitForFinished(2000);
    }
    process->deleteLater();
}

Exit::Exit(QProcess &process)
    : m_process(&process)
{}

bool Exit::await_ready() const noexcept
{
    return !m_process || m_process->state() == QProcess::NotRunning;
}

void Exit::await_suspend(std::coroutine_handle<> awaiting)
{
    // Whichever signal comes first resumes; the flag keeps the others from resuming
    // again, and the guard (the receiver of all three) takes the connections with it.
    auto *guard = new QObject;
    auto once = std::make_shared<bool>(false);
    auto resumeOnce = [guard, once, awaiting] {
        if (*once)
            return;
        *once = true;
        guard->deleteLater();
        awaiting.resume();
    };
    QProcess *process = m_process.data();
    QObject::connect(process, &QProcess::finished, guard, resumeOnce);
    QObject::connect(process, &QProcess::errorOccurred, guard, [resumeOnce](QProcess::ProcessError error) {
        // A crash is followed by `finished`, which brings the rest of the output.
        if (error == QProcess::FailedToStart)
            resumeOnce();
    });
    QObject::connect(process, &QObject::destroyed, guard, resumeOnce);
}

} // namespace ChildProcess
