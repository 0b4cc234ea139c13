#include "FFmpegJob.h"

#include "FFmpegLogLine.h"

#include "base/RetryOnInterrupt.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <csignal>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Whether `message` is nothing but the system's text for some error number.
bool isSystemErrorText(const QString &message)
{
    for (int error = 1; error < 134; ++error)
        if (message == qt_error_string(error))
            return true;
    return false;
}

} // namespace

FFmpegJob::FFmpegJob(const QString &executable, const QStringList &arguments, QObject *parent)
    : QObject(parent)
    , m_process(new QProcess)
{
    // The process's signals reach this job directly only when both live on the GUI thread,
    // where children are launched and handed back.
    Q_ASSERT_X(QCoreApplication::instance() && thread() == QCoreApplication::instance()->thread(), "FFmpegJob",
               "a job lives on the GUI thread");
    m_process->setProgram(executable);
    m_process->setArguments(arguments);
    ChildProcess::configure(*m_process);
    connect(m_process.get(), &QProcess::readyReadStandardOutput, this, &FFmpegJob::readProgress);
    // The log goes to a file in memory, read with each progress report and at the end. Through a
    // pipe, each of the many short lines ffmpeg writes at the verbose level woke the event loop;
    // the log matters only once the run is over. ffmpeg appends through a description of its own.
    m_log = ::memfd_create("ffmpeg-log", MFD_CLOEXEC);
    const QString logPath = QStringLiteral("/proc/self/fd/%1").arg(m_log);
    // Without /proc (a bare sandbox) the file could not be opened for ffmpeg, and the start would fail.
    if (m_log >= 0 && ::access(QFile::encodeName(logPath).constData(), W_OK) != 0) {
        ::close(m_log);
        m_log = -1;
    }
    if (m_log >= 0)
        m_process->setStandardErrorFile(logPath, QIODevice::Append);
    else
        connect(m_process.get(), &QProcess::readyReadStandardError, this, &FFmpegJob::readErrorOutput);
}

FFmpegJob::~FFmpegJob()
{
    // The process cannot be stopped or deleted from here while another thread holds it.
    waitUntilBack();
    if (m_log >= 0)
        ::close(m_log);
}

QCoro::Task<std::expected<void, FFmpegError>> FFmpegJob::run(ProgressHandler progress)
{
    Q_ASSERT_X(!m_launch, "FFmpegJob::run", "a job runs once");
    m_progress = std::move(progress);
    // A cancel before this point means nothing is ever started.
    if (m_cancelled)
        co_return std::unexpected(FFmpegError::cancellation());

    // Conversions yield to the desktop: with many encoders busy on few cores the window, and
    // the start of the next helper, would otherwise wait for a share of the processor.
    for (const QString &path : std::as_const(m_sourcePaths))
        m_sourcesAtLaunch.append(sourceState(path));
    // A start short of descriptors is not tried: the scheduler then runs fewer conversions,
    // rather than this start holding the launcher while others wait behind it.
    m_launch.emplace(*m_process, ChildProcess::Priority::conversion, QIODevice::ReadWrite,
                     ChildLaunch::DescriptorWait::none);
    co_await *m_launch;
    if (m_launch->startSkipped()) // cancelled while the start waited on the launcher
        co_return std::unexpected(FFmpegError::cancellation());
    if (m_launch->lackedDescriptors())
        co_return std::unexpected(FFmpegError::descriptorShortage(qt_error_string(EMFILE)));
    // A cancel or a pause that came once the start had begun is carried out now.
    if (m_cancelled)
        cancel();
    else if (m_paused)
        signalRunning(SIGSTOP);

    co_await ChildProcess::exit(*m_process);
    readProgress();
    readErrorOutput();

    if (m_cancelled) // decides, whatever the exit status the termination caused
        co_return std::unexpected(FFmpegError::cancellation());
    if (m_process->error() == QProcess::FailedToStart) {
        // QProcess gives the system's text alone; the want of descriptors is told by it.
        const QString message = m_process->errorString();
        if (message.contains(qt_error_string(EMFILE)) || message.contains(qt_error_string(ENFILE)))
            co_return std::unexpected(FFmpegError::descriptorShortage(message));
        // Failed before a child was made, told by the system's text alone: a pipe or a file for
        // the child could not be opened, which here only the want of descriptors causes. Qt 6.4
        // words a pipe it could not make with the error number its own warning left, which the
        // logging may have changed (seen as "No such file or directory").
        if (m_launch->failedAtOnce() && isSystemErrorText(message))
            co_return std::unexpected(FFmpegError::descriptorShortage(qt_error_string(EMFILE)));
        co_return std::unexpected(FFmpegError::launchFailure(message));
    }
    // Qt gives the signal's number as the exit code of a process a signal ended.
    if (m_process->exitStatus() == QProcess::CrashExit) {
        const int signal = m_process->exitCode();
        co_return std::unexpected(FFmpegError::failure(
            tr("ffmpeg was stopped by signal %1 (%2)").arg(signal).arg(QString::fromLocal8Bit(::sigdescr_np(signal)))));
    }
    const QString summary = m_errorTail.summary(m_process->exitCode());
    if (m_process->exitCode() != 0 || m_errorTail.outputWriteFailed())
        co_return std::unexpected(FFmpegError::failure(summary));
    for (qsizetype index = 0; index < m_sourcesAtLaunch.size(); ++index) {
        const std::optional<SourceState> &atLaunch = m_sourcesAtLaunch.at(index);
        const std::optional<SourceState> now = atLaunch ? sourceState(m_sourcePaths.at(index)) : std::nullopt;
        if (now && *now != *atLaunch)
            m_changedSources.append(int(index));
    }
    if (!m_changedSources.isEmpty())
        co_return std::unexpected(*sourceChange(m_changedSources.first()));
    co_return {};
}

void FFmpegJob::watchSources(const QStringList &paths)
{
    m_sourcePaths = paths;
}

std::optional<FFmpegJob::SourceState> FFmpegJob::sourceState(const QString &path)
{
    struct stat status
    {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return SourceState{quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
                       qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

qint64 FFmpegJob::processId() const
{
    return isAway() ? 0 : m_process->processId();
}

void FFmpegJob::waitUntilBack() const
{
    if (m_launch)
        m_launch->waitUntilBack();
}

void FFmpegJob::cancel()
{
    m_cancelled = true;
    if (isAway()) {
        // The launcher skips a start that has not begun; `run` sends the request otherwise.
        m_launch->skipStart();
        return;
    }
    m_paused = false;
    if (m_process->state() == QProcess::NotRunning || m_terminateSent)
        return;
    m_terminateSent = true;
    m_process->terminate();
    // A stopped ffmpeg (our pause, or someone else's SIGSTOP) keeps the termination pending
    // until it is continued; one stopped again, or deaf to it, is killed after the delay.
    signalRunning(SIGCONT);
    QTimer::singleShot(killDelay, this, [this] {
        if (m_process->state() != QProcess::NotRunning)
            m_process->kill();
    });
}

void FFmpegJob::setPaused(bool paused)
{
    if (m_paused == paused || (paused && m_cancelled))
        return;
    m_paused = paused;
    // A process still with the launcher is held by `run` once it is back.
    if (!isAway())
        signalRunning(paused ? SIGSTOP : SIGCONT);
}

void FFmpegJob::signalRunning(int signal)
{
    // Not reaped while the state says running, so the id still names our child.
    const qint64 pid = m_process->processId();
    if (pid > 0 && m_process->state() == QProcess::Running)
        ::kill(pid_t(pid), signal);
}

bool FFmpegJob::waitForStop(QDeadlineTimer deadline)
{
    // The caller does not return to its event loop, so `run` would never send a request
    // that waited for the hand-back.
    waitUntilBack();
    if (m_cancelled)
        cancel();
    return ChildProcess::waitForExit(*m_process, deadline);
}

void FFmpegJob::readProgress()
{
    static const ProgressHandler silent;
    // Nothing is reported once the job was cancelled: its caller has moved on.
    m_progressParser.consume(m_process->readAllStandardOutput(), m_cancelled ? silent : m_progress);
    readLog();
}

void FFmpegJob::readLog()
{
    if (m_log < 0)
        return;
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const ssize_t count = Posix::retryOnInterrupt(
            [&] { return ::pread(m_log, chunk.data(), size_t(chunk.size()), off_t(m_logRead)); });
        if (count <= 0)
            break;
        m_logRead += count;
        takeErrorOutput(QByteArrayView(chunk.constData(), count));
    }
    // What has been read is let go, so a source that makes ffmpeg log without end costs no memory.
    if (m_logRead > 0)
        ::fallocate(m_log, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, 0, off_t(m_logRead));
}

void FFmpegJob::readErrorOutput()
{
    takeErrorOutput(m_process->readAllStandardError());
}

void FFmpegJob::takeErrorOutput(QByteArrayView log)
{
    constexpr qsizetype kept = 16 * 1024;
    // The meter's frame lines would fill the tail and cost every reader its time.
    const QByteArray bytes = m_meterFrames.filter(log);
    if (bytes.isEmpty())
        return;
    m_errorTail.append(bytes);
    m_muxReport.append(bytes);
    m_loudnessReport.append(bytes);
    m_loudnormReport.append(bytes);
    m_outputTail.append(bytes);
    if (m_outputTail.size() > kept)
        m_outputTail.remove(0, m_outputTail.size() - kept);
}

std::optional<QList<WrittenStream>> FFmpegJob::writtenStreams(int output) const
{
    const QStringList arguments = m_process->arguments();
    if (arguments.isEmpty())
        return std::nullopt;
    const QString &last = arguments.last();
    if (std::any_of(last.cbegin(), last.cend(),
                    [](QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }))
        return std::nullopt;
    return m_muxReport.streams(output);
}

std::optional<Loudness> FFmpegJob::loudness(int output) const
{
    return m_loudnessReport.loudness(output);
}

std::optional<LoudnormReading> FFmpegJob::loudnorm(const QString &name) const
{
    return m_loudnormReport.reading(name);
}

std::optional<FFmpegError> FFmpegJob::sourceChange(int index) const
{
    if (!m_changedSources.contains(index))
        return std::nullopt;
    return FFmpegError::failure(
        tr("The source file changed while it was being converted: %1").arg(m_sourcePaths.at(index)));
}

QString FFmpegJob::outputTail() const
{
    return readableTail(m_outputTail);
}

QString FFmpegJob::readableTail(QByteArrayView log, qsizetype count)
{
    using Level = FFmpegLogLine::Level;
    // ffmpeg rewrites its status line with carriage returns; each rewrite reads as a line.
    const QStringList lines = QString::fromLocal8Bit(log.data(), log.size())
                                  .split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts);
    QStringList shown;
    // An untagged line continues the tagged line before it and shares its level.
    Level current = Level::info;
    for (const QString &line : lines) {
        FFmpegLogLine parsed = FFmpegLogLine::parse(line);
        if (parsed.level != Level::untagged)
            current = parsed.level;
        if (FFmpegLogLine::isBelowInfo(current))
            continue;
        shown.append(std::move(parsed.text));
    }
    if (shown.size() > count)
        shown = shown.mid(shown.size() - count);
    return shown.join(QLatin1Char('\n'));
}
