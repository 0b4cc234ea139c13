#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <expected>
#include <memory>

// The exit status and complete output of a finished helper program.
struct ProcessResult
{
    int status = 0; // the exit code; for a program killed by a signal, the signal's number
    QByteArray standardOutput;
    QByteArray standardError;

    friend bool operator==(const ProcessResult &, const ProcessResult &) = default;
};

// A program that could not be started, with the platform's own description, or one that was
// stopped because it fell silent (`error` is then QProcess::Timedout).
struct ProcessError
{
    QProcess::ProcessError error = QProcess::FailedToStart;
    QString message;

    QString errorDescription() const { return message; }
    friend bool operator==(const ProcessError &, const ProcessError &) = default;
};

namespace ProcessRunner {

// Starts `program` with `arguments` exactly as given (no shell), standard input from the
// null device, and resumes when it has exited with both outputs read to their end.
// A non-zero exit status is a result, not an error; only a failed start is an error.
// With an `idleLimit` above zero, a program that writes nothing on either output for that
// long is killed and reported as an error; without one, a program that never exits keeps
// the caller waiting.
QCoro::Task<std::expected<ProcessResult, ProcessError>> run(QUrl program, QStringList arguments,
                                                            std::chrono::milliseconds idleLimit = {});

// Lists a started process that a coroutine awaits outside run() (a helper kept for many
// requests) for as long as the guard lives: inProgress(), killAll() and endAll() count it,
// kill it and wait for it like a run of their own.
class Awaited
{
public:
    explicit Awaited(QProcess &process);
    ~Awaited();
    Awaited(const Awaited &) = delete;
    Awaited &operator=(const Awaited &) = delete;

private:
    struct Entry;
    std::unique_ptr<Entry> m_entry;
};

// How many runs have not ended yet. A run ends when its program has exited and the event loop
// has told it so: the coroutines awaiting it need that loop to go on.
int inProgress();

// Kills the program of every run that is running now. A program still being started is not
// touched; once it runs, a later call kills it.
void killAll();

// Kills the program of every run and runs the event loop until each run has ended and the
// coroutines awaiting it have gone on, at most for `limit`: for a program at its end (and a test
// at the end of a case), so that no coroutine is left waiting on a child that is gone. True when
// none is left.
bool endAll(std::chrono::milliseconds limit);

} // namespace ProcessRunner
