#include "FFmpegJob.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

FFmpegJob::FFmpegJob(const QString &executable, const QStringList &arguments, QObject *parent)
    : QObject(parent)
    , m_process(new QProcess)
{
    m_process->setProgram(executable);
    m_process->setArguments(arguments);
    ChildProcess::configure(*m_process);
    connect(m_process.get(), &QProcess::readyReadStandardOutput, this, &FFmpegJob::readProgress);
    connect(m_process.get(), &QProcess::readyReadStandardError, this, &FFmpegJob::readErrorOutput);
}

FFmpegJob::~FFmpegJob()
{
    // The process cannot be stopped or deleted from here while another thread holds it.
    waitUntilBack();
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
    if (!m_sourcePath.isEmpty())
        m_sourceAtLaunch = sourceState(m_sourcePath);
    m_launch.emplace(*m_process, ChildProcess::Priority::conversion);
    co_await *m_launch;
    // A cancel that came while the process was being started is carried out now.
    if (m_cancelled)
        cancel();

    co_await ChildProcess::exit(*m_process);
    readProgress();
    readErrorOutput();

    if (m_cancelled) // decides, whatever the exit status the termination caused
        co_return std::unexpected(FFmpegError::cancellation());
    if (m_process->error() == QProcess::FailedToStart)
        co_return std::unexpected(FFmpegError::launchFailure(m_process->errorString()));
    // Qt gives the signal's number as the exit code of a process a signal ended.
    if (m_process->exitStatus() == QProcess::CrashExit) {
        const int signal = m_process->exitCode();
        co_return std::unexpected(FFmpegError::failure(
            tr("ffmpeg was stopped by signal %1 (%2)").arg(signal).arg(QString::fromLocal8Bit(::sigdescr_np(signal)))));
    }
    if (m_process->exitCode() != 0)
        co_return std::unexpected(FFmpegError::failure(m_errorTail.summary(m_process->exitCode())));
    if (m_sourceAtLaunch) {
        const std::optional<SourceState> now = sourceState(m_sourcePath);
        if (now && *now != *m_sourceAtLaunch)
            co_return std::unexpected(
                FFmpegError::failure(tr("The source file changed while it was being converted: %1").arg(m_sourcePath)));
    }
    co_return {};
}

void FFmpegJob::watchSource(const QString &path)
{
    m_sourcePath = path;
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

int FFmpegJob::conversionNiceness()
{
    return ChildProcess::niceness(ChildProcess::Priority::conversion);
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
    if (isAway()) // `run` sends the request once the process is back
        return;
    if (m_process->state() != QProcess::NotRunning)
        m_process->terminate();
}

void FFmpegJob::cancelAndWait(double timeoutSeconds)
{
    const QDeadlineTimer deadline(qint64(timeoutSeconds * 1000));
    // The caller does not return to its event loop, so `run` would never send the request.
    waitUntilBack();
    cancel();
    while (!hasStopped() && !deadline.hasExpired())
        QThread::msleep(ulong(std::clamp<qint64>(deadline.remainingTime(), 1, 20)));
}

// Asks the kernel rather than QProcess: waiting through QProcess would emit `finished` here
// and resume the awaiting `run` inside this call. WNOWAIT leaves the exit for QProcess to collect.
bool FFmpegJob::hasStopped() const
{
    if (m_process->state() == QProcess::NotRunning)
        return true;
    const auto pid = static_cast<pid_t>(m_process->processId());
    if (pid <= 0)
        return true;
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT | __WALL) != 0)
        return true; // no such child any more
    return info.si_pid != 0;
}

QString FFmpegJob::errorSummary(QByteArrayView errorOutput, int exitCode)
{
    return FFmpegErrorTail::summaryOf(errorOutput, exitCode);
}

void FFmpegJob::readProgress()
{
    static const ProgressHandler silent;
    // Nothing is reported once the job was cancelled: its caller has moved on.
    m_progressParser.consume(m_process->readAllStandardOutput(), m_cancelled ? silent : m_progress);
}

void FFmpegJob::readErrorOutput()
{
    m_errorTail.append(m_process->readAllStandardError());
}
