#include "model/BatchScheduler.h"

#include "ffmpeg/ConversionJob.h"
#include "ffmpeg/FFmpegCommand.h"
#include "media/OutputVerification.h"
#include "media/RawPath.h"
#include "model/ItemList.h"
#include "model/SourceDates.h"
#include "model/ToolRunner.h"
#include "model/ToolState.h"
#include "process/Detached.h"
#include "settings/Preferences.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace {

bool isStartCandidate(const ConversionItem &item)
{
    const ConversionStatus::Kind kind = item.status().kind();
    return item.info()
        && (kind == ConversionStatus::ready || kind == ConversionStatus::failed || kind == ConversionStatus::cancelled);
}

bool hasOutcome(const ConversionItem &item)
{
    const ConversionStatus::Kind kind = item.status().kind();
    return kind == ConversionStatus::done || kind == ConversionStatus::cancelled || kind == ConversionStatus::failed;
}

} // namespace

BatchScheduler::BatchScheduler(const ItemList &list, const Preferences &preferences, const ToolState &tools,
                               ToolRunner &runner, Options options, QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_preferences(preferences)
    , m_tools(tools)
    , m_runner(runner)
    , m_platform(std::move(options.platform))
    , m_encoderProfile(options.encoderProfile)
    , m_checkIdleLimit(options.checkIdleLimit)
    , m_terminationWait(options.terminationWait)
    , m_journal(options.journalDirectory.isEmpty() ? PartFileJournal::defaultDirectory() : options.journalDirectory)
    , m_outputs(preferences)
    , m_nextLaunch(this, [this] { launchNext(); })
{
    m_journal.recoverAbandoned();
}

BatchScheduler::~BatchScheduler()
{
    // Jobs still running belong to a scheduler that goes away: stop them and drop their part files.
    for (const Running &running : std::as_const(m_jobs))
        running.job->cancel();
    deletePartFiles();
}

// ---- Figures ------------------------------------------------------------------------------

bool BatchScheduler::canStart() const
{
    if (m_isConverting || m_stopping || !m_tools.tools())
        return false;
    return std::any_of(m_list.items().cbegin(), m_list.items().cend(), [](const Item &item) {
        return isStartCandidate(*item) || item->status().is(ConversionStatus::done);
    });
}

double BatchScheduler::batchProgress() const
{
    double total = 0;
    double finished = 0;
    for (const Item &item : m_batch) {
        const std::optional<double> duration = item->info() ? item->info()->duration : std::nullopt;
        const double weight = duration && *duration > 1 ? *duration : 1.0;
        total += weight;
        if (hasOutcome(*item))
            finished += weight;
        else if (item->status().is(ConversionStatus::converting))
            finished += weight * item->progress();
    }
    return total > 0 ? finished / total : 0;
}

int BatchScheduler::batchFinishedCount() const
{
    return int(std::count_if(m_batch.cbegin(), m_batch.cend(), [](const Item &item) { return hasOutcome(*item); }));
}

std::optional<double> BatchScheduler::secondsLeft() const
{
    if (!m_isConverting)
        return std::nullopt;
    const double progress = batchProgress();
    const double running = double(m_runningMsBefore + (m_runningClock.isValid() ? m_runningClock.elapsed() : 0)) / 1000;
    // A guess from the first moments would jump about.
    if (progress <= 0.01 || progress >= 1 || running < 1)
        return std::nullopt;
    return running * (1 - progress) / progress;
}

// ---- Start, retry, stop -------------------------------------------------------------------

ConversionSettings BatchScheduler::snapshotSettings() const
{
    ConversionSettings settings = m_preferences.conversionSettings();
    settings.softwareEncoders = m_tools.softwareEncoders();
    settings.hardwareEncoders = m_tools.hardwareEncoders();
    return settings;
}

// Takes a fresh settings snapshot, makes `batch` the batch and holds the system awake.
void BatchScheduler::begin(QList<Item> batch)
{
    m_batchSettings = snapshotSettings();
    m_batch = std::move(batch);
    m_runningMsBefore = 0;
    m_runningClock.start();
    m_companions.clear();
    m_companionsCopied = 0;
    m_batchNotes.clear();
    Q_EMIT batchChanged();
}

QList<BatchScheduler::Item> BatchScheduler::candidates(const QSet<QUuid> *only) const
{
    const auto chosen = [only](const Item &item) { return !only || only->contains(item->id()); };
    QList<Item> candidates;
    for (const Item &item : m_list.items())
        if (isStartCandidate(*item) && chosen(item))
            candidates.append(item);
    if (candidates.isEmpty())
        for (const Item &item : m_list.items())
            if (item->status().is(ConversionStatus::done) && chosen(item))
                candidates.append(item);
    return candidates;
}

bool BatchScheduler::canStart(const QSet<QUuid> &only) const
{
    if (m_isConverting || m_stopping || !m_tools.tools() || only.isEmpty())
        return false;
    for (const QUuid &id : only)
        if (const Item item = m_list.item(id);
            item && (isStartCandidate(*item) || item->status().is(ConversionStatus::done)))
            return true;
    return false;
}

void BatchScheduler::start()
{
    startCandidates(nullptr);
}

void BatchScheduler::start(const QSet<QUuid> &only)
{
    startCandidates(&only);
}

void BatchScheduler::startCandidates(const QSet<QUuid> *only)
{
    if (m_isConverting || m_stopping || !m_tools.tools())
        return;
    const QList<Item> chosen = candidates(only);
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
    if (!item || !isStartCandidate(*item) || !m_tools.tools() || m_stopping)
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

void BatchScheduler::join(const Item &item)
{
    if (!m_isConverting)
        return;
    item->setStatus(ConversionStatus::waiting);
    m_batch.append(item);
    Q_EMIT batchChanged();
}

void BatchScheduler::pause()
{
    if (!m_isConverting || m_paused)
        return;
    for (const Running &running : std::as_const(m_jobs))
        running.job->setPaused(true);
    if (m_runningClock.isValid())
        m_runningMsBefore += m_runningClock.elapsed();
    m_runningClock.invalidate();
    setPaused(true);
    updateDockBadge();
}

void BatchScheduler::resume()
{
    if (!m_paused)
        return;
    for (const Running &running : std::as_const(m_jobs))
        running.job->setPaused(false);
    m_runningClock.start();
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
    for (const Running &running : std::as_const(m_jobs))
        running.job->cancel();
    setStopping(!m_jobs.isEmpty());
    endBatch();
}

void BatchScheduler::cancel(const QSet<QUuid> &ids)
{
    for (const QUuid &id : ids)
        if (const auto running = m_jobs.constFind(id); running != m_jobs.cend())
            running->job->cancel();
}

void BatchScheduler::forget(const QSet<QUuid> &ids)
{
    const qsizetype before = m_batch.size();
    m_batch.removeIf([&ids](const Item &item) { return ids.contains(item->id()); });
    if (m_batch.size() != before)
        Q_EMIT batchChanged();
    updateDockBadge();
}

// ---- Slots --------------------------------------------------------------------------------

void BatchScheduler::launchNext()
{
    // A paused batch starts nothing and does not end: it waits for resume or stop.
    if (!m_isConverting || !m_batchSettings || m_paused)
        return;
    const std::optional<FFmpegTools> &tools = m_tools.tools();
    if (!tools) {
        abandonUnlaunchableBatch();
        return;
    }
    // Until the encoders of these tools are known, a launch would settle for software
    // encoding; the batch waits, and the end of the detection launches it.
    if (!m_tools.isReady()) {
        updateDockBadge();
        return;
    }
    m_batchSettings->softwareEncoders = m_tools.softwareEncoders();
    m_batchSettings->hardwareEncoders = m_tools.hardwareEncoders();
    // A stored limit below one would keep every item waiting forever.
    const int slotLimit = std::max(1, m_preferences.maxConcurrentJobs());
    bool started = false;
    while (m_jobs.size() < slotLimit) {
        const Item next = m_list.firstWaiting();
        if (!next)
            break;
        // An output takes its name when it is launched, and equal names are numbered in list
        // order: while an earlier file is still being analysed it may yet join and need the
        // plain name, so later files wait for it. Its analysis ending launches them.
        if (m_list.firstAnalysingRow() < m_list.rowOf(next->id()))
            break;
        // Starting a process costs milliseconds: one per pass of the event loop keeps the
        // window responsive when many slots open at once.
        if (started) {
            m_nextLaunch.request();
            break;
        }
        started = launch(next, *m_batchSettings, *tools);
    }
    updateDockBadge();
    const bool pending = m_list.count(ConversionStatus::waiting) > 0 || m_list.count(ConversionStatus::probing) > 0;
    if (m_jobs.isEmpty() && !pending)
        finishBatch();
}

// The tools were lost during a batch (their location changed to one without them): nothing
// more can be launched, so the waiting items go back to ready as on Stop, and the batch ends
// quietly once the jobs already running have reported back.
void BatchScheduler::abandonUnlaunchableBatch()
{
    for (const Item &item : m_list.items())
        if (item->status().is(ConversionStatus::waiting))
            item->setStatus(ConversionStatus::ready);
    updateDockBadge();
    if (m_jobs.isEmpty()) {
        setConverting(false);
        endBatch();
    }
}

bool BatchScheduler::launch(const Item &item, const ConversionSettings &settings, const FFmpegTools &tools)
{
    // An item that cannot even start has its outcome now, reported like any other.
    const auto fail = [&](const QString &message) {
        item->setStatus(ConversionStatus::failure(message));
        Q_EMIT itemFinished(item);
        return false;
    };
    if (!item->info())
        return fail(tr("File not analyzed"));
    if (skipAlreadyConverted(item, settings))
        return false;
    const auto output = m_outputs.makeOutputURL(*item, settings.format);
    if (!output)
        return fail(output.error().errorDescription());
    const QString outputPath = output->toLocalFile();
    // ffmpeg writes a hidden part file; only a finished conversion gets the reserved name.
    const QString partPath = PartFileJournal::partPathFor(outputPath, item->id().toString(QUuid::Id128).left(12));
    const auto arguments =
        FFmpegCommand::arguments(item->url(), QUrl::fromLocalFile(partPath), *item->info(), settings, m_encoderProfile);
    if (!arguments)
        return fail(errorDescription(arguments.error()));

    m_outputs.claim(outputPath);
    m_journal.add(partPath);
    const std::shared_ptr<ConversionJob> job = m_runner.conversion(tools.ffmpeg, *arguments, item->url().toLocalFile());
    m_jobs.insert(item->id(), {job, partPath, QStringList{tools.ffmpeg.toLocalFile()} + *arguments});

    item->setStatus(ConversionStatus::converting);
    item->setProgress(0);
    item->setSpeed(std::nullopt);
    item->setOutputURL(*output);
    const double duration = item->info()->duration.value_or(0);
    Q_EMIT activityChanged();
    startDetached(runJob(item, job, partPath, outputPath, duration, settings.format, tools.ffprobe));
    return true;
}

QCoro::Task<> BatchScheduler::runJob(Item item, std::shared_ptr<ConversionJob> job, QString partPath,
                                     QString outputPath, double duration, OutputFormat format, QUrl ffprobe)
{
    QPointer<BatchScheduler> self(this);
    const std::weak_ptr<ConversionItem> weakItem = item;
    ConversionJob::ProgressHandler applyProgress = [self, weakItem, duration](double seconds,
                                                                              std::optional<double> speed) {
        const Item target = weakItem.lock();
        if (!self || !target || !target->status().is(ConversionStatus::converting))
            return;
        if (duration > 0) {
            const double fraction = seconds / duration;
            target->setProgress(fraction > 0 ? std::min(fraction, 1.0) : 0.0);
        }
        target->setSpeed(speed);
    };
    // g++ 12 destroys temporaries of a co_await expression twice: start the task first.
    QCoro::Task<std::expected<void, FFmpegError>> running = job->run(std::move(applyProgress));
    const auto result = co_await running;
    if (!self)
        co_return;
    std::optional<FFmpegError> error = result ? std::nullopt : std::optional<FFmpegError>(result.error());
    // ffmpeg can end well and still leave nothing worth keeping: the output is checked first.
    if (!error && item->info()) {
        std::expected<void, QString> verified;
        if (const std::optional<QList<WrittenStream>> written = job->writtenStreams()) {
            // ffmpeg counted what it wrote into each stream: no second program needs to look.
            verified =
                OutputVerification::judgeWritten(partPath, *written, OutputVerification::needs(format, *item->info()));
        } else {
            QCoro::Task<std::expected<void, QString>> checking =
                m_runner.verify(QUrl::fromLocalFile(partPath), ffprobe, format, *item->info(), m_checkIdleLimit);
            verified = co_await checking;
            if (!self)
                co_return;
        }
        if (!verified)
            error = FFmpegError::failure(verified.error());
        else if (!m_list.contains(item)) // removed while it was being checked
            error = FFmpegError::cancellation();
    }
    complete(item, partPath, outputPath, error, job->outputTail());
}

void BatchScheduler::complete(const Item &item, const QString &partPath, const QString &outputPath,
                              const std::optional<FFmpegError> &error, const QString &output)
{
    const QStringList command = m_jobs.value(item->id()).command;
    m_jobs.remove(item->id());
    m_outputs.release(outputPath);
    item->setSpeed(std::nullopt);

    std::optional<QString> failure;
    if (error) {
        // ffmpeg names the file it writes; the user knows only the output.
        failure = PartFileJournal::namingOutput(error->errorDescription(), partPath, outputPath);
    } else {
        finishOutput(item, partPath);
        if (const auto committed = m_outputs.commit(item->url(), partPath, outputPath); !committed)
            failure = committed.error().errorDescription();
        else
            item->setOutputURL(QUrl::fromLocalFile(*committed));
    }

    bool partFileGone = true;
    if (failure) {
        partFileGone = QFile::remove(partPath) || !QFileInfo::exists(partPath);
        item->setOutputURL(std::nullopt);
        if (error && error->is(FFmpegError::cancelled)) {
            item->setStatus(ConversionStatus::cancelled);
        } else {
            item->setFailureDetails({command, output});
            item->setStatus(ConversionStatus::failure(*failure));
        }
    } else {
        item->setStatus(ConversionStatus::done);
        item->setProgress(1);
        const QFileInfo written(item->outputURL()->toLocalFile());
        item->setOutputSize(written.exists() ? std::optional<qint64>(written.size()) : std::nullopt);
        if ((!m_batchSettings || m_batchSettings->copyCompanionFiles) && m_outputs.mirrorsFolders(*item))
            m_companions.noteConverted(item->url().toLocalFile(), written.filePath());
    }
    // The part file is gone by now, renamed or deleted; one that could not be deleted (its folder
    // was made read-only meanwhile) stays in the journal, so a later start deletes it.
    if (partFileGone)
        m_journal.remove(partPath);
    Q_EMIT activityChanged();
    Q_EMIT itemFinished(item);
    if (m_jobs.isEmpty())
        setStopping(false);
    launchNext();
}

// ---- What finishing an output does besides the move ---------------------------------------

// An output at least as new as the source under the plain name counts as this file's
// conversion: the item is done with that file, and nothing is launched.
bool BatchScheduler::skipAlreadyConverted(const Item &item, const ConversionSettings &settings)
{
    if (!settings.skipAlreadyConverted)
        return false;
    const std::optional<QString> existing = m_outputs.alreadyConverted(*item, settings.format);
    if (!existing)
        return false;
    item->setOutputURL(QUrl::fromLocalFile(*existing));
    item->setOutputSize(QFileInfo(*existing).size());
    item->setProgress(1);
    item->setStatus(ConversionStatus::alreadyConverted());
    Q_EMIT itemFinished(item);
    return true;
}

// The part file takes the source's dates before its final name, so no output ever shows the
// time of its conversion. A file system that keeps no dates costs the dates, not the output.
void BatchScheduler::finishOutput(const Item &item, const QString &partPath)
{
    const bool keepDates = m_batchSettings ? m_batchSettings->keepSourceDates : m_preferences.keepSourceDates();
    if (!keepDates)
        return;
    if (const auto kept = SourceDates::copy(RawPath::of(item->url()), QFile::encodeName(partPath)); !kept) {
        const QString note = tr("The dates of %1 could not be kept: %2").arg(item->url().toLocalFile(), kept.error());
        m_batchNotes << note;
        Q_EMIT batchNote(note);
    }
}

void BatchScheduler::copyCompanions()
{
    const bool keepDates = m_batchSettings ? m_batchSettings->keepSourceDates : m_preferences.keepSourceDates();
    const CompanionFiles::Outcome outcome = m_companions.copyNoted(keepDates);
    m_companionsCopied += int(outcome.copied.size());
    for (const CompanionFiles::Copied &copied : outcome.copied)
        Q_EMIT companionCopied(copied.source, copied.destination);
    for (const QString &note : outcome.notes) {
        m_batchNotes << note;
        Q_EMIT batchNote(note);
    }
}

// ---- The end of a batch -------------------------------------------------------------------

void BatchScheduler::finishBatch()
{
    setConverting(false);
    endBatch();
    if (m_preferences.playSoundWhenDone() && m_platform.sounds) {
        const bool anyFailed = std::any_of(m_batch.cbegin(), m_batch.cend(), [](const Item &item) {
            return item->status().is(ConversionStatus::failed);
        });
        m_platform.sounds->play(anyFailed ? QStringLiteral("Basso") : QStringLiteral("Glass"));
    }
    if (m_platform.attention)
        m_platform.attention->requestAttention();
}

void BatchScheduler::endBatch()
{
    copyCompanions();
    m_batchSettings.reset();
    m_runningClock.invalidate();
    if (m_activity) {
        m_activity->release();
        m_activity.reset();
    }
    updateDockBadge();
    Q_EMIT batchEnded();
}

void BatchScheduler::updateDockBadge()
{
    int count = 0;
    if (m_isConverting)
        count = int(m_list.count(ConversionStatus::waiting) + m_list.count(ConversionStatus::converting));
    if (m_platform.dockBadge)
        m_platform.dockBadge->setCount(count);
}

void BatchScheduler::setConverting(bool converting)
{
    if (m_isConverting == converting)
        return;
    m_isConverting = converting;
    // A running batch keeps the system awake.
    if (converting && m_platform.activity)
        m_activity = m_platform.activity->begin(tr("Converting audio and video files"));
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
    // Every conversion is asked to stop first, so they all stop together and quitting waits
    // once, whatever the number of slots.
    for (const Running &running : std::as_const(m_jobs))
        running.job->cancel();
    const QDeadlineTimer deadline(m_terminationWait);
    for (const Running &running : std::as_const(m_jobs))
        running.job->waitForStop(deadline);
    // The reserved names were never written: only the part files hold unfinished output.
    deletePartFiles();
}

void BatchScheduler::deletePartFiles()
{
    for (Running &running : m_jobs) {
        if (running.partPath.isEmpty())
            continue;
        QFile::remove(running.partPath);
        m_journal.remove(running.partPath);
        running.partPath.clear();
    }
}
