// Tool discovery and the analysis queue of the model.
#include "AppModel.h"

#include "ffmpeg/FFmpegLocator.h"
#include "media/MediaProbe.h"
#include "model/Detached.h"

namespace {
// Limits the analyses in flight, as counted by m_activeProbes.
constexpr int kMaxConcurrentProbes = 4;
}

void AppModel::refreshTools()
{
    const QString custom = m_preferences->customFFmpegPath();
    setTools(m_toolSearchFolders
                 ? FFmpegLocator::locate(custom, FFmpegLocator::bundledDirectory(), *m_toolSearchFolders)
                 : FFmpegLocator::locate(custom));
    // Details of the earlier tools must not stand beside the new ones; readToolDetails fills them
    // in again, one answer at a time.
    setFFmpegVersion(std::nullopt);
    setSoftwareEncoders({});
    setHardwareEncoders({});
    if (m_tools)
        startDetached(readToolDetails(*m_tools));
    // Files queued while no tools were known are still waiting, since pumpProbes returns early
    // without them.
    pumpProbes();
    // A running batch learns at once whether it can still launch anything.
    launchNext();
}

QCoro::Task<> AppModel::readToolDetails(FFmpegTools tools)
{
    // The model can be destroyed during any co_await, so self is tested after each one before a
    // member is touched.
    QPointer<AppModel> self(this);
    const QString renderNodes = m_renderNodeDirectory;
    const std::optional<QString> version = co_await FFmpegLocator::version(tools.ffmpeg);
    if (!self)
        co_return;
    setFFmpegVersion(version);
    const QSet<QString> software = co_await FFmpegLocator::softwareEncoders(tools.ffmpeg);
    if (!self)
        co_return;
    setSoftwareEncoders(software);
    const HardwareEncoders hardware = co_await FFmpegLocator::hardwareEncoders(tools.ffmpeg, renderNodes);
    if (!self)
        co_return;
    setHardwareEncoders(hardware);
}

// Starts at most one analysis per call. It runs again through the posted call while slots and
// files remain, and from probe whenever an analysis ends.
void AppModel::pumpProbes()
{
    if (!m_tools)
        return;
    if (m_activeProbes >= kMaxConcurrentProbes || m_probeQueue.isEmpty())
        return;
    Item next = m_probeQueue.takeFirst();
    // Counted before the start, because the coroutine lowers the count itself when it ends.
    ++m_activeProbes;
    startDetached(probe(std::move(next), m_tools->ffprobe));
    Q_EMIT activityChanged();
    // Like conversions, analyses start one per pass of the event loop, so a large drop
    // never holds the window for several process starts in a row.
    if (m_activeProbes < kMaxConcurrentProbes && !m_probeQueue.isEmpty())
        postOnce(m_probePumpScheduled, &AppModel::pumpProbes);
}

QCoro::Task<> AppModel::probe(Item item, QUrl ffprobe)
{
    QPointer<AppModel> self(this);
    const auto result = co_await MediaProbe::probe(item->url(), ffprobe);
    if (!self)
        co_return;

    if (result) {
        item->setInfo(*result);
        item->setStatus(ConversionStatus::ready);
        // The item may have been removed from the list during its analysis; then it must not join
        // the running batch.
        if (m_isConverting && m_list.contains(item)) {
            item->setStatus(ConversionStatus::waiting);
            m_batch.append(item);
            Q_EMIT batchChanged();
        }
    } else if (!item->baseFolder()) {
        // A file without a base folder stays listed with its error, while one that came with a
        // folder is dropped from the list.
        item->setStatus(ConversionStatus::failure(result.error().errorDescription()));
    } else {
        m_list.remove({item->id()});
    }

    // Reached on success and failure alike, so the slot is freed either way. The item's status is
    // settled by now, which launchNext relies on.
    --m_activeProbes;
    Q_EMIT activityChanged();
    pumpProbes();
    launchNext();
}
