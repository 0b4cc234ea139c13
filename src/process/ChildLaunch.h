#pragma once

#include "process/ChildProcess.h"

#include <QIODevice>
#include <QProcess>

#include <atomic>
#include <coroutine>
#include <functional>
#include <memory>

// Starts a configured process from a thread kept for starting children, and resumes the
// awaiting coroutine on its own thread once the process has been handed back.
//
// Starting a child suspends the starting thread until the child has begun its program; with
// encoders busy on every core that takes tens of milliseconds, which the window would show as
// a stutter. The launcher thread takes that wait instead. It lives as long as the application,
// so children bound to it (ChildProcess::configure) still die with the application.
//
// The process must have no parent. From the moment it is awaited until the awaiting coroutine
// resumes, the process belongs to the launcher thread and must not be touched: use isAway()
// and waitUntilBack() when something else may want it meanwhile. Once back, the process may
// have failed to start, which it reports as it always does (state NotRunning, FailedToStart).
//
// Children are launched from the GUI thread and handed back to it: the receivers of a
// process's signals live there, so every signal reaches them directly, in order.
class ChildLaunch
{
public:
    // Under a low descriptor limit a start that would fail for want of descriptors waits on the
    // launcher thread, up to 10 s, until children that end give theirs back (`upToTenSeconds`),
    // or is not tried at all (`none`) by a caller that copes with the shortage itself: a start
    // that fails half-way leaves QProcess's failure paths to clean up, which under that pressure
    // have been seen to take a descriptor that was not theirs.
    enum class DescriptorWait : quint8 { upToTenSeconds, none };

    // What a start itself takes at most: the pipes for its output and for the start's report,
    // the null input, the process descriptor. A start not tried below this never fails half-way.
    static constexpr int descriptorsAStartTakes = 8;
    // Whether `count` (at most 64) more descriptors could be opened now; tried by opening them.
    static bool descriptorsFree(int count);

    ChildLaunch(QProcess &process, ChildProcess::Priority priority, QIODevice::OpenMode mode = QIODevice::ReadWrite,
                DescriptorWait wait = DescriptorWait::upToTenSeconds);

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting);
    void await_resume() const { waitUntilBack(); }

    // Whether the process is with the launcher thread now.
    bool isAway() const;
    // Asks the launcher thread not to start the process after all. Once the start has begun it
    // goes ahead: the process comes back running, and stopping it is the caller's part. Safe to
    // call at any time from the awaiting thread; the launch still resumes the awaiting coroutine.
    void skipStart();
    // The launcher thread honoured skipStart(): the process never ran.
    bool startSkipped() const;
    // With `DescriptorWait::none`: the start was not tried for want of descriptors.
    bool lackedDescriptors() const;
    // The start failed before any child was made: the parent could not open the child's pipes or
    // redirected files, or fork. A child that cannot run its program fails later, not here.
    bool failedAtOnce() const;
    // For tests: runs on the launcher thread just before each start, after the descriptor check.
    static void setBeforeStart(std::function<void()> hook);
    // Blocks until the launcher thread has handed the process back, for code that cannot
    // return to its event loop (a cancel at quit). Returns at once when it is not away.
    void waitUntilBack() const;

private:
    enum Whereabouts : int { home, away, back };

    QProcess *m_process;
    ChildProcess::Priority m_priority;
    QIODevice::OpenMode m_mode;
    DescriptorWait m_wait;
    struct Shared
    {
        std::atomic<int> whereabouts = home;
        // Set by the awaiting thread, read by the launcher thread just before it starts the child.
        std::atomic<bool> skipRequested = false;
        std::atomic<bool> skipped = false;
        std::atomic<bool> lackedDescriptors = false;
        std::atomic<bool> failedAtOnce = false;
    };
    // Shared with the launcher thread, which may still be writing it when the awaiting side is gone.
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};
