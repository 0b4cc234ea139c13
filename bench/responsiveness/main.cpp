// How late the GUI thread gets while the model runs sixteen conversions at once: a 1 ms
// repeating timer records how much later than expected each tick arrives, first while the
// files are analysed, then over the whole batch. Prints the largest and the 99th percentile
// delay of each phase, and how much of the late ticks the GUI thread spent working itself
// (its own CPU time), waiting for a processor (the scheduler's run delay) or blocked.
// Goal: never more than 20 ms.
//
// The -window build shows the real main window over the model, so its repaints count too.
//
//   pelorin-bench-responsiveness[-window] [FILES [SECONDS [FORMAT]]]   (defaults: 32 files of 20 s, mp3)
#include "model/AppModel.h"
#include "process/WaitFor.h"
#include "settings/Preferences.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#ifdef PELORIN_BENCH_WINDOW
#include "mainwindow/MainWindow.h"
#include "platform/fakes/FakeFileRevealer.h"

#include <QApplication>
#endif

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kJobs = 16;
// A tick this late is counted as a stall, and its cause is looked at.
constexpr qint64 kStallNs = 5000000;

// The calling thread's scheduler account: how long it ran, and how long it sat runnable
// waiting for a processor. What is left of a late tick it spent blocked.
struct ThreadTimes
{
    qint64 ranNs = 0;
    qint64 waitedNs = 0;
};
ThreadTimes threadTimes()
{
    ThreadTimes times;
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    times.ranNs = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    // Opened once by the GUI thread and read afresh from the start on every tick, so the
    // measurement adds no open and close to the thread it measures.
    static const int stats = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    char line[128];
    const ssize_t got = stats >= 0 ? ::pread(stats, line, sizeof line - 1, 0) : -1;
    if (got <= 0)
        return times;
    line[got] = '\0';
    long long ran = 0;
    long long waited = 0;
    if (std::sscanf(line, "%lld %lld", &ran, &waited) == 2)
        times.waitedNs = waited;
    return times;
}

// Records the lateness of every tick of a 1 ms timer while it runs.
class TickRecorder : public QObject
{
public:
    TickRecorder()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            const ThreadTimes times = threadTimes();
            // Expected one interval after the previous tick; anything beyond is delay.
            const qint64 delay = std::max<qint64>(0, now - m_last - 1000000);
            // Of the time since the last tick, what the GUI thread spent running and what it
            // spent runnable but waiting for a processor.
            const qint64 worked = times.ranNs - m_lastTimes.ranNs;
            const qint64 waited = times.waitedNs - m_lastTimes.waitedNs;
            if (m_delaysNs.empty() || delay > m_worstNs) {
                m_worstNs = delay;
                m_worstAtNs = now;
                m_worstCpuNs = worked;
                m_worstWaitNs = waited;
            }
            if (delay >= kStallNs) {
                ++m_stalls;
                m_stallNs += delay;
                m_stallCpuNs += std::min(worked, delay);
                m_stallWaitNs += std::min(waited, delay);
            }
            m_delaysNs.push_back(delay);
            m_last = now;
            m_lastTimes = times;
        });
    }
    void start()
    {
        m_delaysNs.clear();
        m_worstNs = 0;
        m_worstAtNs = 0;
        m_worstCpuNs = 0;
        m_worstWaitNs = 0;
        m_stalls = 0;
        m_stallNs = 0;
        m_stallCpuNs = 0;
        m_stallWaitNs = 0;
        m_clock.start();
        m_last = 0;
        m_lastTimes = threadTimes();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }

    void print(const char *phase) const
    {
        if (m_delaysNs.empty()) {
            std::printf("%s: no ticks\n", phase);
            return;
        }
        std::vector<qint64> sorted = m_delaysNs;
        std::sort(sorted.begin(), sorted.end());
        const qint64 p99 = sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * 0.99))];
        std::printf("%s: %.2f s, %zu ticks, max delay %.2f ms (ending %.3f s in), p99 delay %.2f ms\n", phase,
                    double(m_clock.nsecsElapsed()) / 1e9, sorted.size(), double(sorted.back()) / 1e6,
                    double(m_worstAtNs) / 1e9, double(p99) / 1e6);
        std::printf("  worst tick: the GUI thread ran %.2f ms and waited for a processor %.2f ms of it\n",
                    double(m_worstCpuNs) / 1e6, double(m_worstWaitNs) / 1e6);
        const auto share = [this](qint64 part) {
            return m_stallNs > 0 ? 100.0 * double(part) / double(m_stallNs) : 0.0;
        };
        std::printf("  %d ticks %.0f ms or more late, %.1f ms late in all: the GUI thread ran %.1f ms (%.0f %%) "
                    "and waited for a processor %.1f ms (%.0f %%)\n",
                    m_stalls, double(kStallNs) / 1e6, double(m_stallNs) / 1e6, double(m_stallCpuNs) / 1e6,
                    share(m_stallCpuNs), double(m_stallWaitNs) / 1e6, share(m_stallWaitNs));
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_worstNs = 0;
    qint64 m_worstAtNs = 0;
    ThreadTimes m_lastTimes;
    qint64 m_worstCpuNs = 0;
    qint64 m_worstWaitNs = 0;
    int m_stalls = 0;
    qint64 m_stallNs = 0;
    qint64 m_stallCpuNs = 0;
    qint64 m_stallWaitNs = 0;
    std::vector<qint64> m_delaysNs;
};

bool makeTone(const QString &ffmpeg, const QString &path, int seconds)
{
    QProcess process;
    process.start(
        ffmpeg,
        {QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
         QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
         QStringLiteral("-i"), QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds),
         QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), path});
    return process.waitForFinished(120000) && process.exitCode() == 0;
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef PELORIN_BENCH_WINDOW
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    const QStringList args = app.arguments();
    const int files = args.size() > 1 ? args[1].toInt() : 32;
    const int seconds = args.size() > 2 ? args[2].toInt() : 20;
    const std::optional<OutputFormat> format =
        OutputFormat::fromRawValue(args.size() > 3 ? args[3] : QStringLiteral("mp3"));
    if (files < kJobs || seconds < 1 || !format) {
        std::fprintf(stderr, "usage: %s [FILES >= %d [SECONDS [FORMAT]]]\n", argv[0], kJobs);
        return 2;
    }
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        std::fprintf(stderr, "ffmpeg not found\n");
        return 2;
    }

    QTemporaryDir work;
    const QString sources = work.filePath(QStringLiteral("sources"));
    QDir().mkpath(sources);
    const QString tone = work.filePath(QStringLiteral("tone.wav"));
    if (!makeTone(ffmpeg, tone, seconds)) {
        std::fprintf(stderr, "could not make the fixture\n");
        return 1;
    }
    QList<ScannedFile> scanned;
    for (int i = 0; i < files; ++i) {
        const QString path = QDir(sources).filePath(QStringLiteral("tone %1.wav").arg(i, 3, 10, QLatin1Char('0')));
        QFile::copy(tone, path);
        scanned.append({QUrl::fromLocalFile(path), std::nullopt});
    }

    const auto store = SettingsFile::open(work.filePath(QStringLiteral("Pelorin.json")));
    Preferences preferences(store.get());
    preferences.setFormat(*format);
    preferences.setMaxConcurrentJobs(kJobs);
    preferences.setPlaySoundWhenDone(false);
    preferences.setOutputLocation(OutputLocation::customFolder);
    preferences.setOutputFolderPath(work.filePath(QStringLiteral("out")));
    AppModel::Options options;
    options.preferences = &preferences;
    options.platform = PlatformServices{};
    options.journalDirectory = work.filePath(QStringLiteral("journal"));
    AppModel model(options);
    if (!model.tools()) {
        std::fprintf(stderr, "ffmpeg and ffprobe not found\n");
        return 2;
    }
#ifdef PELORIN_BENCH_WINDOW
    MainWindow window(model, {std::make_shared<FakeFileRevealer>(), QStringLiteral("sudo apt install ffmpeg")});
    window.resize(940, 600);
    window.show();
    QCoreApplication::processEvents();
    std::printf("with the main window on %s\n", qPrintable(QGuiApplication::platformName()));
#endif
    std::printf("%d files of %d s to %s, %d jobs at once\n", files, seconds, qPrintable(format->rawValue()), kJobs);

    TickRecorder recorder;
    recorder.start();
    model.append(scanned);
    waitFor(&model, &AppModel::analysisIdleChanged, [&] { return model.isAnalysisIdle(); });
    // Launching waits for the encoders of the tools; the launch is timed once they are known.
    waitFor(&model, &AppModel::toolsReadyChanged, [&] { return model.toolsReady(); });
    recorder.stop();
    recorder.print("analysis");

    int mostJobs = 0;
    QObject::connect(&model, &AppModel::activityChanged, &model,
                     [&] { mostJobs = std::max(mostJobs, model.runningJobs()); });
    recorder.start();
    // Launching fills every free slot before start() returns: timed on its own.
    QElapsedTimer starting;
    starting.start();
    model.start();
    const double startMs = double(starting.nsecsElapsed()) / 1e6;
    const int launchedAtOnce = model.runningJobs();
    waitFor(&model, &AppModel::isConvertingChanged, [&] { return !model.isConverting(); });
    recorder.stop();
    recorder.print("batch");
    std::printf("start() launched %d jobs in %.1f ms\n", launchedAtOnce, startMs);

    const auto failed = std::count_if(model.items().cbegin(), model.items().cend(), [](const AppModel::Item &item) {
        return !item->status().is(ConversionStatus::done);
    });
    std::printf("most jobs at once %d, not done %d\n", mostJobs, int(failed));
    return failed == 0 ? 0 : 1;
}
