#pragma once

#include <QDeadlineTimer>
#include <QPointer>
#include <QProcess>

#include <coroutine>
#include <memory>

// How Pelorin starts helper programs: never through a shell, with no standard input,
// and never outliving the application.
namespace ChildProcess {

// How a child shares the processors with the application's own thread.
enum class Priority {
    helper, // short analyses and queries: niceness 5, ahead of conversions, behind the window
    conversion, // encoders: niceness 10 and batch scheduling, never preempting the window
};

// Standard input from the null device, and SIGKILL for the child when the thread that
// started it goes away (ChildLaunch starts children from a thread that lives as long as
// the application).
void configure(QProcess &process);

// Lowers a started child to `priority`, never above the application's own niceness. Done from
// the parent right after the start rather than in the child before its program begins: the
// start suspends the starting thread until then, and a child lowered earlier would keep that
// thread waiting while it queues for a processor behind the encoders.
void lowerPriority(const QProcess &started, Priority priority);

// The niceness a child of that priority gets.
int niceness(Priority priority);

// Whether children are lowered at all (the default). A program run from a terminal turns it off:
// its children then keep its own priority, which the user chose with `nice` or not at all.
void setLowersChildren(bool lowers);
bool lowersChildren();

// Blocks until the started child has ended or `deadline` has passed, for code that cannot
// return to its event loop. Waits on the kernel's descriptor for the child (a pidfd), so the
// thread sleeps until the exit instead of polling, and leaves the exit for QProcess to collect:
// no signal of the process is emitted here. True when the child has ended (or never ran).
bool waitForExit(const QProcess &process, QDeadlineTimer deadline);

// Deletes a process on the next event-loop pass: a coroutine resumed from one of the
// process's own signals may end, and the process must not die inside that emission.
struct DeleteLater
{
    void operator()(QProcess *process) const;
};
using Owned = std::unique_ptr<QProcess, DeleteLater>;

// Awaits the end of a started process: resumes once, on `finished`, on a failed start
// or when the process object is destroyed. Ready at once when the process is not running,
// which covers a start that failed synchronously. The outcome is read afterwards from
// error(), exitStatus() and exitCode().
class Exit
{
public:
    explicit Exit(QProcess &process);

    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> awaiting);
    void await_resume() const noexcept {}

private:
    QPointer<QProcess> m_process;
};

inline Exit exit(QProcess &process)
{
    return Exit(process);
}

} // namespace ChildProcess
