#include "process/ProcessRunner.h"

#include "process/ChildLaunch.h"
#include "process/ChildProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QList>
#include <QTimer>

#include <algorithm>

namespace ProcessRunner {

namespace {

QString silenceMessage(std::chrono::milliseconds idleLimit)
{
    // Whole seconds choose the plural form; a fraction of a second takes the form of zero.
    const int form = idleLimit.count() % 1000 == 0 ? int(idleLimit.count() / 1000) : 0;
    return QCoreApplication::translate("ProcessRunner", "No output for %1 seconds: the program was stopped", nullptr,
                                       form)
        .arg(QString::number(double(idleLimit.count()) / 1000.0));
}

// The runs not ended yet, on the GUI thread where every run starts.
struct Running
{
    QProcess &process;
    // Absent for a process that was back from its launch before it was listed.
    const ChildLaunch *launch = nullptr;
};

struct Runs
{
    QList<const Running *> listed;
    // Set while endAll() waits: it ends when the last run has.
    QEventLoop *ending = nullptr;
};

Runs &runs()
{
    static Runs all;
    return all;
}

// Lists a run for as long as its frame holds the process.
class Listed
{
public:
    explicit Listed(const Running &run)
        : m_run(run)
    {
        runs().listed.append(&m_run);
    }
    ~Listed()
    {
        Runs &all = runs();
        all.listed.removeOne(&m_run);
        if (all.ending && all.listed.isEmpty())
            all.ending->quit();
    }
    Listed(const Listed &) = delete;
    Listed &operator=(const Listed &) = delete;

private:
    const Running &m_run;
};

} // namespace

struct Awaited::Entry
{
    explicit Entry(QProcess &process)
        : running{process}
        , listed(running)
    {}
    const Running running;
    const Listed listed;
};

Awaited::Awaited(QProcess &process)
    : m_entry(std::make_unique<Entry>(process))
{}

Awaited::~Awaited() = default;

int inProgress()
{
    return int(runs().listed.size());
}

void killAll()
{
    for (const Running *run : std::as_const(runs().listed)) {
        // Away, the process belongs to the launcher thread.
        if (!(run->launch && run->launch->isAway()) && run->process.state() != QProcess::NotRunning)
            run->process.kill();
    }
}

bool endAll(std::chrono::milliseconds limit)
{
    Runs &all = runs();
    const QDeadlineTimer deadline(limit);
    // A coroutine that goes on after its run may start another (the next encoder to test).
    while (!all.listed.isEmpty() && !deadline.hasExpired()) {
        QEventLoop loop;
        all.ending = &loop;
        killAll();
        QTimer::singleShot(int(std::max<qint64>(deadline.remainingTime(), 0)), &loop, &QEventLoop::quit);
        loop.exec();
        all.ending = nullptr;
    }
    // The processes those runs held are deleted later: now, while there is an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return all.listed.isEmpty();
}

QCoro::Task<std::expected<ProcessResult, ProcessError>> run(QUrl program, QStringList arguments,
                                                            std::chrono::milliseconds idleLimit)
{
    ChildProcess::Owned process(new QProcess);
    ChildProcess::configure(*process);
    process->setProgram(program.toLocalFile());
    process->setArguments(arguments);

    // Both channels are read as data arrives, so a program that fills one pipe while
    // nobody reads the other cannot stall; `context` ends the connections with this frame.
    ProcessResult result;
    QObject context;
    QProcess *raw = process.get();
    // Any output shows the program is still at work and starts its allowance of silence anew.
    QTimer silence;
    silence.setSingleShot(true);
    bool silenced = false;
    QObject::connect(&silence, &QTimer::timeout, &context, [&silenced, raw] {
        silenced = true;
        raw->kill();
    });
    const auto heard = [&silence, idleLimit] {
        if (idleLimit.count() > 0)
            silence.start(idleLimit);
    };
    QObject::connect(raw, &QProcess::readyReadStandardOutput, &context, [&result, raw, heard] {
        result.standardOutput += raw->readAllStandardOutput();
        heard();
    });
    QObject::connect(raw, &QProcess::readyReadStandardError, &context, [&result, raw, heard] {
        result.standardError += raw->readAllStandardError();
        heard();
    });

    ChildLaunch launch(*process, ChildProcess::Priority::helper, QIODevice::ReadOnly);
    const Running entry{*process, &launch};
    const Listed listed(entry);
    co_await launch;
    // Started while endAll() waits: the launcher had it when the others were killed.
    if (runs().ending)
        process->kill();
    heard();
    co_await ChildProcess::exit(*process);
    silence.stop();

    if (process->error() == QProcess::FailedToStart)
        co_return std::unexpected(ProcessError{process->error(), process->errorString()});
    if (silenced)
        co_return std::unexpected(ProcessError{QProcess::Timedout, silenceMessage(idleLimit)});

    // Whatever arrived with the end of the process and was not announced yet.
    result.standardOutput += process->readAllStandardOutput();
    result.standardError += process->readAllStandardError();
    result.status = process->exitCode();
    co_return result;
}

} // namespace ProcessRunner
