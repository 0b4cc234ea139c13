// Faults injected while a batch runs, each through the window's model and through the built
// pelorin-cli alike: ffmpeg killed from outside, the destination filling up, deleted or made
// read-only, a source deleted or truncated while ffmpeg reads it, and too few descriptors for
// sixteen jobs. Every file ends with its own outcome, the others convert, no part file stays,
// nothing crashes and nothing hangs.
#include "ModelFixture.h"

#include "CliRun.h"
#include "MediaFixtures.h"
#include "TestFiles.h"
#include "TestHelpers.h"
#include "ThrottledTools.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

enum class Runner { model, cli };

// What became of one source.
struct Outcome
{
    QString status; // "done", "failed" or "cancelled"
    QString message;
    QString output;
};

struct Batch
{
    QStringList sources;
    QString destination;
    OutputFormat format = OutputFormat::mp3;
    int jobs = 2;
    // Where ffmpeg and ffprobe are; empty: the system's.
    QString tools;
    // RLIMIT_NOFILE for the converting process while the batch runs; 0 leaves it.
    rlim_t descriptorLimit = 0;
    // Called about every 20 ms while the batch runs, with the process whose children the jobs are.
    std::function<void(qint64 converter)> duringBatch = [](qint64) {};
    // When set: called once the batch is over, then the program starts once more over the same
    // journal, as the next launch would.
    std::function<void()> beforeRestart;
    // Outputs the fault itself took away after they were done.
    QStringList outputsRemoved;
};

struct BatchResult
{
    bool ended = false;
    bool crashed = false;
    QMap<QString, Outcome> outcomes; // by source path
    QString diagnostics;
    QStringList notes; // what the batch said beside its files
};

constexpr int batchLimitMs = 180000;

// The ffmpeg processes whose parent is `parent` and that still run, with their input files (a
// run of several short files reads several).
QMap<qint64, QStringList> runningFFmpegOf(qint64 parent)
{
    QMap<qint64, QStringList> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QByteArray stat = contents(QStringLiteral("/proc/%1/stat").arg(pid));
        const qsizetype open = stat.indexOf('('), close = stat.lastIndexOf(')');
        if (open < 0 || close < 0 || stat.mid(open + 1, close - open - 1) != "ffmpeg")
            continue;
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (fields.size() < 2 || fields.at(0) == "Z" || fields.at(1).toLongLong() != parent)
            continue;
        const QList<QByteArray> arguments = contents(QStringLiteral("/proc/%1/cmdline").arg(pid)).split('\0');
        QStringList inputs;
        for (qsizetype at = 0; at + 1 < arguments.size(); ++at)
            if (arguments.at(at) == "-i")
                inputs << QFile::decodeName(arguments.at(at + 1));
        if (!inputs.isEmpty())
            found.insert(pid, inputs);
    }
    return found;
}

// The files of runs that convert one file each; a run of several files that fails sends its
// files back to be converted one per run, so they end as their own runs end.
QStringList readAlone(const QMap<qint64, QStringList> &runs)
{
    QStringList files;
    for (const QStringList &inputs : runs)
        if (inputs.size() == 1)
            files << inputs;
    return files;
}

// Whether process `pid` has `path` open: ffmpeg is reading it.
bool hasOpen(qint64 pid, const QString &path)
{
    const QString folder = QStringLiteral("/proc/%1/fd").arg(pid);
    const QStringList descriptors =
        QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &fd : descriptors) {
        if (QFileInfo(folder + QLatin1Char('/') + fd).symLinkTarget() == path)
            return true;
    }
    return false;
}

// Lowers this process's descriptor limit until the guard goes.
auto lowerDescriptorLimit(rlim_t limit)
{
    rlimit original{};
    ::getrlimit(RLIMIT_NOFILE, &original);
    if (limit > 0) {
        rlimit lowered = original;
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    return qScopeGuard([original] { ::setrlimit(RLIMIT_NOFILE, &original); });
}

BatchResult runInModel(const Batch &batch)
{
    ModelFixture f([&](Preferences &p) {
        p.setFormat(batch.format);
        p.setOutputLocation(OutputLocation::customFolder);
        p.setOutputFolderPath(batch.destination);
        p.setPreserveFolderStructure(false);
        p.setMaxConcurrentJobs(batch.jobs);
        p.setPlaySoundWhenDone(false);
        if (!batch.tools.isEmpty())
            p.setCustomFFmpegPath(batch.tools);
    });
    AppModel &model = *f.model;
    BatchResult result;
    {
        const auto restore = lowerDescriptorLimit(batch.descriptorLimit);
        QList<ScannedFile> files;
        for (const QString &source : batch.sources)
            files.append({QUrl::fromLocalFile(source), std::nullopt});
        model.append(files);
        if (!QTest::qWaitFor([&] { return model.isAnalysisIdle(); }, batchLimitMs))
            return result;
        model.start();
        const QDeadlineTimer deadline(batchLimitMs);
        while (model.isConverting() && !deadline.hasExpired()) {
            QTest::qWait(20);
            batch.duringBatch(QCoreApplication::applicationPid());
        }
        result.ended = !model.isConverting();
    }
    for (const auto &item : model.items()) {
        Outcome outcome;
        const ConversionStatus &status = item->status();
        outcome.status = status.is(ConversionStatus::done) ? QStringLiteral("done")
            : status.is(ConversionStatus::failed)          ? QStringLiteral("failed")
            : status.is(ConversionStatus::cancelled)       ? QStringLiteral("cancelled")
                                                           : QStringLiteral("unfinished");
        outcome.message = status.message();
        if (item->outputURL())
            outcome.output = item->outputURL()->toLocalFile();
        result.outcomes.insert(item->url().toLocalFile(), outcome);
    }
    result.notes = model.batchNotes();
    if (!model.reservedOutputs().isEmpty())
        result.diagnostics = QStringLiteral("output names still reserved");
    if (batch.beforeRestart) {
        f.model.reset();
        batch.beforeRestart();
        f.model = std::make_unique<AppModel>(f.options());
    }
    if (!filesUnder(f.journalDirectory()).isEmpty())
        result.diagnostics += QStringLiteral(" a journal was left");
    return result;
}

BatchResult runInCli(const Batch &batch, const QString &home)
{
    QStringList arguments{QStringLiteral("convert"),   QStringLiteral("-f"),     batch.format.id(),
                          QStringLiteral("-o"),        batch.destination,        QStringLiteral("-j"),
                          QString::number(batch.jobs), QStringLiteral("--quiet")};
    if (!batch.tools.isEmpty())
        arguments << QStringLiteral("--ffmpeg") << batch.tools;
    arguments << batch.sources;

    QProcess process;
    prepareCli(process, arguments, home);
    process.setStandardInputFile(QProcess::nullDevice());
    if (batch.descriptorLimit > 0) {
        // The shell sets the limit and becomes pelorin-cli, with the same process id.
        process.setProgram(QStringLiteral("/bin/sh"));
        process.setArguments(
            QStringList{QStringLiteral("-c"),
                        QStringLiteral("ulimit -n %1 && exec \"$0\" \"$@\"").arg(batch.descriptorLimit), cliProgram()}
            + arguments);
        // Descriptors the test inherited (from ctest, say) would count against the program's
        // limit, as a shell at a terminal passes none.
        process.setChildProcessModifier([] {
            for (int fd = 3; fd < 1024; ++fd)
                ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        });
    }
    process.start();
    BatchResult result;
    if (!process.waitForStarted())
        return result;
    const QDeadlineTimer deadline(batchLimitMs);
    while (!process.waitForFinished(20) && !deadline.hasExpired())
        batch.duringBatch(process.processId());
    result.ended = process.state() == QProcess::NotRunning;
    if (!result.ended) {
        process.kill();
        process.waitForFinished();
    }
    result.crashed = process.exitStatus() == QProcess::CrashExit || process.exitCode() > 1;
    result.diagnostics = QString::fromUtf8(process.readAllStandardError());
    for (const QString &line : result.diagnostics.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("note: ")))
            result.notes << line.mid(6);
    const QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        Outcome outcome{fields.value(0)};
        (outcome.status == QLatin1String("done") ? outcome.output : outcome.message) = fields.value(2);
        result.outcomes.insert(fields.value(1), outcome);
    }
    if (batch.beforeRestart) {
        batch.beforeRestart();
        process.setProgram(cliProgram());
        process.setArguments({QStringLiteral("probe"), batch.sources.first()});
        process.start();
        process.waitForFinished();
    }
    if (!filesUnder(home + QStringLiteral("/data/Pelorin/journal")).isEmpty())
        result.diagnostics += QStringLiteral(" a journal was left");
    return result;
}

QString describe(const BatchResult &result)
{
    QStringList lines{result.diagnostics};
    for (auto it = result.outcomes.cbegin(); it != result.outcomes.cend(); ++it)
        lines << it.key() + QStringLiteral(": ") + it->status + QLatin1Char(' ') + it->message + it->output;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

Q_DECLARE_METATYPE(Runner)

class TestFaults : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_tone; // 3 s, read in 1.5 s by the throttled ffmpeg
    QString m_shortTone;
    QString m_longTone;
    int m_caseCounter = 0;

    QString newFolder(const QString &name)
    {
        const QString folder = m_root.filePath(QStringLiteral("%1-%2").arg(name).arg(++m_caseCounter));
        QDir().mkpath(folder);
        return folder;
    }

    // `count` copies of `source` in a new folder, named 01.wav, 02.wav, …
    QStringList sources(int count, const QString &source)
    {
        const QString folder = newFolder(QStringLiteral("sources"));
        QStringList paths;
        for (int i = 1; i <= count; ++i) {
            const QString path = folder + QStringLiteral("/%1.wav").arg(i, 2, 10, QLatin1Char('0'));
            if (!QFile::copy(source, path))
                return {};
            paths << path;
        }
        return paths;
    }

    BatchResult run(Runner runner, const Batch &batch)
    {
        return runner == Runner::model ? runInModel(batch) : runInCli(batch, newFolder(QStringLiteral("home")));
    }

    // What holds after every fault: the batch ended by itself, nothing crashed, every source has
    // its outcome, every done output is there, every failure says something of its own and
    // names no part file, and no part file or journal is left anywhere.
    static void checkEveryFileAccounted(const Batch &batch, const BatchResult &result)
    {
        QVERIFY2(result.ended, "the batch hung");
        QVERIFY2(!result.crashed, qPrintable(describe(result)));
        QStringList expected = batch.sources;
        expected.sort();
        QCOMPARE(result.outcomes.keys(), expected);
        for (auto it = result.outcomes.cbegin(); it != result.outcomes.cend(); ++it) {
            if (it->status == QLatin1String("done")) {
                if (!batch.outputsRemoved.contains(it->output))
                    QVERIFY2(QFileInfo(it->output).size() > 0, qPrintable(describe(result)));
                continue;
            }
            QCOMPARE(it->status, QStringLiteral("failed"));
            QVERIFY2(!it->message.trimmed().isEmpty(), qPrintable(describe(result)));
            QVERIFY2(!it->message.contains(QLatin1String(".pelorin-part-")), qPrintable(it->message));
        }
        if (QFileInfo::exists(batch.destination))
            QCOMPARE(partFilesUnder(batch.destination), QStringList());
        QCOMPARE(partFilesUnder(QFileInfo(batch.sources.first()).path()), QStringList());
        QVERIFY2(!result.diagnostics.contains(QLatin1String("a journal was left")), qPrintable(result.diagnostics));
        QVERIFY2(!result.diagnostics.contains(QLatin1String("reserved")), qPrintable(result.diagnostics));
    }

    static void addRunners()
    {
        QTest::addColumn<Runner>("runner");
        QTest::newRow("model") << Runner::model;
        QTest::newRow("pelorin-cli") << Runner::cli;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(cliProgram()).isExecutable(), qPrintable(cliProgram()));
        MediaFixtures fixtures(m_root.filePath(QStringLiteral("fixtures")));
        m_tone = fixtures.toneWav(QStringLiteral("tone.wav"), 3.0);
        m_shortTone = fixtures.toneWav(QStringLiteral("short.wav"), 0.3);
        // 10 s of 16-bit stereo PCM: about 1.7 MB, more than the small disk below holds.
        m_longTone = fixtures.toneWav(QStringLiteral("long.wav"), 10.0);
        QVERIFY(!m_tone.isEmpty() && !m_shortTone.isEmpty() && !m_longTone.isEmpty());
    }

    void ffmpegKilledFromOutside_data() { addRunners(); }
    void ffmpegKilledFromOutside()
    {
        QFETCH(Runner, runner);
        Batch batch;
        batch.sources = sources(8, m_tone);
        batch.destination = newFolder(QStringLiteral("out"));
        batch.tools = throttledTools(newFolder(QStringLiteral("tools")), 2);
        batch.jobs = 3;
        // Files whose own run was killed; a killed run of several files sends its files back to
        // runs of their own.
        QSet<QString> killed;
        int kills = 0;
        QElapsedTimer sinceKill;
        sinceKill.start();
        batch.duringBatch = [&](qint64 converter) {
            if (kills >= 3 || sinceKill.elapsed() < 400)
                return;
            const QMap<qint64, QStringList> running = runningFFmpegOf(converter);
            if (running.isEmpty())
                return;
            const auto victim = std::next(running.cbegin(), QRandomGenerator::global()->bounded(running.size()));
            if (::kill(pid_t(victim.key()), SIGKILL) == 0) {
                if (victim.value().size() == 1)
                    killed.insert(victim.value().first());
                ++kills;
                sinceKill.restart();
            }
        };
        const BatchResult result = run(runner, batch);
        checkEveryFileAccounted(batch, result);
        QVERIFY2(kills > 0, "no ffmpeg was running to be killed");
        for (auto it = result.outcomes.cbegin(); it != result.outcomes.cend(); ++it) {
            if (!killed.contains(it.key())) {
                QVERIFY2(it->status == QLatin1String("done"), qPrintable(describe(result)));
                continue;
            }
            QCOMPARE(it->status, QStringLiteral("failed"));
            QVERIFY2(it->message.contains(QLatin1String("signal 9")), qPrintable(it->message));
        }
    }

    void destinationFillsUp_data() { addRunners(); }
    void destinationFillsUp()
    {
        QFETCH(Runner, runner);
        const QString disk = newFolder(QStringLiteral("disk"));
        if (::geteuid() != 0)
            QSKIP("mounting a tmpfs needs root");
        QProcess mount;
        mount.start(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=1m"),
                     QStringLiteral("tmpfs"), disk});
        if (!mount.waitForFinished(10000) || mount.exitCode() != 0)
            QSKIP(qPrintable(QStringLiteral("tmpfs could not be mounted here: ")
                             + QString::fromLocal8Bit(mount.readAllStandardError())));
        const auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {disk}); });
        QFile kept(disk + QStringLiteral("/kept.txt"));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("already here");
        kept.close();

        Batch batch;
        batch.sources = sources(6, m_shortTone);
        const QString big = QFileInfo(batch.sources.first()).path() + QStringLiteral("/00-big.wav");
        QVERIFY(QFile::copy(m_longTone, big));
        batch.sources.prepend(big);
        batch.destination = disk;
        batch.format = OutputFormat::wav;
        batch.jobs = 3;
        const BatchResult result = run(runner, batch);
        checkEveryFileAccounted(batch, result);
        QCOMPARE(result.outcomes.value(big).status, QStringLiteral("failed"));
        int done = 0;
        for (auto it = result.outcomes.cbegin(); it != result.outcomes.cend(); ++it) {
            if (it->status == QLatin1String("done"))
                ++done;
            else
                QVERIFY2(it->message.contains(QLatin1String("No space left on device")), qPrintable(it->message));
        }
        // The failed file's space is free again: what comes after it fits.
        QVERIFY2(done > 0, qPrintable(describe(result)));
        QCOMPARE(contents(disk + QStringLiteral("/kept.txt")), QByteArray("already here"));
        QCOMPARE(contents(big), contents(m_longTone));
    }

    void destinationDeletedWhileConverting_data() { addRunners(); }
    void destinationDeletedWhileConverting()
    {
        QFETCH(Runner, runner);
        Batch batch;
        batch.sources = sources(6, m_tone);
        batch.destination = newFolder(QStringLiteral("out")) + QStringLiteral("/converted");
        batch.tools = throttledTools(newFolder(QStringLiteral("tools")), 2);
        batch.jobs = 2;
        QStringList hit;
        int hitRuns = 0;
        batch.duringBatch = [&](qint64 converter) {
            if (hitRuns > 0 || !QFileInfo::exists(batch.destination))
                return;
            const QMap<qint64, QStringList> running = runningFFmpegOf(converter);
            if (running.size() < 2 || partFilesUnder(batch.destination).size() < 2)
                return;
            hitRuns = int(running.size());
            hit = readAlone(running);
            for (const QString &file : filesUnder(batch.destination))
                batch.outputsRemoved << QDir(batch.destination).filePath(file);
            QDir(batch.destination).removeRecursively();
        };
        const BatchResult result = run(runner, batch);
        checkEveryFileAccounted(batch, result);
        QCOMPARE(hitRuns, 2);
        for (auto it = result.outcomes.cbegin(); it != result.outcomes.cend(); ++it) {
            if (hit.contains(it.key())) {
                QCOMPARE(it->status, QStringLiteral("failed"));
                QVERIFY2(it->message.contains(QLatin1String("No such file or directory")), qPrintable(it->message));
            } else {
                // Done before the deletion, or launched after it into the folder made again.
                QVERIFY2(it->status == QLatin1String("done"), qPrintable(describe(result)));
                if (!batch.outputsRemoved.contains(it->output))
                    QVERIFY(QFileInfo::exists(it->output));
            }
        }
    }

    void destinationMadeReadOnlyWhileConverting_data() { addRunners(); }
    void destinationMadeReadOnlyWhileConverting()
    {
        QFETCH(Runner, runner);
        Batch batch;
        batch.sources = sources(5, m_tone);
        batch.destination = newFolder(QStringLiteral("out"));
        batch.tools = throttledTools(newFolder(QStringLiteral("tools")), 2);
        batch.jobs = 2;
        // Root writes through permission bits; the immutable flag stops it too, where the file
        // system has one.
        const QByteArray folder = QFile::encodeName(batch.destination);
        const auto setImmutable = [&](bool on) {
            const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            bool set = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            set = set && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
            if (fd >= 0)
                ::close(fd);
            return set;
        };
        if (::geteuid() == 0) {
            if (!setImmutable(true))
                QSKIP("the destination's file system has no immutable flag, and root ignores permissions");
            setImmutable(false);
        }
        const auto writable = [&] {
            if (::geteuid() == 0)
                setImmutable(false);
            QFile::setPermissions(batch.destination, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        };
        const auto restore = qScopeGuard(writable);
        // Part files written before the change cannot be deleted until the folder is writable
        // again: they stay journalled, and the next start deletes them.
        batch.beforeRestart = writable;
        int hitRuns = 0;
        batch.duringBatch = [&](qint64 converter) {
            if (hitRuns > 0)
                return;
            const QMap<qint64, QStringList> running = runningFFmpegOf(converter);
            if (running.size() < 2 || partFilesUnder(batch.destination).size() < 2)
                return;
            hitRuns = int(running.size());
            if (::geteuid() == 0)
                setImmutable(true);
            else
                QFile::setPermissions(batch.destination, QFile::ReadOwner | QFile::ExeOwner);
        };
        const BatchResult result = run(runner, batch);
        checkEveryFileAccounted(batch, result);
        QCOMPARE(hitRuns, 2);
        for (auto it = result.outcomes.cbegin(); it != result.outcomes.cend(); ++it) {
            QCOMPARE(it->status, QStringLiteral("failed"));
            const bool refused = it->message.contains(QLatin1String("Operation not permitted"))
                || it->message.contains(QLatin1String("Permission denied"));
            QVERIFY2(refused, qPrintable(it->message));
        }
    }

    void sourceChangedWhileRead_data()
    {
        QTest::addColumn<Runner>("runner");
        QTest::addColumn<bool>("truncate");
        QTest::newRow("model, deleted") << Runner::model << false;
        QTest::newRow("model, truncated") << Runner::model << true;
        QTest::newRow("pelorin-cli, deleted") << Runner::cli << false;
        QTest::newRow("pelorin-cli, truncated") << Runner::cli << true;
    }
    void sourceChangedWhileRead()
    {
        QFETCH(Runner, runner);
        QFETCH(bool, truncate);
        Batch batch;
        batch.sources = sources(4, m_tone);
        batch.destination = newFolder(QStringLiteral("out"));
        batch.tools = throttledTools(newFolder(QStringLiteral("tools")), 2);
        batch.jobs = 2;
        const QString victim = batch.sources.first();
        bool changed = false;
        batch.duringBatch = [&](qint64 converter) {
            if (changed)
                return;
            qint64 reader = 0;
            const QMap<qint64, QStringList> running = runningFFmpegOf(converter);
            for (auto it = running.cbegin(); it != running.cend(); ++it)
                if (it->contains(victim))
                    reader = it.key();
            if (reader == 0 || !hasOpen(reader, victim))
                return;
            changed = truncate ? QFile(victim).resize(4096) : QFile::remove(victim);
        };
        const BatchResult result = run(runner, batch);
        checkEveryFileAccounted(batch, result);
        QVERIFY(changed);
        for (auto it = result.outcomes.cbegin(); it != result.outcomes.cend(); ++it) {
            if (it.key() == victim && truncate) {
                // ffmpeg meets an early end and exits 0: the short output must not pass for the file.
                QCOMPARE(it->status, QStringLiteral("failed"));
                QVERIFY2(it->message.contains(QLatin1String("changed while")), qPrintable(it->message));
                continue;
            }
            // A deleted file stays readable to whoever has it open: its conversion is whole.
            QVERIFY2(it->status == QLatin1String("done"), qPrintable(describe(result)));
        }
    }

    // Sixteen jobs under a low limit of open files: a run that cannot start for want of
    // descriptors waits for one that ends, said once, and every file is converted.
    void fewDescriptorsForSixteenJobs_data()
    {
        QTest::addColumn<Runner>("runner");
        QTest::addColumn<int>("limit");
        QTest::newRow("model, 64") << Runner::model << 64;
        QTest::newRow("pelorin-cli, 64") << Runner::cli << 64;
        QTest::newRow("model, 32") << Runner::model << 32;
        QTest::newRow("pelorin-cli, 32") << Runner::cli << 32;
        // So low that the analysis helpers kept for reuse hold what a conversion needs.
        QTest::newRow("model, 24") << Runner::model << 24;
        QTest::newRow("pelorin-cli, 24") << Runner::cli << 24;
        QTest::newRow("model, 20") << Runner::model << 20;
        QTest::newRow("pelorin-cli, 20") << Runner::cli << 20;
    }
    void fewDescriptorsForSixteenJobs()
    {
        QFETCH(Runner, runner);
        QFETCH(int, limit);
        Batch batch;
        batch.sources = sources(40, m_shortTone);
        batch.destination = newFolder(QStringLiteral("out"));
        batch.jobs = 16;
        batch.descriptorLimit = rlim_t(limit);
        QElapsedTimer clock;
        clock.start();
        const BatchResult result = run(runner, batch);
        checkEveryFileAccounted(batch, result);
        QStringList notDone;
        for (auto it = result.outcomes.cbegin(); it != result.outcomes.cend(); ++it)
            if (it->status != QLatin1String("done"))
                notDone << it.key() + QStringLiteral(": ") + it->status + QLatin1Char(' ') + it->message;
        QVERIFY2(notDone.isEmpty(),
                 qPrintable(notDone.join(QLatin1Char('\n')) + QLatin1Char('\n') + result.diagnostics));
        const QString fewer =
            QStringLiteral("Fewer conversions at once: the limit of open files (%1) is reached").arg(limit);
        QVERIFY2(result.notes.count(fewer) <= 1, qPrintable(result.notes.join(QLatin1Char('\n'))));
        qInfo("%d files under a limit of %d descriptors: %lld ms", int(batch.sources.size()), limit, clock.elapsed());
    }
};

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
