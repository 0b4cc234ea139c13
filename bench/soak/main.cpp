// One long batch, watched from outside: the process's resident memory, open descriptors,
// threads and unreaped children, and the time per file, at every thousand files finished.
// Either pelorin-cli converts the folder, or the window's model does in this process (with
// the recording fakes for the desktop services). See run.sh.
//
//   pelorin-bench-soak cli PELORIN_CLI OUTPUT_FOLDER SOURCE_FOLDER
//   pelorin-bench-soak model OUTPUT_FOLDER SOURCE_FOLDER
#include "model/AppModel.h"
#include "platform/fakes/FakePlatformServices.h"
#include "settings/Preferences.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int reportEvery = 1000;
constexpr int jobs = 2;

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One reading of the watched process; resident memory and the thread count are -1 when its status
// could not be read.
struct Sample
{
    qint64 residentKiB = 0;
    qint64 descriptors = 0;
    qint64 threads = 0;
    qint64 zombies = 0;
};

// Finds the line that begins with the name and a colon and takes the first number after it: a
// VmRSS line with 51200 kB gives 51200. A field that is missing, as in an empty status, gives -1.
qint64 statusField(const QByteArray &status, const QByteArray &name)
{
    for (const QByteArray &line : status.split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

Sample sample(qint64 pid)
{
    Sample s;
    const QByteArray status = contents(QStringLiteral("/proc/%1/status").arg(pid));
    s.residentKiB = statusField(status, "VmRSS");
    s.threads = statusField(status, "Threads");
    // Each open descriptor is one entry in the fd folder. QDir::System is needed to count pipes
    // and sockets, which are neither regular files nor folders.
    s.descriptors = QDir(QStringLiteral("/proc/%1/fd").arg(pid))
                        .entryList(QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot)
                        .size();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 child = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QByteArray stat = contents(QStringLiteral("/proc/%1/stat").arg(child));
        // The command name stands in parentheses and may itself hold spaces or parentheses, so
        // splitting starts after the last closing one: "812 (a) b) Z 700" leaves "Z 700", the
        // state first and the parent second.
        const qsizetype close = stat.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (fields.size() > 1 && fields.at(0) == "Z" && fields.at(1).toLongLong() == pid)
            ++s.zombies;
    }
    return s;
}

// Prints one line per thousand files and the verdicts at the end.
class Report
{
public:
    explicit Report(qint64 pid)
        : m_pid(pid)
    {
        m_clock.start();
        m_blockStart = 0;
        std::printf("%8s %10s %12s %8s %8s %14s\n", "files", "RSS MiB", "descriptors", "threads", "zombies",
                    "ms per file");
        std::fflush(stdout);
    }

    // Call once per finished file, failed ones included. Only every thousandth call takes a
    // sample, so files after the last full thousand count in finished() but in no measurement:
    // with 2500 files the last sample is the one at 2000.
    void fileFinished()
    {
        ++m_finished;
        if (m_finished % reportEvery != 0)
            return;
        const Sample now = sample(m_pid);
        const qint64 elapsed = m_clock.elapsed();
        // A block of 250000 ms gives 250.0 ms per file. With several jobs this is wall time shared
        // out over the files, not the time one conversion takes.
        const double perFile = double(elapsed - m_blockStart) / reportEvery;
        m_blockStart = elapsed;
        std::printf("%8d %10.1f %12lld %8lld %8lld %14.1f\n", m_finished, double(now.residentKiB) / 1024,
                    now.descriptors, now.threads, now.zombies, perFile);
        std::fflush(stdout);
        // The baseline is taken after a thousand files, so memory and descriptors acquired while
        // warming up do not count as growth.
        if (m_finished == reportEvery) {
            m_first = now;
            m_firstPerFile = perFile;
        }
        m_last = now;
        m_lastPerFile = perFile;
        // The highest count is kept because a zombie reaped before the last sample would otherwise
        // go unnoticed.
        m_maxZombies = std::max(m_maxZombies, now.zombies);
    }

    int finished() const { return m_finished; }

    // Growth from the first thousand files to the last, against the limits the soak holds to.
    bool verdict() const
    {
        // Below 2000 files the first and last samples are the same one, or were never taken, so
        // there is nothing to compare. The result is true, which leaves a short run to be judged
        // by its outputs and failures.
        if (m_finished < 2 * reportEvery) {
            std::printf("too few files for a verdict\n");
            return true;
        }
        const double growthMiB = double(m_last.residentKiB - m_first.residentKiB) / 1024;
        // Going from 51200 KiB to 61440 KiB is exactly 10 MiB and already fails; shrinking memory
        // gives a negative growth and passes.
        const bool memory = growthMiB < 10;
        const bool descriptors = m_last.descriptors <= m_first.descriptors;
        const bool threads = m_last.threads <= m_first.threads;
        const bool zombies = m_maxZombies == 0;
        // A slower last thousand by more than a fifth is a trend, not noise.
        const bool time = m_lastPerFile <= m_firstPerFile * 1.2;
        std::printf("memory growth after the first %d files: %.1f MiB (%s)\n", reportEvery, growthMiB,
                    memory ? "flat" : "GROWS");
        std::printf("descriptors %lld -> %lld (%s), threads %lld -> %lld (%s), zombies seen %lld (%s)\n",
                    m_first.descriptors, m_last.descriptors, descriptors ? "flat" : "GROW", m_first.threads,
                    m_last.threads, threads ? "flat" : "GROW", m_maxZombies, zombies ? "none" : "SOME");
        std::printf("time per file: first %d %.1f ms, last %d %.1f ms (%s)\n", reportEvery, m_firstPerFile, reportEvery,
                    m_lastPerFile, time ? "not rising" : "RISES");
        return memory && descriptors && threads && zombies && time;
    }

private:
    qint64 m_pid;
    QElapsedTimer m_clock;
    qint64 m_blockStart;
    int m_finished = 0;
    Sample m_first;
    Sample m_last;
    double m_firstPerFile = 0;
    double m_lastPerFile = 0;
    qint64 m_maxZombies = 0;
};

// Every file of `sources` has an output in `output` with something in it.
bool outputsComplete(const QString &output, int expected)
{
    const QFileInfoList outputs = QDir(output).entryInfoList(QDir::Files | QDir::Hidden);
    int good = 0;
    for (const QFileInfo &file : outputs) {
        if (file.fileName().startsWith(QLatin1Char('.'))) {
            std::printf("left behind: %s\n", qPrintable(file.fileName()));
            return false;
        }
        if (file.size() > 0)
            ++good;
    }
    std::printf("outputs present and not empty: %d of %d\n", good, expected);
    // An extra output fails as well as a missing one, since the count must match exactly.
    return good == expected;
}

// Counts only visible files directly in the folder, not those in subfolders, so the expected
// number is right for a flat source folder.
int sourceCount(const QString &sources)
{
    return int(QDir(sources).entryList(QDir::Files).size());
}

// Returns 0 when all checks pass, 1 when one fails and 2 when the program cannot be started. The
// child's standard output drives the report, one line per file.
int runCli(const QString &program, const QString &output, const QString &sources)
{
    const int expected = sourceCount(sources);
    QProcess cli;
    cli.setProgram(program);
    cli.setArguments({QStringLiteral("convert"), QStringLiteral("-f"), QStringLiteral("mp3"), QStringLiteral("-j"),
                      QString::number(jobs), QStringLiteral("--quiet"), QStringLiteral("--flat"), QStringLiteral("-o"),
                      output, sources});
    cli.setStandardInputFile(QProcess::nullDevice());
    cli.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    cli.start();
    if (!cli.waitForStarted())
        return 2;
    std::optional<Report> report;
    int failed = 0;
    QByteArray pending;
    // Lines are read as they come; the clock starts with the first finished file, since the
    // analysis of the whole folder comes before the first conversion.
    while (cli.state() != QProcess::NotRunning || cli.bytesAvailable() > 0) {
        // A wait that times out just goes round again. The loop ends here once the process is gone
        // and no whole line is left; a last piece without a newline would otherwise keep
        // bytesAvailable() above zero forever.
        if (!cli.canReadLine() && !cli.waitForReadyRead(1000) && cli.state() == QProcess::NotRunning
            && !cli.canReadLine())
            break;
        while (cli.canReadLine()) {
            const QByteArray line = cli.readLine();
            if (!report)
                report.emplace(cli.processId());
            // A line without this prefix counts as a failure and is printed, yet still counts as a
            // finished file, which is why the summary subtracts failed from finished().
            if (!line.startsWith("done\t")) {
                ++failed;
                std::printf("%s", line.constData());
            }
            report->fileFinished();
        }
    }
    cli.waitForFinished(-1);
    // Without one finished file there is no report and the run fails. Both checks run before the
    // results are combined, so the outputs are examined even when the verdict is bad.
    const bool flat = report && report->verdict();
    const bool complete = outputsComplete(output, expected);
    std::printf("pelorin-cli exit %d, %d of %d files done\n", cli.exitCode(),
                (report ? report->finished() : 0) - failed, expected);
    return flat && complete && failed == 0 && cli.exitCode() == 0 ? 0 : 1;
}

// Settings and journal live in a temporary folder that goes away on return. The preferences and
// the fakes are declared before the model, so they outlive it.
int runModel(const QString &output, const QString &sources)
{
    const int expected = sourceCount(sources);
    QTemporaryDir home;
    const auto store = SettingsFile::open(home.filePath(QStringLiteral("Pelorin.json")));
    Preferences preferences(store.get());
    preferences.setFormat(OutputFormat::mp3);
    preferences.setOutputLocation(OutputLocation::customFolder);
    preferences.setOutputFolderPath(output);
    preferences.setPreserveFolderStructure(false);
    preferences.setMaxConcurrentJobs(jobs);
    preferences.setPlaySoundWhenDone(false);
    FakePlatformServices fakes;
    AppModel::Options options;
    options.preferences = &preferences;
    options.platform = fakes.services();
    options.journalDirectory = home.filePath(QStringLiteral("journal"));
    AppModel model(options);

    std::optional<Report> report;
    int failed = 0;
    QObject::connect(&model, &AppModel::itemFinished, &model, [&](const AppModel::Item &item) {
        if (!report)
            report.emplace(QCoreApplication::applicationPid());
        if (!item->status().is(ConversionStatus::done)) {
            ++failed;
            std::printf("failed: %s: %s\n", qPrintable(item->url().toLocalFile()),
                        qPrintable(item->status().message()));
        }
        report->fileFinished();
    });
    // Tells the model that has not begun converting from the one that has finished; without it an
    // early tick would quit the loop before anything was converted.
    bool started = false;
    // Added like a dropped folder; converted once every file is analysed, as after a click.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &model, [&] {
        // Idle alone is not enough: the item count must match too, or a start before the whole
        // list is in could leave files out.
        if (!started && model.isAnalysisIdle() && model.items().size() == expected) {
            started = true;
            model.start();
        } else if (started && !model.isConverting()) {
            QCoreApplication::quit();
        }
    });
    poll.start(100);
    model.add({QUrl::fromLocalFile(sources)});
    QCoreApplication::exec();

    const bool flat = report && report->verdict();
    const bool complete = outputsComplete(output, expected);
    std::printf("model: %d of %d files done\n", (report ? report->finished() : 0) - failed, expected);
    return flat && complete && failed == 0 ? 0 : 1;
}

} // namespace

// The argument counts include the program's own name. Wrong usage gives 2, so that 1 keeps meaning
// a failed check.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("cli"))
        return runCli(args[2], args[3], args[4]);
    if (args.size() == 4 && args[1] == QLatin1String("model"))
        return runModel(args[2], args[3]);
    std::fprintf(stderr, "usage: pelorin-bench-soak cli PELORIN_CLI OUTPUT SOURCES | model OUTPUT SOURCES\n");
    return 2;
}
