#pragma once

#include "ffmpeg/ConversionJob.h"
#include "ffmpeg/FFmpegError.h"
#include "ffmpeg/FFmpegErrorTail.h"
#include "ffmpeg/FFmpegLoudnessReport.h"
#include "ffmpeg/FFmpegMeterFrames.h"
#include "ffmpeg/FFmpegMuxReport.h"
#include "ffmpeg/FFmpegProgressParser.h"
#include "process/ChildLaunch.h"
#include "process/ChildProcess.h"

#include <QObject>
#include <QProcess>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <expected>
#include <optional>

// One ffmpeg conversion: starts the process, reports progress from its "-progress pipe:1"
// report, and ends as succeeded, failed (with a short message from its error output) or
// cancelled. Event driven on the thread that owns it; the owner keeps it alive until `run`
// has returned. A job runs once.
class FFmpegJob
    : public QObject
    , public ConversionJob
{
    Q_OBJECT

public:
    FFmpegJob(const QString &executable, const QStringList &arguments, QObject *parent = nullptr);
    ~FFmpegJob() override;

    // The files ffmpeg reads. A conversion that ends well while one of them changed (another
    // size, another modification time, another file under its name) fails instead: ffmpeg
    // takes an early end for the end, and the output would lack what was cut. A file deleted
    // meanwhile stayed readable to ffmpeg and changes nothing.
    void watchSources(const QStringList &paths);

    // Succeeds when ffmpeg exits with status 0. `progress` gets the seconds written so far
    // and the speed factor once per report block.
    QCoro::Task<std::expected<void, FFmpegError>> run(ProgressHandler progress) override;

    // Marks the job cancelled and asks a running ffmpeg to stop (SIGTERM, then SIGCONT, as
    // someone else may hold it stopped); one still running `killDelay` later is killed. Before
    // launch, it keeps the process from ever starting; while the start waits on the launcher
    // thread, the launcher skips it; once the start has begun, the request is sent as soon as
    // the start returns. The awaiting `run` ends with `cancelled`.
    void cancel() override;
    static constexpr std::chrono::milliseconds killDelay{2000};
    // Sends a cancel that waited for the launcher to hand the process back, then blocks until
    // ffmpeg has stopped or `deadline` has passed, sleeping on the kernel's descriptor for the
    // child rather than polling. A process that ignores the request is left running.
    bool waitForStop(QDeadlineTimer deadline) override;
    // What ffmpeg's closing statistics say of output `output` (0 is the first); absent when
    // they said nothing of it, or when the file the argument list ends with has a name with a
    // line break that could pose as statistics. A command with several outputs must hold no
    // such name anywhere: each output's name is printed among the statistics.
    std::optional<QList<WrittenStream>> writtenStreams(int output) const override;
    std::optional<FFmpegError> sourceChange(int index) const override;
    std::optional<Loudness> loudness(int output) const override;
    std::optional<LoudnormReading> loudnorm(const QString &name) const override;

    // SIGSTOP holds ffmpeg where it is and SIGCONT lets it go on; its own clock keeps running,
    // so the speed it reports just after a pause is lower.
    void setPaused(bool paused) override;
    bool isPaused() const { return m_paused; }
    // The last twenty lines of ffmpeg's log, kept from the last 16 KiB.
    QString outputTail() const override;
    // The last `count` lines of `log` that ffmpeg would print at its default level: the verbose
    // closing statistics it is asked for are left out, and the level tags are dropped.
    static QString readableTail(QByteArrayView log, qsizetype count = 20);
    // The process id while ffmpeg runs or has not been reaped yet; 0 before the launch and
    // while the process is being started.
    qint64 processId() const;

private:
    struct SourceState
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;

        friend bool operator==(const SourceState &, const SourceState &) = default;
    };
    static std::optional<SourceState> sourceState(const QString &path);

    bool isAway() const { return m_launch && m_launch->isAway(); }
    void waitUntilBack() const;
    void readProgress();
    void readErrorOutput();
    void readLog();
    void takeErrorOutput(QByteArrayView bytes);
    void signalRunning(int signal);

    // Deleted on the next event-loop pass, so the job may be destroyed by the code that runs
    // when `run` resumes from the process's own `finished` signal.
    ChildProcess::Owned m_process;
    // Present from the launch on; the process belongs to the launcher thread while it is away.
    std::optional<ChildLaunch> m_launch;
    bool m_cancelled = false;
    bool m_terminateSent = false; // the stop request is sent once
    bool m_paused = false;
    QStringList m_sourcePaths;
    // One per watched source, in order; absent for a source that could not be read at launch.
    QList<std::optional<SourceState>> m_sourcesAtLaunch;
    // The watched sources found changed when ffmpeg ended.
    QList<int> m_changedSources;
    FFmpegProgressParser m_progressParser;
    FFmpegErrorTail m_errorTail;
    FFmpegMuxReport m_muxReport;
    FFmpegLoudnessReport m_loudnessReport;
    FFmpegMeterFrames m_meterFrames;
    FFmpegLoudnormReport m_loudnormReport;
    QByteArray m_outputTail;
    ProgressHandler m_progress;
    // The memory file holding ffmpeg's log; -1 when the log comes through a pipe instead.
    int m_log = -1;
    qint64 m_logRead = 0;
};
