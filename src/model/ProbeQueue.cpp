#include "model/ProbeQueue.h"

#include "model/ToolRunner.h"
#include "model/ToolState.h"
#include "process/Detached.h"

#include <QPointer>

ProbeQueue::ProbeQueue(ToolRunner &runner, const ToolState &tools, std::chrono::milliseconds idleLimit, QObject *parent)
    : QObject(parent)
    , m_runner(runner)
    , m_tools(tools)
    , m_idleLimit(idleLimit)
    , m_nextPump(this, [this] { pump(); })
{}

void ProbeQueue::enqueue(QList<Item> items)
{
    m_queue.append(std::move(items));
    pump();
}

void ProbeQueue::forget(const QSet<QUuid> &ids)
{
    m_queue.removeIf([&ids](const Item &item) { return ids.contains(item->id()); });
}

void ProbeQueue::pump()
{
    if (!m_tools.tools())
        return;
    if (m_active >= maxConcurrent || m_queue.isEmpty())
        return;
    Item next = m_queue.takeFirst();
    ++m_active;
    startDetached(probe(std::move(next), m_tools.tools()->ffprobe));
    Q_EMIT activityChanged();
    // Like conversions, analyses start one per pass of the event loop, so a large drop
    // never holds the window for several process starts in a row.
    if (m_active < maxConcurrent && !m_queue.isEmpty())
        m_nextPump.request();
}

QCoro::Task<> ProbeQueue::probe(Item item, QUrl ffprobe)
{
    QPointer<ProbeQueue> self(this);
    // g++ 12 destroys temporaries of a co_await expression twice: start the task first.
    QCoro::Task<std::expected<MediaInfo, ProbeFailure>> probing = m_runner.probe(item->url(), ffprobe, m_idleLimit);
    const auto result = co_await probing;
    if (!self)
        co_return;

    // A track of an album file converts only its part of the file.
    const std::expected<MediaInfo, QString> narrowed = !result ? std::expected<MediaInfo, QString>()
        : item->cueTrack()                                     ? item->cueTrack()->narrow(*result)
                                                               : std::expected<MediaInfo, QString>(*result);
    if (result && !narrowed) {
        Q_EMIT failing(item);
        item->setStatus(ConversionStatus::failure(narrowed.error()));
    } else if (result) {
        item->setInfo(*narrowed);
        item->setStatus(ConversionStatus::ready);
        Q_EMIT analysed(item);
    } else if (!item->baseFolder()) {
        Q_EMIT failing(item);
        item->setStatus(ConversionStatus::failure(result.error().errorDescription()));
    } else {
        Q_EMIT dropped(item, result.error().errorDescription());
    }

    --m_active;
    Q_EMIT activityChanged();
    pump();
    Q_EMIT ended();
}
