/*
 * Keeps one entry for each item under way and passes cancel, pause and stop requests on to the
 * jobs. Files of one run have separate entries that share one job, so a request made for all
 * entries reaches that job once for each of its files. Entries without a job are passed over.
 */
#include "model/RunningConversions.h"

#include "ffmpeg/ConversionJob.h"
#include "model/OutputFinisher.h"

void RunningConversions::start(const QList<ConversionRun::Member> &members, const std::shared_ptr<ConversionJob> &job,
                               const QStringList &command)
{
    for (const ConversionRun::Member &member : members) {
        m_running.insert(member.item->id(), {job, member.partPath, command, {}});
        member.item->setStatus(ConversionStatus::converting);
        member.item->setProgress(0);
        member.item->setSpeed(std::nullopt);
        member.item->setOutputURL(member.outputURL);
    }
}

void RunningConversions::detachJob(const QUuid &id)
{
    if (const auto running = m_running.find(id); running != m_running.end())
        running->job.reset();
}

void RunningConversions::noteCopy(const QUuid &id, const std::shared_ptr<ConversionJob> &job, const QString &copyPath)
{
    if (const auto running = m_running.find(id); running != m_running.end()) {
        // Without a job the present one stays and only the copy's path changes.
        if (job)
            running->job = job;
        running->copyPath = copyPath;
    }
}

void RunningConversions::cancel(const QUuid &id)
{
    // The job may be shared, so this stops the run for the other files in it too.
    if (const auto running = m_running.constFind(id); running != m_running.cend() && running->job)
        running->job->cancel();
}

void RunningConversions::cancelAll()
{
    for (const Running &running : std::as_const(m_running))
        if (running.job)
            running.job->cancel();
}

void RunningConversions::setPaused(bool paused)
{
    for (const Running &running : std::as_const(m_running))
        if (running.job)
            running.job->setPaused(paused);
}

void RunningConversions::waitForStop(const QDeadlineTimer &deadline)
{
    // The deadline is one fixed point in time, so waiting for the jobs in turn does not add up
    // their limits.
    for (const Running &running : std::as_const(m_running))
        if (running.job)
            running.job->waitForStop(deadline);
}

void RunningConversions::discardPartFiles(OutputFinisher &finisher)
{
    for (Running &running : m_running) {
        finisher.discardPartFile(running.partPath);
        finisher.discardPartFile(running.copyPath);
        // Emptied paths keep a second call from discarding the same names again.
        running.partPath.clear();
        running.copyPath.clear();
    }
}
