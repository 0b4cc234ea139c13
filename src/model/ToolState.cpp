#include "model/ToolState.h"

#include "ffmpeg/FFmpegLocator.h"
#include "model/ToolRunner.h"
#include "process/Detached.h"

#include <QPointer>

ToolState::ToolState(ToolRunner &runner, Options options, QObject *parent)
    : QObject(parent)
    , m_runner(runner)
    , m_renderNodeDirectory(options.renderNodeDirectory.isEmpty() ? QStringLiteral("/dev/dri")
                                                                  : options.renderNodeDirectory)
    , m_searchFolders(std::move(options.searchFolders))
    , m_readsDetails(options.readsDetails)
{}

void ToolState::refresh(const QString &customPath)
{
    setTools(m_searchFolders ? FFmpegLocator::locate(customPath, FFmpegLocator::bundledDirectory(), *m_searchFolders)
                             : FFmpegLocator::locate(customPath));
    setFFmpegVersion(std::nullopt);
    setSoftwareEncoders({});
    setHardwareEncoders({});
    const quint64 generation = ++m_generation;
    // Without tools there is nothing more to learn; with them, the details come later.
    setReady(!m_tools || !m_readsDetails);
    if (m_tools && m_readsDetails)
        startDetached(readDetails(*m_tools, generation));
}

QCoro::Task<> ToolState::readDetails(FFmpegTools tools, quint64 generation)
{
    QPointer<ToolState> self(this);
    const QString renderNodes = m_renderNodeDirectory;
    ToolRunner &runner = m_runner;
    // The three questions go to ffmpeg at once: each is a process start of its own, and the
    // first conversion waits for all of them. (Tasks run up to their first suspension when made;
    // g++ 12 destroys temporaries of a co_await expression twice, so each is started first.)
    QCoro::Task<std::optional<QString>> reading = runner.version(tools.ffmpeg);
    QCoro::Task<QSet<QString>> listing = runner.softwareEncoders(tools.ffmpeg);
    QCoro::Task<HardwareEncoders> testing = runner.hardwareEncoders(tools.ffmpeg, renderNodes);
    const std::optional<QString> version = co_await reading;
    const QSet<QString> software = co_await listing;
    const HardwareEncoders hardware = co_await testing;
    if (!self)
        co_return;
    setFFmpegVersion(version);
    setSoftwareEncoders(software);
    setHardwareEncoders(hardware);
    if (generation != m_generation)
        co_return;
    setReady(true);
    Q_EMIT detailsRead();
}

void ToolState::setTools(const std::optional<FFmpegTools> &tools)
{
    if (m_tools == tools)
        return;
    m_tools = tools;
    Q_EMIT toolsChanged();
}

void ToolState::setFFmpegVersion(const std::optional<QString> &version)
{
    if (m_ffmpegVersion == version)
        return;
    m_ffmpegVersion = version;
    Q_EMIT ffmpegVersionChanged();
}

void ToolState::setSoftwareEncoders(const QSet<QString> &encoders)
{
    if (m_softwareEncoders == encoders)
        return;
    m_softwareEncoders = encoders;
    Q_EMIT softwareEncodersChanged();
}

void ToolState::setHardwareEncoders(const HardwareEncoders &encoders)
{
    if (m_hardwareEncoders == encoders)
        return;
    m_hardwareEncoders = encoders;
    Q_EMIT hardwareEncodersChanged();
}

void ToolState::setReady(bool ready)
{
    if (m_ready == ready)
        return;
    m_ready = ready;
    Q_EMIT readyChanged();
}
