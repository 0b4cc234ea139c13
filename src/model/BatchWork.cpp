#include "model/BatchWork.h"

#include "ffmpeg/ConversionJob.h"
#include "model/PartFileJournal.h"
#include "model/ToolRunner.h"
#include "process/ChildLaunch.h"

#include <QDeadlineTimer>

BatchWork::BatchWork(ToolRunner &runner, PartFileJournal &journal, EncoderProfile profile,
                     std::function<void()> measured, std::function<void(const QString &)> note)
    : measurements(runner, std::move(profile), std::move(measured), note)
    , companions(journal)
    , m_runner(runner)
    , m_journal(journal)
    , m_note(std::move(note))
{}

std::shared_ptr<ConversionJob> BatchWork::startRun(const QList<ConversionRun::Member> &members, const QUrl &ffmpeg,
                                                   const QStringList &arguments)
{
    QStringList sources;
    for (const ConversionRun::Member &member : members) {
        m_journal.add(member.partPath);
        sources.append(member.item->url().toLocalFile());
    }
    if (const std::optional<QString> problem = m_journal.takeProblem())
        m_note(*problem);
    // Under a low limit of open files the analysis helpers kept for reuse give theirs to the
    // conversions, before a start fails for want of them.
    if (!ChildLaunch::descriptorsFree(2 * ChildLaunch::descriptorsAStartTakes))
        m_runner.yieldDescriptors();
    const std::shared_ptr<ConversionJob> job = m_runner.conversion(ffmpeg, arguments, sources);
    jobs.start(members, job, QStringList{ffmpeg.toLocalFile()} + arguments);
    return job;
}

void BatchWork::holdForAlbum(AlbumGain::Held held)
{
    ConversionItem &item = *held.member.item;
    jobs.detachJob(item.id());
    item.setSpeed(std::nullopt);
    item.setProgress(1);
    albums.hold(std::move(held));
}

void BatchWork::finishCompleteAlbums(const ItemList &list, const QList<ConversionRun::Item> &batch, QObject *owner,
                                     AlbumGain::Wanted wanted, decltype(AlbumGain::Finish::done) done)
{
    // A track's copy that adds its values is its running entry's, for quitting to delete.
    const auto started = [this](const AlbumGain::Held &held, const std::shared_ptr<ConversionJob> &job,
                                const QString &copyPath) { jobs.noteCopy(held.member.item->id(), job, copyPath); };
    albums.finishComplete(list, batch,
                          {&m_runner, &m_journal, owner, std::move(wanted), started, m_note, std::move(done)});
}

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
