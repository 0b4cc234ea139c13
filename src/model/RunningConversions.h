#pragma once

#include "model/ConversionRun.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>

class ConversionJob;
class OutputFinisher;

// The conversions under way, by item: the ffmpeg run each is part of (a run of several files
// counts for each of them), its part file, its command for the failure details, and the copy
// that adds its ReplayGain values while that is written.
class RunningConversions
{
public:
    struct Running
    {
        std::shared_ptr<ConversionJob> job; // none while the output waits for its album
        QString partPath;
        QStringList command;
        QString copyPath; // the copy that adds album values, while it is written
    };

    bool isEmpty() const { return m_running.isEmpty(); }
    qsizetype size() const { return m_running.size(); }
    // The members of one run start: each is converting, its progress and speed reset, its
    // output named.
    void start(const QList<ConversionRun::Member> &members, const std::shared_ptr<ConversionJob> &job,
               const QStringList &command);
    void remove(const QUuid &id) { m_running.remove(id); }
    QStringList command(const QUuid &id) const { return m_running.value(id).command; }
    // The item's output waits for its album: its run has ended, its part file stays.
    void detachJob(const QUuid &id);
    // The copy that adds ReplayGain values to the item's part file; `job`, when given, is
    // what a cancel stops from now on.
    void noteCopy(const QUuid &id, const std::shared_ptr<ConversionJob> &job, const QString &copyPath);

    void cancel(const QUuid &id);
    void cancelAll();
    void setPaused(bool paused);
    // Waits for every cancelled run together, up to `deadline`.
    void waitForStop(const QDeadlineTimer &deadline);
    // Deletes the part files and copies still written; the entries stay.
    void discardPartFiles(OutputFinisher &finisher);

private:
    QHash<QUuid, Running> m_running;
};
