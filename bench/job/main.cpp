// Measures what the conversion job adds on top of ffmpeg itself: the same forty short
// conversions, two at a time, through FFmpegJob ("run") or printed as shell lines for
// GNU parallel ("commands"). See run.sh.
#include "ffmpeg/FFmpegCommand.h"
#include "ffmpeg/FFmpegJob.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTextStream>

#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// With ten formats in the list, each one is converted four times.
constexpr int conversionCount = 40;
// The number of workers runAll() starts. Each worker awaits one job at a time, so this also caps
// the ffmpeg runs in progress.
constexpr int jobsAtOnce = 2;

// Stream details written out by hand for tone.wav, so building the argument lists needs no
// analysis of the fixture.
MediaInfo toneInfo()
{
    MediaInfo info;
    info.duration = 2;
    AudioStreamInfo audio;
    audio.codec = QStringLiteral("pcm_s16le");
    audio.sampleRate = 44100;
    audio.channels = 2;
    audio.bitsPerSample = 16;
    info.audio = audio;
    return info;
}

MediaInfo clipInfo()
{
    // toneInfo() has already filled info.audio, which the -> below depends on. Sample rate,
    // channels and sample size carry over; only duration and codec are replaced.
    MediaInfo info = toneInfo();
    info.duration = 1;
    info.audio->codec = QStringLiteral("aac");
    VideoStreamInfo video;
    video.codec = QStringLiteral("h264");
    video.width = 320;
    video.height = 240;
    info.video = video;
    return info;
}

// Forty argument lists over a mix of audio and video formats.
QList<QStringList> conversions(const QString &fixtures, const QString &outputs)
{
    const QList<OutputFormat> formats{OutputFormat::mp3,  OutputFormat::aac, OutputFormat::flac, OutputFormat::ogg,
                                      OutputFormat::opus, OutputFormat::mp4, OutputFormat::mkv,  OutputFormat::avi,
                                      OutputFormat::wmv,  OutputFormat::wav};
    QList<QStringList> lists;
    for (int i = 0; i < conversionCount; ++i) {
        const OutputFormat format = formats[i % formats.size()];
        ConversionSettings settings;
        settings.format = format;
        settings.presetID = format.defaultPresetID();
        settings.softwareEncoders = {QStringLiteral("libx264"), QStringLiteral("libx265")};
        const QString source =
            QDir(fixtures).filePath(format.isVideo() ? QStringLiteral("clip.mp4") : QStringLiteral("tone.wav"));
        // The two-digit index keeps repeats of a format apart: conversions 0 and 10 are both mp3,
        // but their names start with 00 and 10.
        const QString target =
            QDir(outputs).filePath(QStringLiteral("%1.%2").arg(i, 2, 10, QLatin1Char('0')).arg(format.fileExtension()));
        const auto arguments =
            FFmpegCommand::arguments(QUrl::fromLocalFile(source), QUrl::fromLocalFile(target),
                                     format.isVideo() ? clipInfo() : toneInfo(), settings, EncoderProfile::vaapi);
        if (arguments)
            lists.append(*arguments);
    }
    return lists;
}

// Within single quotes a shell takes every character literally except the quote itself. That one
// is written as close, escaped quote, reopen: it's becomes 'it'\''s'.
QString shellQuoted(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

double seconds(const timeval &time)
{
    // tv_usec counts microseconds, so 1 s and 250000 us give 1.25.
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

// User plus system time. For RUSAGE_CHILDREN the system counts only children that have ended and
// been waited for, so a running ffmpeg does not show up yet.
double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Shared by the workers, each holding a shared_ptr to it. The fields have no lock, so all workers
// must run on the same thread.
struct Queue
{
    QString ffmpeg;
    QList<QStringList> pending;
    int failures = 0;
};

// The pointer is taken by value so that the coroutine's own copy keeps the queue alive while it is
// suspended.
QCoro::Task<> worker(std::shared_ptr<Queue> queue)
{
    while (!queue->pending.isEmpty()) {
        // The list leaves the queue before the first co_await, so the other worker cannot pick the
        // same conversion while this one is suspended.
        const QStringList arguments = queue->pending.takeFirst();
        auto job = std::make_unique<FFmpegJob>(queue->ffmpeg, arguments);
        double lastPosition = 0;
        // The callback writes to lastPosition by reference. That variable lives in the coroutine
        // frame, which stays in place until the job has finished.
        const auto result =
            co_await job->run([&lastPosition](double position, std::optional<double>) { lastPosition = position; });
        if (!result) {
            // A failure is counted and reported, and the loop goes on to the next conversion; the
            // count decides the exit code of the program.
            ++queue->failures;
            std::fprintf(stderr, "failed: %s\n", qPrintable(result.error().errorDescription()));
        }
    }
}

QCoro::Task<> runAll(std::shared_ptr<Queue> queue)
{
    std::vector<QCoro::Task<>> running;
    // A QCoro task starts running when it is called, so both workers are under way before the
    // first is awaited. Awaiting inside this loop would run them one after the other.
    for (int i = 0; i < jobsAtOnce; ++i)
        running.push_back(worker(queue));
    for (QCoro::Task<> &task : running)
        co_await task;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts as an argument, so a mode and two folders make four.
    if (args.size() != 4 || (args[1] != QLatin1String("commands") && args[1] != QLatin1String("run"))) {
        std::fprintf(stderr, "usage: %s commands|run <fixtures-folder> <output-folder>\n", argv[0]);
        return 2;
    }
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        std::fprintf(stderr, "ffmpeg not found\n");
        return 2;
    }
    // Built before any clock is read, so the cost of making the lists stays out of the figures.
    const QList<QStringList> lists = conversions(args[2], args[3]);

    if (args[1] == QLatin1String("commands")) {
        QTextStream out(stdout);
        for (const QStringList &arguments : lists) {
            QStringList line{shellQuoted(ffmpeg)};
            for (const QString &argument : arguments)
                line << shellQuoted(argument);
            out << line.join(QLatin1Char(' ')) << '\n';
        }
        return 0;
    }

    auto queue = std::make_shared<Queue>();
    queue->ffmpeg = ffmpeg;
    queue->pending = lists;
    // Both counters run from the start of the process, so these readings are subtracted later to
    // leave only what the batch used.
    const double selfBefore = cpuSeconds(RUSAGE_SELF);
    const double childrenBefore = cpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer wall;
    wall.start();
    // Runs an event loop until both workers have returned, so the jobs can make progress while
    // main() waits here.
    QCoro::waitFor(runAll(queue));
    const double wallSeconds = double(wall.nsecsElapsed()) / 1e9;
    const double self = cpuSeconds(RUSAGE_SELF) - selfBefore;
    const double children = cpuSeconds(RUSAGE_CHILDREN) - childrenBefore;
    // Own CPU time of 0.2 s against 40 s in ffmpeg prints as 0.50%. With no child time recorded
    // the share is printed as 0 to avoid dividing by zero.
    std::printf("pelorin  wall %.3f s  own cpu %.3f s  ffmpeg cpu %.3f s  own/ffmpeg %.2f%%  failures %d\n",
                wallSeconds, self, children, children > 0 ? 100.0 * self / children : 0.0, queue->failures);
    return queue->failures == 0 ? 0 : 1;
}
