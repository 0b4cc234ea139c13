#include "model/BatchScheduler.h"

#include "ffmpeg/ConversionJob.h"
#include "model/ItemList.h"
#include "model/StartCandidates.h"
#include "model/ToolRunner.h"
#include "model/ToolState.h"
#include "process/Detached.h"
#include "settings/Preferences.h"

#include <QPointer>

#include <algorithm>

BatchScheduler::BatchScheduler(const ItemList &list, const Preferences &preferences, const ToolState &tools,
                               ToolRunner &runner, Options options, QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_preferences(preferences)
    , m_tools(tools)
    , m_runner(runner)
    , m_terminationWait(options.terminationWait)
    , m_journal(options.journalDirectory.isEmpty() ? PartFileJournal::defaultDirectory() : options.journalDirectory)
    , m_outputs(preferences, &m_journal)
    , m_finisher(runner, m_journal, m_outputs, options.checkIdleLimit)
    , m_effects(*this, list, preferences, std::move(options.platform))
    , m_work(
          runner, m_journal, options.encoderProfile, [this] { launchNext(); },
          [this](const QString &message) { note(message); })
    , m_existing(runner, m_outputs, options.checkIdleLimit, [this] { launchNext(); })
    , m_preparation(m_outputs, m_existing, m_work.companions, m_work.measurements, options.encoderProfile)
    , m_slots(this, list, m_preparation, m_work.measurements, options.maxGroupSize, options.groupWait,
              std::move(options.groupWaitClock), [this] { launchNext(); })
{
    m_journal.recoverAbandoned();
    // A higher limit during a batch fills the free slots now, not at the next outcome.
    connect(&preferences, &Preferences::maxConcurrentJobsChanged, this, &BatchScheduler::launchNext);
}

BatchScheduler::~BatchScheduler()
{
    // Jobs still running belong to a scheduler that goes away: stop them and drop their part files.
    m_work.discard(m_terminationWait, m_finisher);
}

// ---- Start, retry, stop -------------------------------------------------------------------

QList<BatchScheduler::Item> BatchScheduler::startCandidates(const QSet<QUuid> *only, qsizetype limit) const
{
    if (m_isConverting || m_stopping || !m_tools.tools())
        return {};
    return StartCandidates::choose(m_list, only, limit);
}

ConversionSettings BatchScheduler::snapshotSettings() const
{
    ConversionSettings settings = m_preferences.conversionSettings();
    settings.softwareEncoders = m_tools.softwareEncoders();
    settings.hardwareEncoders = m_tools.hardwareEncoders();
    return settings;
}

// Takes a fresh settings snapshot and makes `batch` the batch.
void BatchScheduler::begin(QList<Item> batch)
{
    m_batchSettings = snapshotSettings();
    m_convertedWith = std::make_shared<const ConversionSettings>(*m_batchSettings);
    m_outputs.useBatchSettings(&*m_batchSettings);
    m_batch = std::move(batch);
    m_progress.restart();
    m_work.clear();
    m_companionsCopied = 0;
    m_batchNotes.clear();
    m_slots.clearSingleRuns();
    m_existing.clear();
    m_descriptors.reset();
    Q_EMIT batchChanged();
}

void BatchScheduler::start()
{
    startBatch(startCandidates(nullptr));
}

void BatchScheduler::start(const QSet<QUuid> &only)
{
    startBatch(startCandidates(&only));
}

QList<BatchScheduler::Item> BatchScheduler::outdated(const QSet<QUuid> &only) const
{
    return StartCandidates::outdated(m_list, only, snapshotSettings());
}

void BatchScheduler::convertAgain(const QSet<QUuid> &only)
{
    if (m_isConverting || m_stopping || !m_tools.tools())
        return;
    startBatch(StartCandidates::withConverted(m_list, only));
}

void BatchScheduler::startBatch(const QList<Item> &chosen)
{
    if (chosen.isEmpty())
        return;
    begin(chosen);
    for (const Item &item : chosen) {
        item->setStatus(ConversionStatus::waiting);
        item->setProgress(0);
        item->setOutputURL(std::nullopt);
        item->setOutputSize(std::nullopt);
    }
    setConverting(true);
    launchNext();
}

void BatchScheduler::retry(const Item &item)
{
    // Without tools nothing could be launched; a retry would only start an empty batch.
    if (!item || !StartCandidates::canStart(*item) || !m_tools.tools() || m_stopping)
        return;
    if (m_isConverting) {
        item->setStatus(ConversionStatus::waiting);
        item->setProgress(0);
        if (!m_batch.contains(item)) {
            m_batch.append(item);
            Q_EMIT batchChanged();
        }
    } else {
        begin({item});
        item->setStatus(ConversionStatus::waiting);
        setConverting(true);
    }
    launchNext();
}

void BatchScheduler::analysisEnded()
{
    m_descriptors.analysisEnded();
    launchNext();
}

void BatchScheduler::join(const Item &item)
{
    if (!m_isConverting)
        return;
    item->setStatus(ConversionStatus::waiting);
    m_batch.append(item);
    Q_EMIT batchChanged();
}

std::optional<double> BatchScheduler::secondsLeft() const
{
    if (!m_isConverting)
        return std::nullopt;
    return m_progress.secondsLeft(m_batch);
}

void BatchScheduler::pause()
{
    if (!m_isConverting || m_paused)
        return;
    m_work.setPaused(true);
    // A held conversion has no speed; the rows show none until ffmpeg reports again.
    for (const Item &item : std::as_const(m_batch))
        if (item->status().is(ConversionStatus::converting))
            item->setSpeed(std::nullopt);
    m_progress.pause();
    setPaused(true);
    m_effects.updateBadge();
}

void BatchScheduler::resume()
{
    if (!m_paused)
        return;
    m_work.setPaused(false);
    m_progress.resume();
    setPaused(false);
    launchNext();
}

void BatchScheduler::setPaused(bool paused)
{
    if (m_paused == paused)
        return;
    m_paused = paused;
    Q_EMIT isPausedChanged();
}

void BatchScheduler::stop()
{
    if (!m_isConverting)
        return;
    // The cancels below continue every paused conversion so that it can end.
    setPaused(false);
    setConverting(false);
    for (const Item &item : m_list.items())
        if (item->status().is(ConversionStatus::waiting))
            item->setStatus(ConversionStatus::ready);
    m_work.stop(
        [this](const AlbumGain::Held &held) { complete(held.member, FFmpegError::cancellation(), held.conversion); });
    setStopping(m_work.isStopping());
    endBatch();
}

void BatchScheduler::cancel(const QSet<QUuid> &ids)
{
    for (const QUuid &id : ids) {
        if (const std::optional<AlbumGain::Held> held = m_work.albums.takeItem(id)) {
            complete(held->member, FFmpegError::cancellation(), held->conversion);
            // The rest of its album may be complete now.
            m_slots.again();
        } else {
            m_work.jobs.cancel(id);
        }
    }
}

void BatchScheduler::forget(const QSet<QUuid> &ids)
{
    const qsizetype before = m_batch.size();
    m_batch.removeIf([&ids](const Item &item) { return ids.contains(item->id()); });
    if (m_batch.size() != before)
        Q_EMIT batchChanged();
    m_effects.updateBadge();
}

// ---- Slots --------------------------------------------------------------------------------

void BatchScheduler::launchNext()
{
    // A paused batch starts nothing and does not end: it waits for resume or stop. Nor does a
    // batch copying its companion files: files that join meanwhile launch once that is done.
    if (!m_isConverting || !m_batchSettings || m_paused || m_work.companions.isCopying())
        return;
    const std::optional<FFmpegTools> &tools = m_tools.tools();
    if (!tools) {
        abandonUnlaunchableBatch();
        finishCompleteAlbums();
        return;
    }
    // Until the encoders of these tools are known, a launch would settle for software
    // encoding; the batch waits, and the end of the detection launches it.
    if (!m_tools.isReady()) {
        m_effects.updateBadge();
        return;
    }
    m_batchSettings->softwareEncoders = m_tools.softwareEncoders();
    m_batchSettings->hardwareEncoders = m_tools.hardwareEncoders();
    // A stored limit below one would keep every item waiting forever.
    const int slotLimit = std::max(1, m_preferences.maxConcurrentJobs());
    m_slots.fill(m_runs, m_slots.limits(m_descriptors.slotCount(slotLimit), m_batchSettings->format), *m_batchSettings,
                 *tools, m_existing.measurementNeed(m_batchSettings->skipAlreadyConverted),
                 [&](const QList<Item> &group) { return launch(group, *m_batchSettings, *tools); });
    finishCompleteAlbums();
    m_effects.updateBadge();
    const bool pending = m_list.count(ConversionStatus::waiting) > 0 || m_list.count(ConversionStatus::probing) > 0;
    if (m_work.jobs.isEmpty() && !pending)
        finishBatch();
}

// The tools were lost during a batch (their location changed to one without them): nothing
// more can be launched, so the waiting items go back to ready as on Stop, and the batch ends
// quietly once the jobs already running have reported back.
void BatchScheduler::abandonUnlaunchableBatch()
{
    m_work.companions.clear();
    for (const Item &item : m_list.items())
        if (item->status().is(ConversionStatus::waiting))
            item->setStatus(ConversionStatus::ready);
    m_effects.updateBadge();
    if (m_work.jobs.isEmpty()) {
        setConverting(false);
        endBatch();
    }
}

// Launches one ffmpeg run for the items that can start; true when a run started.
bool BatchScheduler::launch(const QList<Item> &items, const ConversionSettings &settings, const FFmpegTools &tools)
{
    std::optional<LaunchPreparation::Run> prepared =
        m_preparation.prepareRun(items, settings, [this](const Item &item) { finished(item); });
    if (!prepared)
        return false;
    for (const Item &item : std::as_const(prepared->alone))
        m_slots.runAlone(item->id());
    QList<Member> members = std::move(prepared->members);
    const std::shared_ptr<ConversionJob> job = m_work.startRun(members, tools.ffmpeg, prepared->arguments);
    ++m_runs;
    Q_EMIT activityChanged();
    startDetached(run(std::move(members), job, settings.format, tools.ffprobe));
    return true;
}

// ---- A run and its outcomes ---------------------------------------------------------------

QCoro::Task<> BatchScheduler::run(QList<Member> members, std::shared_ptr<ConversionJob> job, OutputFormat format,
                                  QUrl ffprobe)
{
    QPointer<BatchScheduler> self(this);
    // g++ 12 destroys temporaries of a co_await expression twice: start the task first.
    QCoro::Task<std::optional<ConversionRun::Verdicts>> executing =
        ConversionRun::execute(members, job, m_finisher, format, std::move(ffprobe), QPointer<QObject>(this),
                               {&m_runner, &m_journal, m_tools.tools() ? m_tools.tools()->ffmpeg : QUrl(),
                                m_batchSettings ? m_batchSettings->replayGain : ReplayGainMode::off,
                                [this](const Member &member, const QString &copyPath) {
                                    m_work.jobs.noteCopy(member.item->id(), nullptr, copyPath);
                                }});
    const std::optional<ConversionRun::Verdicts> verdicts = co_await executing;
    if (!self || !verdicts)
        co_return;

    --m_runs;
    // Files still being analysed: their analyses give back the descriptors they hold.
    const bool analysing = m_list.count(ConversionStatus::probing) > 0;
    // Analysis helpers kept for reuse give theirs to the conversions.
    if (verdicts->lackedDescriptors())
        m_runner.yieldDescriptors();
    // The outcomes settled now, by member; in a shared run the others go back to waiting.
    const ConversionRun::Settled settled = ConversionRun::settleAll(
        members, *verdicts, *job, !m_isConverting, [this](const Item &item) { return m_list.contains(item); },
        [&](const QUuid &id) { return m_descriptors.mayWait(id, m_runs, analysing); });
    for (const auto &[index, alone] : settled.waiting)
        returnToWaiting(members.at(index), alone);
    if (const std::optional<QString> fewer =
            m_descriptors.runEnded(!settled.heldBack.isEmpty(), m_runs, analysing, settled.heldBack))
        note(*fewer);
    // Each outcome says so itself; a file back to waiting has none.
    if (settled.finishing.size() < members.size())
        Q_EMIT activityChanged();
    for (const auto &[index, error] : settled.finishing) {
        if (!error && m_batchSettings)
            if (const auto said =
                    m_work.measurements.outcomeNote(*members.at(index).item, *job, int(index), *m_batchSettings))
                note(*said);
        complete(members.at(index), error, job, verdicts->albumTracks.at(index));
    }
    runEnded();
}

void BatchScheduler::returnToWaiting(const Member &member, bool runsAlone)
{
    m_work.jobs.remove(member.item->id());
    m_outputs.release(member.outputPath);
    m_finisher.discardPartFile(member.partPath);
    if (runsAlone)
        m_slots.runAlone(member.item->id());
    member.item->setSpeed(std::nullopt);
    member.item->setOutputURL(std::nullopt);
    member.item->setProgress(0);
    member.item->setStatus(ConversionStatus::waiting);
}

void BatchScheduler::complete(const Member &member, const std::optional<FFmpegError> &error,
                              const std::shared_ptr<ConversionJob> &job, const std::optional<Loudness> &albumTrack)
{
    const Item &item = member.item;
    if (albumTrack && !error) {
        // Its part file, journalled, waits for the album's values; a stop meanwhile cancels it.
        if (!m_isConverting) {
            complete(member, FFmpegError::cancellation(), job);
            return;
        }
        m_work.holdForAlbum(
            {member, job, *albumTrack, m_batchSettings->format, m_tools.tools() ? m_tools.tools()->ffmpeg : QUrl()});
        return;
    }
    const QStringList command = m_work.jobs.command(item->id());
    m_work.jobs.remove(item->id());
    m_outputs.release(member.outputPath);
    if (const std::optional<QString> dates = m_finisher.finish(
            *item, member.partPath, member.outputPath, error,
            [&] {
                return FailureDetails{command, job->outputTail()};
            },
            keepsDates()))
        note(*dates);
    if (item->status().is(ConversionStatus::done) && (!m_batchSettings || m_batchSettings->copyCompanionFiles)
        && m_outputs.mirrorsFolders(*item))
        m_work.companions.noteConverted(item->url().toLocalFile(), item->outputURL()->toLocalFile(),
                                        item->cueTrack() ? item->cueTrack()->cueSheet : QUrl());
    Q_EMIT activityChanged();
    finished(item);
}

void BatchScheduler::finished(const Item &item)
{
    if (item->status().is(ConversionStatus::done))
        item->setConvertedWith(m_convertedWith);
    Q_EMIT itemFinished(item);
}

void BatchScheduler::finishCompleteAlbums()
{
    if (m_work.albums.isEmpty() || !m_isConverting || m_paused)
        return;
    const auto wanted = [this](const AlbumGain::Held &held) {
        return m_isConverting && m_list.contains(held.member.item);
    };
    // Every track's values are in its part file: now they take their names, one after another.
    const auto done = [this](const QList<AlbumGain::Held> &tracks, const QList<std::optional<FFmpegError>> &errors) {
        for (qsizetype index = 0; index < tracks.size(); ++index)
            complete(tracks.at(index).member, errors.at(index), tracks.at(index).conversion);
        runEnded();
    };
    m_work.finishCompleteAlbums(m_list, m_batch, this, wanted, done);
}

// A slot is free: the batch goes on, or ends.
void BatchScheduler::runEnded()
{
    if (!m_work.isStopping())
        setStopping(false);
    if (m_work.jobs.isEmpty() && !m_isConverting) // the last conversion a stop cancelled
        m_outputs.removeEmptyCreatedFolders();
    launchNext();
}

// ---- The end of a batch -------------------------------------------------------------------

bool BatchScheduler::keepsDates() const
{
    return m_batchSettings ? m_batchSettings->keepSourceDates : m_preferences.keepSourceDates();
}

void BatchScheduler::note(const QString &message)
{
    m_batchNotes << message;
    Q_EMIT batchNote(message);
}

QCoro::Task<> BatchScheduler::copyCompanions()
{
    QPointer<BatchScheduler> self(this);
    // g++ 12 destroys temporaries of a co_await expression twice: start the task first.
    QCoro::Task<CompanionFiles::Outcome> copying = m_work.companions.copyNoted(keepsDates());
    const CompanionFiles::Outcome outcome = co_await copying;
    if (!self)
        co_return;
    m_companionsCopied += int(outcome.copied.size());
    for (const CompanionFiles::Copied &copied : outcome.copied)
        Q_EMIT companionCopied(copied.source, copied.destination);
    for (const QString &message : outcome.notes)
        note(message);
    if (!m_work.isStopping())
        setStopping(false);
    // The batch ends now, or launches the files that joined it meanwhile.
    launchNext();
}

void BatchScheduler::finishBatch()
{
    // The companions of the converted files are the batch's last work: it ends once they are
    // copied, and a stop or quitting meanwhile ends their copy.
    if (m_work.companions.hasNoted()) {
        startDetached(copyCompanions());
        return;
    }
    setConverting(false);
    endBatch();
    Q_EMIT batchFinished();
}

void BatchScheduler::endBatch()
{
    if (m_work.jobs.isEmpty())
        m_outputs.removeEmptyCreatedFolders();
    m_batchSettings.reset();
    m_outputs.useBatchSettings(nullptr);
    m_slots.resetWait();
    m_progress.stop();
    Q_EMIT batchEnded();
}

void BatchScheduler::setConverting(bool converting)
{
    if (m_isConverting == converting)
        return;
    m_isConverting = converting;
    Q_EMIT isConvertingChanged();
}

void BatchScheduler::setStopping(bool stopping)
{
    if (m_stopping == stopping)
        return;
    m_stopping = stopping;
    Q_EMIT isStoppingChanged();
}

void BatchScheduler::cancelAllForTermination()
{
    setPaused(false);
    setConverting(false);
    m_work.cancelForTermination(m_terminationWait, m_finisher);
}
