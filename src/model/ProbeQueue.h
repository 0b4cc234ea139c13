#pragma once

#include "model/ConversionItem.h"
#include "model/NextPass.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

class ToolRunner;
class ToolState;

// The analysis queue: items wait here in order and at most four analyses run at once, started
// one per pass of the event loop. An analysed item becomes `ready`; a file given directly that
// cannot be analysed becomes `failed`; a file found in a folder is handed back as `dropped`.
// Lives on the GUI thread.
class ProbeQueue : public QObject
{
    Q_OBJECT

public:
    using Item = std::shared_ptr<ConversionItem>;
    static constexpr int maxConcurrent = 4;

    // `idleLimit`: an analysis that writes nothing for this long fails.
    ProbeQueue(ToolRunner &runner, const ToolState &tools, std::chrono::milliseconds idleLimit,
               QObject *parent = nullptr);

    // Analyses running now.
    int active() const { return m_active; }
    qsizetype queued() const { return m_queue.size(); }

    void enqueue(QList<Item> items);
    // Items that left the list are not analysed; a running analysis still ends.
    void forget(const QSet<QUuid> &ids);
    // Starts what the limit allows; nothing without tools.
    void pump();

Q_SIGNALS:
    // An analysis started or ended.
    void activityChanged();
    // The item has its media description and is `ready`.
    void analysed(const std::shared_ptr<ConversionItem> &item);
    // A file given directly could not be analysed; said before it is marked failed, so a listener
    // may still remove it in silence (a file of another shard).
    void failing(const std::shared_ptr<ConversionItem> &item);
    // A file found in a folder could not be analysed: it is taken for no media file after all.
    void dropped(const std::shared_ptr<ConversionItem> &item, const QString &reason);
    // An analysis ended, whatever its outcome, after the next one was started.
    void ended();

private:
    QCoro::Task<> probe(Item item, QUrl ffprobe);

    ToolRunner &m_runner;
    const ToolState &m_tools;
    std::chrono::milliseconds m_idleLimit;
    QList<Item> m_queue;
    int m_active = 0;
    NextPass m_nextPump;
};
