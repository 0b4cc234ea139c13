#include "process/ChildProcess.h"

#include <algorithm>

#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace ChildProcess {

int niceness(Priority priority)
{
    const int wanted = priority == Priority::conversion ? 10 : 5;
    // Only ever lowered: a user who started Pelorin niced keeps that for its children.
    return std::max(wanted, ::getpriority(PRIO_PROCESS, 0));
}

void configure(QProcess &process, Priority priority)
{
    process.setStandardInputFile(QProcess::nullDevice());
    const pid_t parent = ::getpid();
    const int nice = niceness(priority);
    const bool batch = priority == Priority::conversion;
    // Runs in the child between fork and exec: only async-signal-safe calls here. The
    // priority is set before exec, so not even the start of a helper competes with the
    // window at full weight.
    process.setChildProcessModifier([parent, nice, batch] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have died before the request was in place.
        if (::getppid() != parent)
            ::raise(SIGKILL);
        ::setpriority(PRIO_PROCESS, 0, nice);
        if (batch) {
            const sched_param none{};
            ::sched_setscheduler(0, SCHED_BATCH, &none);
        }
    });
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
