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

// Where a conversion stands, as `seconds` of output written against the item's `duration`.
void showProgress(ConversionItem &target, double seconds, double duration, std::optional<double> speed)
{
    if (!target.status().is(ConversionStatus::converting))
        return;
    if (duration > 0) {
        const double fraction = seconds / duration;
        target.setProgress(fraction > 0 ? std::min(fraction, 1.0) : 0.0);
    }
    target.setSpeed(speed);
}

// Whether a finished part file holds what the item needs: judged from what ffmpeg counted it
// wrote when it said, otherwise by analysing the file.
QCoro::Task<std::expected<void, QString>> verifyOutput(ToolRunner &runner, std::optional<QList<WrittenStream>> written,
                                                       QString partPath, QUrl ffprobe, OutputFormat format,
                                                       MediaInfo source, std::chrono::milliseconds idleLimit)
{
    if (written) // ffmpeg counted what it wrote into each stream: no second program needs to look.
        co_return OutputVerification::judgeWritten(partPath, *written, OutputVerification::needs(format, source));
    // g++ 12 destroys temporaries of a co_await expression twice: start the task first.
    QCoro::Task<std::expected<void, QString>> checking =
        runner.verify(QUrl::fromLocalFile(partPath), std::move(ffprobe), format, std::move(source), idleLimit);
    co_return co_await checking;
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
    , m_maxGroupSize(std::max(1, options.maxGroupSize))
    , m_journal(options.journalDirectory.isEmpty() ? PartFileJournal::defaultDirectory() : options.journalDirectory)
    , m_outputs(preferences)
    , m_nextLaunch(this, [this] { launchNext(); })
    , m_groupWait(options.groupWait)
{
    m_groupWaitTimer.setSingleShot(true);
    connect(&m_groupWaitTimer, &QTimer::timeout, this, [this] {
        m_groupWaitOver = true;
        launchNext();
    });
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
    m_singleRuns.clear();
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
    while (m_runs < slotLimit) {
        const Item next = m_list.firstWaiting();
        if (!next)
            break;
        // An output takes its name when it is launched, and equal names are numbered in list
        // order: while an earlier file is still being analysed it may yet join and need the
        // plain name, so later files wait for it. Its analysis ending launches them.
        const qsizetype row = m_list.rowOf(next->id());
        if (m_list.firstAnalysingRow() < row)
            break;
        // Starting a process costs milliseconds: one per pass of the event loop keeps the
        // window responsive when many slots open at once.
        if (started) {
            m_nextLaunch.request();
            break;
        }
        const QList<Item> group = groupAt(row, *m_batchSettings, slotLimit);
        if (waitsForAnalyses(group, row, slotLimit))
            break;
        started = launch(group, *m_batchSettings, *tools);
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

// The waiting item at `row` and the waiting items right after it that can share its run: as
// many as spread the files not converted yet evenly over the slots, up to the group size, and
// never an item at or past one still being analysed, so names are still claimed in list order.
QList<BatchScheduler::Item> BatchScheduler::groupAt(qsizetype row, const ConversionSettings &settings,
                                                    int slotLimit) const
{
    const QList<Item> &items = m_list.items();
    QList<Item> group{items.at(row)};
    if (m_maxGroupSize <= 1 || !canJoinGroup(*group.first(), settings))
        return group;
    const qsizetype size = groupTarget(slotLimit);
    const qsizetype end = std::min(m_list.firstAnalysingRow(), items.size());
    double seconds = *group.first()->info()->duration;
    for (qsizetype next = row + 1; next < end && group.size() < size; ++next) {
        const Item &item = items.at(next);
        if (!item->status().is(ConversionStatus::waiting) || !canJoinGroup(*item, settings))
            break;
        seconds += *item->info()->duration;
        if (seconds > groupedTotalSeconds)
            break;
        group.append(item);
    }
    return group;
}

// How many files a run takes when enough can join: the files not converted yet spread evenly
// over the slots, up to the group size.
qsizetype BatchScheduler::groupTarget(int slotLimit) const
{
    const qsizetype left = m_list.count(ConversionStatus::waiting) + m_list.count(ConversionStatus::probing)
        + m_list.count(ConversionStatus::converting);
    return std::clamp<qsizetype>((left + slotLimit - 1) / slotLimit, 1, m_maxGroupSize);
}

// Whether the run of `group` (starting at `row`) waits a moment instead of starting now: it was
// cut short by files still being analysed right after it, which could join it. Analyses take
// milliseconds each, a process start far more, so a short wait saves starts; a slow analysis
// (a stalled network mount) holds the run no longer than the wait.
bool BatchScheduler::waitsForAnalyses(const QList<Item> &group, qsizetype row, int slotLimit)
{
    const qsizetype analysing = m_list.firstAnalysingRow();
    const bool cutByAnalyses = analysing < m_list.items().size() && row + group.size() == analysing
        && group.size() < groupTarget(slotLimit) && canJoinGroup(*group.first(), *m_batchSettings)
        && m_groupWait.count() > 0;
    if (!cutByAnalyses || m_groupWaitOver) {
        m_groupWaitTimer.stop();
        m_groupWaitOver = false;
        return false;
    }
    if (!m_groupWaitTimer.isActive())
        m_groupWaitTimer.start(m_groupWait);
    return true;
}

// Only short audio outputs without a cover picture share a run: their argument lists merge
// (each maps one audio stream of its own input), and a run of them still ends soon enough for
// its progress to mean something.
bool BatchScheduler::canJoinGroup(const ConversionItem &item, const ConversionSettings &settings) const
{
    if (m_singleRuns.contains(item.id()) || settings.format.isVideo() || !item.info() || !item.info()->audio)
        return false;
    const MediaInfo &info = *item.info();
    if (settings.format.supportsCoverArt() && info.coverStreamIndex)
        return false;
    if (!info.duration || *info.duration <= 0 || *info.duration >= groupedSeconds)
        return false;
    // ffmpeg prints every input's and output's name among its closing statistics; a name with a
    // line break could pose as figures of another file of the run.
    const QString path = item.url().toLocalFile();
    return !path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char('\r'));
}

// The output name claimed and the argument list of one item, or its outcome now: skipped as
// already converted, or failed before anything could start.
std::optional<BatchScheduler::Member> BatchScheduler::prepare(const Item &item, const ConversionSettings &settings)
{
    // An item that cannot even start has its outcome now, reported like any other.
    const auto fail = [&](const QString &message) {
        item->setStatus(ConversionStatus::failure(message));
        Q_EMIT itemFinished(item);
        return std::nullopt;
    };
    if (!item->info())
        return fail(tr("File not analyzed"));
    if (skipAlreadyConverted(item, settings))
        return std::nullopt;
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
    // Claimed at once, so the next file of the same run cannot take the same name.
    m_outputs.claim(outputPath);
    return Member{item, *output, outputPath, partPath, *arguments};
}

// Launches one ffmpeg run for the items that can start; true when a run started.
bool BatchScheduler::launch(QList<Item> items, const ConversionSettings &settings, const FFmpegTools &tools)
{
    QList<Member> members;
    for (const Item &item : items)
        if (std::optional<Member> member = prepare(item, settings))
            members.append(std::move(*member));
    if (members.isEmpty())
        return false;

    QStringList arguments = members.first().arguments;
    if (members.size() > 1) {
        const QList<QStringList> singles = [&] {
            QList<QStringList> lists;
            for (const Member &member : std::as_const(members))
                lists.append(member.arguments);
            return lists;
        }();
        if (const std::optional<QStringList> merged = FFmpegCommand::grouped(singles)) {
            arguments = *merged;
        } else {
            // Lists that do not merge run one by one, the first now.
            for (const Member &member : members.sliced(1)) {
                m_outputs.release(member.outputPath);
                m_singleRuns.insert(member.item->id());
            }
            members.resize(1);
        }
    }

    QStringList sources;
    for (const Member &member : std::as_const(members)) {
        m_journal.add(member.partPath);
        sources.append(member.item->url().toLocalFile());
    }
    const std::shared_ptr<ConversionJob> job = m_runner.conversion(tools.ffmpeg, arguments, sources);
    const QStringList command = QStringList{tools.ffmpeg.toLocalFile()} + arguments;
    for (const Member &member : std::as_const(members)) {
        m_jobs.insert(member.item->id(), {job, member.partPath, command});
        member.item->setStatus(ConversionStatus::converting);
        member.item->setProgress(0);
        member.item->setSpeed(std::nullopt);
        member.item->setOutputURL(member.outputURL);
    }
    ++m_runs;
    Q_EMIT activityChanged();
    if (members.size() == 1) {
        const Member &member = members.first();
        const double duration = member.item->info()->duration.value_or(0);
        startDetached(
            runJob(member.item, job, member.partPath, member.outputPath, duration, settings.format, tools.ffprobe));
    } else {
        startDetached(runGroup(std::move(members), job, settings.format, tools.ffprobe));
    }
    return true;
}

QCoro::Task<> BatchScheduler::runJob(Item item, std::shared_ptr<ConversionJob> job, QString partPath,
                                     QString outputPath, double duration, OutputFormat format, QUrl ffprobe)
{
    QPointer<BatchScheduler> self(this);
    const std::weak_ptr<ConversionItem> weakItem = item;
    ConversionJob::ProgressHandler applyProgress = [self, weakItem, duration](double seconds,
                                                                              std::optional<double> speed) {
        if (const Item target = weakItem.lock(); self && target)
            showProgress(*target, seconds, duration, speed);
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
            verifyOutput(m_runner, job->writtenStreams(0), partPath, ffprobe, format, *item->info(), m_checkIdleLimit);
        const std::expected<void, QString> verified = co_await checking;
        if (!self)
            co_return;
        if (!verified)
            error = FFmpegError::failure(verified.error());
        else if (!m_list.contains(item)) // removed while it was being checked
            error = FFmpegError::cancellation();
    }
    --m_runs;
    complete(item, partPath, outputPath, error, *job);
}

// One run of several files. ffmpeg feeds its outputs in step (always the one furthest behind),
// so the run's position is where each of them stands: each member shows it against its own
// length, full once its own output is complete. Each output is judged on its own figures and
// committed on its own; one not proven good, or every output of a run that failed or was
// killed, goes back to waiting for a run of its own, so no file fails for a neighbour and
// every failure is told from the file's own run. Only a source that changed while ffmpeg read
// it fails at once, with that file's own message. Stop and removals cancel as for one file.
QCoro::Task<> BatchScheduler::runGroup(QList<Member> members, std::shared_ptr<ConversionJob> job, OutputFormat format,
                                       QUrl ffprobe)
{
    QPointer<BatchScheduler> self(this);
    QList<std::pair<std::weak_ptr<ConversionItem>, double>> shown;
    for (const Member &member : std::as_const(members))
        shown.append({member.item, member.item->info()->duration.value_or(0)});
    ConversionJob::ProgressHandler applyProgress = [self, shown](double seconds, std::optional<double> speed) {
        if (!self)
            return;
        for (const auto &[weakItem, duration] : shown) {
            if (const Item target = weakItem.lock())
                showProgress(*target, seconds, duration, speed);
        }
    };
    // g++ 12 destroys temporaries of a co_await expression twice: start the task first.
    QCoro::Task<std::expected<void, FFmpegError>> running = job->run(std::move(applyProgress));
    const auto result = co_await running;
    if (!self)
        co_return;

    // Which outputs are good; none of a run that did not end well.
    QList<bool> good(members.size(), false);
    if (result) {
        // A part file's name is printed among the statistics too (the sources' names were
        // checked before they joined).
        const bool figuresTrusted = std::none_of(members.cbegin(), members.cend(), [](const Member &member) {
            return member.partPath.contains(QLatin1Char('\n')) || member.partPath.contains(QLatin1Char('\r'));
        });
        for (qsizetype index = 0; index < members.size(); ++index) {
            const Member &member = members.at(index);
            if (!member.item->info())
                continue;
            QCoro::Task<std::expected<void, QString>> checking =
                verifyOutput(m_runner, figuresTrusted ? job->writtenStreams(int(index)) : std::nullopt, member.partPath,
                             ffprobe, format, *member.item->info(), m_checkIdleLimit);
            const std::expected<void, QString> verified = co_await checking;
            if (!self)
                co_return;
            good[index] = verified.has_value();
        }
    }

    --m_runs;
    // The outcomes settled now, by member; the others go back to waiting.
    QList<std::pair<qsizetype, std::optional<FFmpegError>>> finishing;
    for (qsizetype index = 0; index < members.size(); ++index) {
        const Member &member = members.at(index);
        const std::optional<FFmpegError> changed = result ? std::nullopt : job->sourceChange(int(index));
        if (!m_list.contains(member.item)) // removed meanwhile
            finishing.append({index, FFmpegError::cancellation()});
        else if (good.at(index))
            finishing.append({index, std::nullopt});
        else if (changed) // its own source changed under ffmpeg: a run of its own would fail too
            finishing.append({index, changed});
        else if (!m_isConverting) // stopped: cancelled, as in a run of its own
            finishing.append({index, FFmpegError::cancellation()});
        else
            returnToWaiting(member);
    }
    Q_EMIT activityChanged();
    if (finishing.isEmpty()) {
        if (m_jobs.isEmpty())
            setStopping(false);
        launchNext();
        co_return;
    }
    for (const auto &[index, error] : std::as_const(finishing)) {
        const Member &member = members.at(index);
        complete(member.item, member.partPath, member.outputPath, error, *job);
    }
}

void BatchScheduler::returnToWaiting(const Member &member)
{
    m_jobs.remove(member.item->id());
    m_outputs.release(member.outputPath);
    if (QFile::remove(member.partPath) || !QFileInfo::exists(member.partPath))
        m_journal.remove(member.partPath);
    m_singleRuns.insert(member.item->id());
    member.item->setSpeed(std::nullopt);
    member.item->setOutputURL(std::nullopt);
    member.item->setProgress(0);
    member.item->setStatus(ConversionStatus::waiting);
}

void BatchScheduler::complete(const Item &item, const QString &partPath, const QString &outputPath,
                              const std::optional<FFmpegError> &error, const ConversionJob &job)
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
            // The log's tail is made only for a failure: each file of a run would parse it again.
            item->setFailureDetails({command, job.outputTail()});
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
    // A wait begun for this batch has nothing to say about the next one.
    m_groupWaitTimer.stop();
    m_groupWaitOver = false;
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
