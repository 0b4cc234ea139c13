#include "process/ChildLaunch.h"
#include "process/ChildProcess.h"
#include "process/ProcessRunner.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace {

const QUrl shell = QUrl::fromLocalFile(QStringLiteral("/bin/sh"));

// After -c and the script, the shell takes the next word as $0. The extra "sh" fills that place,
// so that extra begins at $1; without it "$@" would lack the first argument.
std::expected<ProcessResult, ProcessError> runShell(const QString &script, const QStringList &extra = {})
{
    return QCoro::waitFor(
        ProcessRunner::run(shell, QStringList{QStringLiteral("-c"), script, QStringLiteral("sh")} + extra));
}

// Process state letter from /proc, or 0 when the process is gone.
char processState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The program name stands in parentheses and may itself contain spaces or parentheses, so the
    // last one is searched for. In "42 (sleep) S 1" it is at index 9 and the state at 11.
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && close + 2 < text.size() ? text.at(close + 2) : 0;
}

// Wraps the awaitable in a task that QCoro::waitFor can take. The process is held by reference and
// must outlive the task.
QCoro::Task<> launch(QProcess &process)
{
    co_await ChildLaunch(process, ChildProcess::Priority::helper);
}

// Runs `arguments` in the shell `count` times, one after the other; counts the runs killed.
QCoro::Task<int> killedInTurn(QStringList arguments, int count)
{
    // The arguments were taken by value, so the coroutine has its own copy when it resumes after
    // the caller has moved on.
    int killed = 0;
    for (int i = 0; i < count; ++i) {
        // g++ 12 destroys temporaries of a co_await expression twice: the task is started first.
        QCoro::Task<std::expected<ProcessResult, ProcessError>> running = ProcessRunner::run(shell, arguments);
        const auto result = co_await running;
        // A killed run still has a result, with the signal number as its status. Runs that ended
        // in an error are not counted.
        if (result && result->status == SIGKILL)
            ++killed;
    }
    co_return killed;
}

// Starts a long sleeper as the application starts its helpers, prints its pid and leaves
// without any clean-up, as a crashing application would.
int orphanHelper(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QProcess sleeper;
    ChildProcess::configure(sleeper);
    sleeper.setProgram(QStringLiteral("/bin/sleep"));
    sleeper.setArguments({QStringLiteral("1000")});
    QCoro::waitFor(launch(sleeper));
    // Nothing has been printed at this point, so the waiting test finds no pid and fails there.
    if (!sleeper.waitForStarted())
        return 2;
    std::printf("%lld\n", static_cast<long long>(sleeper.processId()));
    // _exit does not flush stdio, and output to a pipe is buffered, so the pid would be lost
    // without this. _exit also skips the QProcess destructor, which would kill the sleeper itself
    // and leave the test proving nothing.
    std::fflush(stdout);
    ::_exit(0);
}

} // namespace

class TestProcessRunner : public QObject
{
    Q_OBJECT

private slots:
    void silentSuccess()
    {
        const auto result = runShell(QStringLiteral("exit 0"));
        QVERIFY(result.has_value());
        QCOMPARE(result->status, 0);
        QVERIFY(result->standardOutput.isEmpty());
        QVERIFY(result->standardError.isEmpty());
    }

    void failureIsAResult()
    {
        // A non-zero exit is no ProcessError, and what was written before it is kept, each stream
        // apart.
        const auto result = runShell(QStringLiteral("echo partial; echo 'went wrong' >&2; exit 1"));
        QVERIFY(result.has_value());
        QCOMPARE(result->status, 1);
        QCOMPARE(result->standardOutput, QByteArray("partial\n"));
        QCOMPARE(result->standardError, QByteArray("went wrong\n"));
    }

    void killedBySignalReportsTheSignal()
    {
        // $$ is the shell's own pid, so it kills itself. The status then holds the signal number,
        // and the output from before the kill must still arrive.
        const auto result = runShell(QStringLiteral("echo before; kill -KILL $$"));
        QVERIFY(result.has_value());
        QCOMPARE(result->status, SIGKILL);
        QCOMPARE(result->standardOutput, QByteArray("before\n"));
    }

    void largeOutputs_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<qsizetype>("outSize");
        QTest::addColumn<qsizetype>("errSize");
        // A pipe holds far less than this, so the program stalls unless standard error is read
        // while it runs. The 5 bytes of "done" and its newline are written only after that.
        QTest::newRow("many megabytes on standard error")
            << QStringLiteral("head -c 24000000 /dev/zero >&2; echo done") << qsizetype(5) << qsizetype(24000000);
        // The & lets both streams fill together: reading one to its end before the other would
        // hang. wait keeps the shell alive until the background part is done.
        QTest::newRow("both streams at once")
            << QStringLiteral("head -c 9000000 /dev/zero >&2 & head -c 11000000 /dev/zero; wait") << qsizetype(11000000)
            << qsizetype(9000000);
        // The last bytes may still be in the pipes when the program exits and must be collected
        // afterwards. The two sizes differ by one, so swapped streams would show.
        QTest::newRow("written just before exit")
            << QStringLiteral("head -c 70000 /dev/zero; head -c 70001 /dev/zero >&2; exit 3") << qsizetype(70000)
            << qsizetype(70001);
    }

    void largeOutputs()
    {
        QFETCH(QString, script);
        QFETCH(qsizetype, outSize);
        QFETCH(qsizetype, errSize);
        const auto result = runShell(script);
        QVERIFY(result.has_value());
        // The status is not compared, since the last row exits with 3 on purpose.
        QCOMPARE(result->standardOutput.size(), outSize);
        QCOMPARE(result->standardError.size(), errSize);
    }

    // A program silent for longer than the idle limit is killed and reported; one that keeps
    // writing may run well past the limit.
    void idleLimit_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QByteArray>("output");
        // exec puts sleep in the shell's place, so the kill hits the sleeper and leaves no child
        // behind. One early line does not save the program: the silence after it counts.
        QTest::newRow("silent program is stopped")
            << QStringLiteral("echo started; exec sleep 30") << 300 << true << QByteArray();
        // Twelve pauses of 0.1 s add up to about 1.2 s, past the limit of 1000 ms, but no single
        // pause comes near it. The numbers go to standard error, so that stream counts as activity
        // too.
        QTest::newRow("steady output keeps it going")
            << QStringLiteral("for i in 1 2 3 4 5 6 7 8 9 10 11 12; do echo $i >&2; sleep 0.1; done; echo end") << 1000
            << false << QByteArray("end\n");
    }
    void idleLimit()
    {
        QFETCH(QString, script);
        QFETCH(int, limitMs);
        QFETCH(bool, stopped);
        QFETCH(QByteArray, output);
        const auto result = QCoro::waitFor(
            ProcessRunner::run(shell, {QStringLiteral("-c"), script}, std::chrono::milliseconds(limitMs)));
        QCOMPARE(result.has_value(), !stopped);
        if (stopped) {
            QCOMPARE(result.error().error, QProcess::Timedout);
            QVERIFY(!result.error().errorDescription().isEmpty());
        } else {
            QCOMPARE(result->status, 0);
            QCOMPARE(result->standardOutput, output);
        }
    }

    void standardInputIsEmpty()
    {
        // Without arguments cat copies its standard input until the end. It would wait for ever on
        // an open input, so a clean exit shows that it met the end at once.
        const auto result = QCoro::waitFor(ProcessRunner::run(QUrl::fromLocalFile(QStringLiteral("/bin/cat")), {}));
        QVERIFY(result.has_value());
        QCOMPARE(result->status, 0);
        QVERIFY(result->standardOutput.isEmpty());
    }

    // Helpers yield to the window and to nothing else.
    void helpersRunAtLowerPriority()
    {
        // The priority is lowered by the parent just after the start: read a little later.
        const auto result = runShell(QStringLiteral("sleep 0.3; cut -d' ' -f19 /proc/$$/stat"));
        QVERIFY(result.has_value());
        // Field 19 of the stat line is the nice value. Splitting at spaces works because the
        // program name, sh, contains none.
        QCOMPARE(result->standardOutput.trimmed(),
                 QByteArray::number(ChildProcess::niceness(ChildProcess::Priority::helper)));
        // Keeps the comparison above from passing with a helper niceness of 0, which would lower
        // nothing.
        QVERIFY(ChildProcess::niceness(ChildProcess::Priority::helper) >= 5);
    }

    void argumentsArriveUnchanged_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::newRow("spaces") << QStringLiteral("/tmp/My Music/a b.flac");
        QTest::newRow("quotes") << QStringLiteral("it's \"quoted\".mp3");
        QTest::newRow("leading dash") << QStringLiteral("-i");
        QTest::newRow("newline") << QStringLiteral("first\nsecond");
        // If the program were started through a shell's own parsing, this would run commands
        // instead of arriving as text.
        QTest::newRow("shell syntax") << QStringLiteral("$(touch /tmp/pwned) `id` *; | & > x");
        // An empty argument must keep its place; if it were dropped, "next" would move up.
        QTest::newRow("empty") << QString();
        QTest::newRow("unicode") << QStringLiteral("Ünïcödé ♫ 音楽.wav");
    }

    void argumentsArriveUnchanged()
    {
        QFETCH(QString, argument);
        // printf repeats its format for each argument and closes each with a zero byte, the one
        // byte an argument cannot contain. Boundaries thus stay visible even with newlines: the
        // empty row gives a zero byte, "next" and another zero byte.
        const auto result = runShell(QStringLiteral("printf '%s\\0' \"$@\""), {argument, QStringLiteral("next")});
        QVERIFY(result.has_value());
        QCOMPARE(result->standardOutput, argument.toUtf8() + '\0' + QByteArray("next") + '\0');
    }

    void launchFailures_data()
    {
        QTemporaryDir dir;
        QTest::addColumn<QString>("program");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/ffprobe");
        // A marker, not a path: launchFailures replaces it with a file in its own temporary
        // folder, which exists while that test runs.
        QTest::newRow("not executable") << QStringLiteral("NOT_EXECUTABLE");
        QTest::newRow("a folder") << QStringLiteral("/tmp");
    }

    void launchFailures()
    {
        QFETCH(QString, program);
        QTemporaryDir dir;
        if (program == QStringLiteral("NOT_EXECUTABLE")) {
            program = dir.filePath(QStringLiteral("ffprobe"));
            QFile file(program);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\nexit 0\n");
            file.close();
            // The script itself is valid, so the missing execute permission is what stops it.
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        }
        const auto result = QCoro::waitFor(ProcessRunner::run(QUrl::fromLocalFile(program), {}));
        QVERIFY(!result.has_value());
        QCOMPARE(result.error().error, QProcess::FailedToStart);
        QVERIFY(!result.error().errorDescription().isEmpty());
    }

    void runsAtOnce()
    {
        // Several runs in flight share nothing; each gets its own output.
        std::vector<QCoro::Task<std::expected<ProcessResult, ProcessError>>> tasks;
        // A QCoro task starts running when it is created, so the eight runs sleep side by side
        // before the first wait.
        for (int i = 0; i < 8; ++i)
            tasks.push_back(
                ProcessRunner::run(shell, {QStringLiteral("-c"), QStringLiteral("sleep 0.2; echo %1").arg(i)}));
        for (int i = 0; i < 8; ++i) {
            // The waits follow the order of starting, not of ending: a finished task keeps its
            // result until it is asked for.
            const auto result = QCoro::waitFor(tasks[i]);
            QVERIFY(result.has_value());
            QCOMPARE(result->standardOutput, QByteArray::number(i) + '\n');
        }
    }

    // endAll() kills every run, also one that a coroutine starts once its first run was killed,
    // and returns when the runs and the coroutines awaiting them have ended: a program at its
    // end leaves no child and no coroutine waiting on one behind.
    void endAllLeavesNothingWaiting()
    {
        // The count covers the whole process, so a run left over from an earlier test would spoil
        // the numbers below.
        QCOMPARE(ProcessRunner::inProgress(), 0);
        const QStringList sleeper{QStringLiteral("-c"), QStringLiteral("exec sleep 60")};
        std::vector<QCoro::Task<std::expected<ProcessResult, ProcessError>>> tasks;
        for (int i = 0; i < 3; ++i)
            tasks.push_back(ProcessRunner::run(shell, sleeper));
        QCoro::Task<int> inTurn = killedInTurn(sleeper, 2);
        // Three tasks plus the first run of killedInTurn; its second starts only when the first
        // has ended.
        QCOMPARE(ProcessRunner::inProgress(), 4);

        // Five runs are killed in all: the four in progress and the one killedInTurn starts
        // meanwhile. The limit of 30 s is shorter than the 60 s sleep, so the sleepers cannot end
        // by themselves in time.
        QVERIFY(ProcessRunner::endAll(std::chrono::seconds(30)));
        QCOMPARE(ProcessRunner::inProgress(), 0);
        for (auto &task : tasks) {
            // Asked before waitFor, which would otherwise wait for a task that was still suspended
            // and hide it.
            QVERIFY(task.isReady());
            const auto result = QCoro::waitFor(task);
            QVERIFY(result.has_value());
            QCOMPARE(result->status, SIGKILL);
        }
        QVERIFY(inTurn.isReady());
        QCOMPARE(QCoro::waitFor(inTurn), 2);

        // endAll is not final: later runs start and finish as usual.
        const auto after = runShell(QStringLiteral("echo still runs"));
        QVERIFY(after.has_value());
        QCOMPARE(after->standardOutput, QByteArray("still runs\n"));
        QCOMPARE(ProcessRunner::inProgress(), 0);
    }

    // The start of a child blocks the starting thread until the child's program begins; here
    // the child begins it only once the awaiting thread's timer has fired five times, which its
    // event loop can do only if it keeps running meanwhile (ten seconds without: the child gives up).
    void slowStartLeavesTheCallerFree()
    {
        int gate[2];
        QVERIFY(::pipe2(gate, O_CLOEXEC) == 0);
        const int gateIn = gate[0];
        QProcess process;
        ChildProcess::configure(process);
        process.setChildProcessModifier([gateIn] {
            pollfd opened{gateIn, POLLIN, 0};
            if (::poll(&opened, 1, 10000) != 1)
                ::_exit(99);
        });
        process.setProgram(QStringLiteral("/bin/echo"));
        process.setArguments({QStringLiteral("out")});
        QSignalSpy finished(&process, &QProcess::finished);
        constexpr int opensAt = 5;
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&ticks, gate] {
            if (++ticks == opensAt)
                (void)!::write(gate[1], "x", 1);
        });
        ticker.start(20);
        QCoro::waitFor(launch(process));
        ticker.stop();
        ::close(gate[0]);
        ::close(gate[1]);
        QVERIFY2(ticks >= opensAt, qPrintable(QString::number(ticks)));
        QCOMPARE(process.thread(), QThread::currentThread());
        // The child may have ended, and the caller's loop taken its end, before the launch returned.
        QVERIFY(!finished.isEmpty() || finished.wait(5000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(process.readAllStandardOutput(), QByteArray("out\n"));
    }

    void childDiesWithTheApplication()
    {
        QProcess helper;
        // Starts this same executable in its other role; main sends it to orphanHelper.
        helper.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--orphan-helper")});
        QVERIFY(helper.waitForFinished(10000));
        bool ok = false;
        const qint64 sleeper = helper.readAllStandardOutput().trimmed().toLongLong(&ok);
        // An empty output fails the conversion, so a helper that could not start its sleeper is
        // caught here.
        QVERIFY(ok && sleeper > 0);
        // Gone, or a zombie waiting for a reaper: either way no longer running.
        QTRY_VERIFY_WITH_TIMEOUT(processState(sleeper) == 0 || processState(sleeper) == 'Z', 5000);
    }
};

// Written out instead of a QTEST macro because the option must be handled before Qt Test reads the
// arguments. The check also comes before the QCoreApplication, since orphanHelper creates its own
// and a process may have only one.
int main(int argc, char **argv)
{
    if (argc == 2 && qstrcmp(argv[1], "--orphan-helper") == 0)
        return orphanHelper(argc, argv);
    QCoreApplication app(argc, argv);
    TestProcessRunner test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_processrunner.moc"
