// The batch scheduler of the model: start, stop, retry, slots, outcomes, termination.
#include "AppModel.h"

#include "ffmpeg/FFmpegCommand.h"
#include "ffmpeg/FFmpegJob.h"
#include "media/OutputVerification.h"
#include "model/OutputFile.h"
#include "process/Detached.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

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

bool AppModel::canStart() const
{
    if (m_isConverting || !m_tools)
        return false;
    return std::any_of(items().cbegin(), items().cend(), [](const Item &item) {
        return isStartCandidate(*item) || item->status().is(ConversionStatus::done);
    });
}

double AppModel::batchProgress() const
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

int AppModel::batchFinishedCount() const
{
    return int(std::count_if(m_batch.cbegin(), m_batch.cend(), [](const Item &item) { return hasOutcome(*item); }));
}

ConversionSettings AppModel::snapshotSettings() const
{
    ConversionSettings settings = m_preferences->conversionSettings();
    settings.softwareEncoders = m_softwareEncoders;
    settings.hardwareEncoders = m_hardwareEncoders;
    return settings;
}

void AppModel::beginActivity()
{
    if (m_platform.activity)
        m_activity = m_platform.activity->begin(tr("Converting audio and video files"));
}

void AppModel::start()
{
    if (m_isConverting || !m_tools)
        return;
    QList<Item> candidates;
    for (const Item &item : items())
        if (isStartCandidate(*item))
            candidates.append(item);
    if (candidates.isEmpty())
        for (const Item &item : items())
            if (item->status().is(ConversionStatus::done))
                candidates.append(item);
    if (candidates.isEmpty())
        return;

    m_batchSettings = snapshotSettings();
    m_batch = candidates;
    Q_EMIT batchChanged();
    for (const Item &item : std::as_const(candidates)) {
        item->setStatus(ConversionStatus::waiting);
        item->setProgress(0);
        item->setOutputURL(std::nullopt);
        item->setOutputSize(std::nullopt);
    }
    setConverting(true);
    beginActivity();
    launchNext();
}

void AppModel::retry(const Item &item)
{
    // Without tools nothing could be launched; a retry would only start an empty batch.
    if (!item || !isStartCandidate(*item) || !m_tools)
        return;
    if (m_isConverting) {
        item->setStatus(ConversionStatus::waiting);
        item->setProgress(0);
        if (!m_batch.contains(item)) {
            m_batch.append(item);
            Q_EMIT batchChanged();
        }
    } else {
        m_batchSettings = snapshotSettings();
        m_batch = {item};
        Q_EMIT batchChanged();
        item->setStatus(ConversionStatus::waiting);
        setConverting(true);
        beginActivity();
    }
    launchNext();
}

void AppModel::launchNext()
{
    if (!m_isConverting || !m_batchSettings)
        return;
    if (!m_tools) {
        abandonUnlaunchableBatch();
        return;
    }
    // Until the encoders of these tools are known, a launch would settle for software
    // encoding; the batch waits, and the end of the detection launches it.
    if (!m_toolsReady) {
        updateDockBadge();
        return;
    }
    m_batchSettings->softwareEncoders = m_softwareEncoders;
    m_batchSettings->hardwareEncoders = m_hardwareEncoders;
    // A stored limit below one would keep every item waiting forever.
    const int slotLimit = std::max(1, m_preferences->maxConcurrentJobs());
    bool started = false;
    while (m_jobs.size() < slotLimit) {
        const Item next = m_list.firstWaiting();
        if (!next)
            break;
        // Starting a process costs milliseconds: one per pass of the event loop keeps the
        // window responsive when many slots open at once.
        if (started) {
            postOnce(m_launchScheduled, &AppModel::launchNext);
            break;
        }
        started = launch(next, *m_batchSettings, *m_tools);
    }
    updateDockBadge();
    const bool pending = m_list.count(ConversionStatus::waiting) > 0 || m_list.count(ConversionStatus::probing) > 0;
    if (m_jobs.isEmpty() && !pending)
        finishBatch();
}

void AppModel::postOnce(bool &pending, void (AppModel::*step)())
{
    if (pending)
        return;
    pending = true;
    QMetaObject::invokeMethod(
        this,
        [this, &pending, step] {
            pending = false;
            (this->*step)();
        },
        Qt::QueuedConnection);
}

// The tools were lost during a batch (their location changed to one without them): nothing
// more can be launched, so the waiting items go back to ready as on Stop, and the batch ends
// quietly once the jobs already running have reported back.
void AppModel::abandonUnlaunchableBatch()
{
    for (const Item &item : items())
        if (item->status().is(ConversionStatus::waiting))
            item->setStatus(ConversionStatus::ready);
    updateDockBadge();
    if (m_jobs.isEmpty()) {
        setConverting(false);
        endBatch();
    }
}

bool AppModel::launch(const Item &item, const ConversionSettings &settings, const FFmpegTools &tools)
{
    // An item that cannot even start has its outcome now, reported like any other.
    const auto fail = [&](const QString &message) {
        item->setStatus(ConversionStatus::failure(message));
        Q_EMIT itemFinished(item);
        return false;
    };
    if (!item->info())
        return fail(tr("File not analyzed"));
    const auto output = makeOutputURL(*item, settings.format);
    if (!output)
        return fail(output.error().errorDescription());
    const QString outputPath = output->toLocalFile();
    // ffmpeg writes a hidden part file; only a finished conversion gets the reserved name.
    const QString partPath = PartFileJournal::partPathFor(outputPath, item->id().toString(QUuid::Id128).left(12));
    const auto arguments =
        FFmpegCommand::arguments(item->url(), QUrl::fromLocalFile(partPath), *item->info(), settings, m_encoderProfile);
    if (!arguments)
        return fail(errorDescription(arguments.error()));

    m_outputNaming.claim(outputPath);
    m_journal.add(partPath);
    m_partFiles.insert(item->id(), partPath);
    auto job = std::make_shared<FFmpegJob>(tools.ffmpeg.toLocalFile(), *arguments);
    job->watchSource(item->url().toLocalFile());
    m_jobs.insert(item->id(), job);

    item->setStatus(ConversionStatus::converting);
    item->setProgress(0);
    item->setSpeed(std::nullopt);
    item->setOutputURL(*output);
    const double duration = item->info()->duration.value_or(0);
    Q_EMIT activityChanged();
    startDetached(runJob(item, job, partPath, outputPath, duration, settings.format, tools.ffprobe));
    return true;
}

QCoro::Task<> AppModel::runJob(Item item, std::shared_ptr<FFmpegJob> job, QString partPath, QString outputPath,
                               double duration, OutputFormat format, QUrl ffprobe)
{
    QPointer<AppModel> self(this);
    const std::weak_ptr<ConversionItem> weakItem = item;
    FFmpegJob::ProgressHandler applyProgress = [self, weakItem, duration](double seconds, std::optional<double> speed) {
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
        QCoro::Task<std::expected<void, QString>> checking =
            OutputVerification::verify(QUrl::fromLocalFile(partPath), ffprobe, format, *item->info(), m_probeIdleLimit);
        const auto verified = co_await checking;
        if (!self)
            co_return;
        if (!verified)
            error = FFmpegError::failure(verified.error());
        else if (!m_list.contains(item)) // removed while it was being checked
            error = FFmpegError::cancellation();
    }
    complete(item, partPath, outputPath, error);
}

void AppModel::complete(const Item &item, const QString &partPath, const QString &outputPath,
                        const std::optional<FFmpegError> &error)
{
    m_jobs.remove(item->id());
    m_partFiles.remove(item->id());
    m_outputNaming.release(outputPath);
    item->setSpeed(std::nullopt);

    std::optional<QString> failure;
    if (error) {
        // ffmpeg names the file it writes; the user knows only the output.
        failure = PartFileJournal::namingOutput(error->errorDescription(), partPath, outputPath);
    } else if (const auto committed = commitOutput(item, partPath, outputPath); !committed) {
        failure = committed.error().errorDescription();
    }

    bool partFileGone = true;
    if (failure) {
        partFileGone = QFile::remove(partPath) || !QFileInfo::exists(partPath);
        item->setOutputURL(std::nullopt);
        if (error && error->is(FFmpegError::cancelled))
            item->setStatus(ConversionStatus::cancelled);
        else
            item->setStatus(ConversionStatus::failure(*failure));
    } else {
        item->setStatus(ConversionStatus::done);
        item->setProgress(1);
        const QFileInfo written(item->outputURL()->toLocalFile());
        item->setOutputSize(written.exists() ? std::optional<qint64>(written.size()) : std::nullopt);
    }
    // The part file is gone by now, renamed or deleted; one that could not be deleted (its folder
    // was made read-only meanwhile) stays in the journal, so a later start deletes it.
    if (partFileGone)
        m_journal.remove(partPath);
    Q_EMIT activityChanged();
    Q_EMIT itemFinished(item);
    launchNext();
}

std::expected<QString, OutputFileError> AppModel::commitOutput(const Item &item, const QString &partPath,
                                                               QString outputPath)
{
    const QFileInfo reserved(outputPath);
    const QString baseName = OutputNaming::baseName(item->url());
    for (;;) {
        const auto moved = OutputFile::moveWithoutReplacing(partPath, outputPath);
        if (moved) {
            item->setOutputURL(QUrl::fromLocalFile(outputPath));
            return outputPath;
        }
        if (!moved.error().is(OutputFileError::nameTaken))
            return std::unexpected(moved.error());
        // Someone created a file at the reserved name meanwhile: take the next free one.
        outputPath = m_outputNaming.nextFreeName(reserved.path(), baseName, reserved.suffix());
    }
}

void AppModel::stop()
{
    if (!m_isConverting)
        return;
    setConverting(false);
    for (const Item &item : items())
        if (item->status().is(ConversionStatus::waiting))
            item->setStatus(ConversionStatus::ready);
    for (const auto &job : std::as_const(m_jobs))
        job->cancel();
    endBatch();
}

void AppModel::finishBatch()
{
    setConverting(false);
    endBatch();
    if (m_preferences->playSoundWhenDone() && m_platform.sounds) {
        const bool anyFailed = std::any_of(m_batch.cbegin(), m_batch.cend(), [](const Item &item) {
            return item->status().is(ConversionStatus::failed);
        });
        m_platform.sounds->play(anyFailed ? QStringLiteral("Basso") : QStringLiteral("Glass"));
    }
    if (m_platform.attention)
        m_platform.attention->requestAttention();
}

void AppModel::endBatch()
{
    m_batchSettings.reset();
    if (m_activity) {
        m_activity->release();
        m_activity.reset();
    }
    updateDockBadge();
    Q_EMIT batchEnded();
}

void AppModel::updateDockBadge()
{
    int count = 0;
    if (m_isConverting)
        count = int(m_list.count(ConversionStatus::waiting) + m_list.count(ConversionStatus::converting));
    if (m_platform.dockBadge)
        m_platform.dockBadge->setCount(count);
}

void AppModel::cancelAllForTermination()
{
    setConverting(false);
    for (const auto &job : std::as_const(m_jobs))
        job->cancelAndWait(2.0);
    // The reserved names were never written: only the part files hold unfinished output.
    for (const QString &part : std::as_const(m_partFiles)) {
        QFile::remove(part);
        m_journal.remove(part);
    }
    m_partFiles.clear();
}
