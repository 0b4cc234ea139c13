#include "model/BatchWork.h"

#include <QDeadlineTimer>

BatchWork::BatchWork(ToolRunner &runner, PartFileJournal &journal, EncoderProfile profile,
                     std::function<void()> measured, std::function<void(const QString &)> note)
    : measurements(runner, std::move(profile), std::move(measured), std::move(note))
    , companions(journal)
{}

void BatchWork::clear()
{
    companions.clear();
    measurements.clear();
}

void BatchWork::setPaused(bool paused)
{
    jobs.setPaused(paused);
    measurements.setPaused(paused);
}

void BatchWork::stop(const std::function<void(const AlbumGain::Held &)> &cancelHeld)
{
    jobs.cancelAll();
    // Outputs waiting for their album are not finished either.
    for (const AlbumGain::Held &held : albums.takeAll())
        cancelHeld(held);
    companions.cancel();
    companions.clear();
    measurements.clear();
}

void BatchWork::cancelForTermination(std::chrono::milliseconds wait, OutputFinisher &finisher)
{
    // Every conversion is asked to stop first, so they all stop together and quitting waits
    // once, whatever the number of slots.
    jobs.cancelAll();
    const QDeadlineTimer deadline(wait);
    measurements.cancelForTermination(deadline);
    jobs.waitForStop(deadline);
    companions.cancelAndWait(deadline);
    // The reserved names were never written: only the part files hold unfinished output.
    jobs.discardPartFiles(finisher);
}

void BatchWork::discard(std::chrono::milliseconds wait, OutputFinisher &finisher)
{
    jobs.cancelAll();
    jobs.discardPartFiles(finisher);
    companions.cancelAndWait(QDeadlineTimer(wait));
}
