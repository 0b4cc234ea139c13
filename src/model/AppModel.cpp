#include "model/AppModel.h"

#include "ffmpeg/FFmpegLocator.h"
#include "media/AlbumSplit.h"
#include "media/MediaScanner.h"
#include "model/FFmpegToolRunner.h"
#include "process/Detached.h"
#include "process/ThreadHandOver.h"

#include <QFileInfo>
#include <QPointer>

#include <qcoro/qcorofuture.h>

namespace {

ToolState::Options toolOptions(const AppModel::Options &options)
{
    return {options.renderNodeDirectory, options.toolSearchFolders, options.readsToolDetails};
}

BatchScheduler::Options schedulerOptions(const AppModel::Options &options)
{
    BatchScheduler::Options scheduler;
    scheduler.platform = options.platform ? *options.platform : PlatformServices::desktop();
    scheduler.journalDirectory = options.journalDirectory;
    scheduler.encoderProfile = options.encoderProfile;
    scheduler.checkIdleLimit = options.probeIdleLimit;
    scheduler.terminationWait = options.terminationWait;
    scheduler.maxGroupSize = options.maxGroupSize;
    return scheduler;
}

std::shared_ptr<ToolRunner> runnerFor(const AppModel::Options &options)
{
    if (options.runner)
        return options.runner;
    // An absent cache folder stays absent through transform, so no ProbeCache is made for it.
    return std::make_shared<FFmpegToolRunner>(
        options.analysisCacheDirectory.transform([](const QString &folder) { return ProbeCache(folder); }),
        options.analysisHelper);
}

} // namespace

// Members are built in the order the class declares them, and later ones are handed references to
// earlier ones: the runner and the list must stay declared ahead of the tools, queue and
// scheduler. Destruction runs in reverse, so the scheduler goes before the parts it was given.
// `options.preferences` must point to an object that outlives the model.
AppModel::AppModel(Options options, QObject *parent)
    : QObject(parent)
    , m_preferences(*options.preferences)
    , m_runner(runnerFor(options))
    , m_tools(*m_runner, toolOptions(options))
    , m_probes(*m_runner, m_tools, options.probeIdleLimit)
    , m_scheduler(m_list, m_preferences, m_tools, *m_runner, schedulerOptions(options))
    , m_shard(options.shard)
{
    // Connected before the first search for tools, so that no signal it raises is missed.
    connectParts();
    refreshTools();
}

AppModel::~AppModel() = default;

void AppModel::connectParts()
{
    connect(&m_list, &ItemList::itemsInserted, this, &AppModel::itemsInserted);
    connect(&m_list, &ItemList::itemsAboutToBeRemoved, this, &AppModel::itemsAboutToBeRemoved);
    connect(&m_list, &ItemList::itemsRemoved, this, &AppModel::itemsRemoved);
    connect(&m_list, &ItemList::itemsAboutToBeReset, this, &AppModel::itemsAboutToBeReset);
    connect(&m_list, &ItemList::itemsReset, this, &AppModel::itemsReset);
    connect(&m_list, &ItemList::itemChanged, this, &AppModel::itemChanged);

    connect(&m_tools, &ToolState::toolsChanged, this, &AppModel::toolsChanged);
    connect(&m_tools, &ToolState::ffmpegVersionChanged, this, &AppModel::ffmpegVersionChanged);
    connect(&m_tools, &ToolState::softwareEncodersChanged, this, &AppModel::softwareEncodersChanged);
    connect(&m_tools, &ToolState::hardwareEncodersChanged, this, &AppModel::hardwareEncodersChanged);
    connect(&m_tools, &ToolState::readyChanged, this, &AppModel::toolsReadyChanged);
    // A batch started meanwhile has waited for these encoders.
    connect(&m_tools, &ToolState::detailsRead, &m_scheduler, &BatchScheduler::launchNext);

    connect(&m_probes, &ProbeQueue::activityChanged, this, &AppModel::activityChanged);
    connect(&m_probes, &ProbeQueue::analysed, this, [this](const Item &item) {
        if (!m_list.contains(item))
            return;
        // A name made of tags is known only now: a file of another shard leaves in silence.
        if (m_shard && m_preferences.outputNamePattern().usesTags()
            && !m_shard->contains(m_scheduler.outputs().outputKey(*item))) {
            remove({item->id()});
            return;
        }
        m_scheduler.join(item);
    });
    // A file that cannot be analysed has no tags: its shard follows from the name it has without.
    connect(&m_probes, &ProbeQueue::failing, this, [this](const Item &item) {
        if (m_list.contains(item) && m_shard && m_preferences.outputNamePattern().usesTags()
            && !m_shard->contains(m_scheduler.outputs().outputKey(*item)))
            remove({item->id()});
    });
    connect(&m_probes, &ProbeQueue::dropped, this, &AppModel::dropAnalysed);
    connect(&m_probes, &ProbeQueue::ended, this, &AppModel::analysisEnded);

    connect(&m_scheduler, &BatchScheduler::isConvertingChanged, this, &AppModel::isConvertingChanged);
    connect(&m_scheduler, &BatchScheduler::isStoppingChanged, this, &AppModel::isStoppingChanged);
    connect(&m_scheduler, &BatchScheduler::isPausedChanged, this, &AppModel::isPausedChanged);
    connect(&m_scheduler, &BatchScheduler::batchChanged, this, &AppModel::batchChanged);
    connect(&m_scheduler, &BatchScheduler::activityChanged, this, &AppModel::activityChanged);
    connect(&m_scheduler, &BatchScheduler::itemFinished, this, &AppModel::itemFinished);
    connect(&m_scheduler, &BatchScheduler::batchEnded, this, &AppModel::batchEnded);
    connect(&m_scheduler, &BatchScheduler::companionCopied, this, &AppModel::companionCopied);
    connect(&m_scheduler, &BatchScheduler::batchNote, this, &AppModel::batchNote);
}

// ---- File list ----------------------------------------------------------------------------

void AppModel::add(const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return;
    ++m_pendingScans;
    updateAnalysisIdle();
    startDetached(scan(urls, outputFolders()));
}

// Where outputs go to a folder of their own: the chosen destination, and the folders that
// running conversions write into (the destination may have changed since they started). A
// folder that holds a listed source is where outputs go beside their sources, and stays.
QList<QUrl> AppModel::outputFolders() const
{
    QList<QUrl> folders;
    if (m_preferences.outputLocation() == OutputLocation::customFolder)
        if (const std::optional<QUrl> folder = m_preferences.outputFolderURL())
            folders << *folder;
    // A batch keeps the destination it started with.
    if (const std::optional<QUrl> batchFolder = m_scheduler.outputs().customFolder();
        batchFolder && !folders.contains(*batchFolder))
        folders << *batchFolder;
    const QSet<QString> &claimed = m_scheduler.outputs().claimed();
    if (claimed.isEmpty())
        return folders;
    QSet<QString> sourceFolders;
    for (const Item &item : m_list.items())
        sourceFolders.insert(QFileInfo(item->url().toLocalFile()).path());
    for (const QString &output : claimed) {
        const QString folder = QFileInfo(output).path();
        if (!sourceFolders.contains(folder))
            folders << QUrl::fromLocalFile(folder);
    }
    return folders;
}

QCoro::Task<> AppModel::scan(QList<QUrl> urls, QList<QUrl> excludedFolders)
{
    QPointer<AppModel> self(this);
    // The files come back in a place of our own rather than as the future's result, so that the
    // hand-back as well as the hand-over is marked for the thread sanitizer.
    auto found = std::make_shared<QList<ScannedFile>>();
    auto unreadSheets = std::make_shared<QList<AlbumSplit::Note>>();
    // g++ 12 destroys temporaries of a co_await expression twice: build the future first.
    const QString cueSheetEncoding = m_preferences.cueSheetEncoding();
    QFuture<void> scanning = ThreadHandOver::run([urls, excludedFolders, found, unreadSheets, cueSheetEncoding] {
        *found = AlbumSplit::expand(MediaScanner::collect(urls, excludedFolders), unreadSheets.get(), cueSheetEncoding);
        ThreadHandOver::release(found.get());
    });
    co_await scanning;
    ThreadHandOver::acquire(found.get());
    if (!self)
        co_return;
    QList<ScannedFile> files = std::move(*found);
    --m_pendingScans;
    // Playlists, and pipes or devices found in folders, never join the list; whoever listens
    // is told they were passed over.
    QList<ScannedFile> passedOver;
    files.removeIf([&passedOver](const ScannedFile &file) {
        if (!file.problem || failsAsItem(*file.problem, !file.baseFolder))
            return false;
        passedOver.append(file);
        return true;
    });
    // Told before the files join, which can end the analysis: whoever names the passed-over
    // files once it has ended then has them all, also when nothing else was added.
    for (const ScannedFile &file : std::as_const(passedOver))
        Q_EMIT itemDropped(file.url, errorDescription(*file.problem, file.systemError),
                           missesWhatWasAsked(*file.problem), skipReasonOf(*file.problem));
    // A cue sheet that cannot be read is passed over; its album converts as one file.
    for (const AlbumSplit::Note &note : std::as_const(*unreadSheets))
        Q_EMIT itemDropped(note.cueSheet, note.reason, false, SkipReason::unreadableCueSheet);
    append(files);
}

void AppModel::append(const QList<ScannedFile> &found)
{
    QList<ScannedFile> files = found;
    if (m_shard && !m_preferences.outputNamePattern().usesTags()) {
        const OutputDestination &outputs = m_scheduler.outputs();
        files.removeIf(
            [&](const ScannedFile &file) { return !m_shard->contains(outputs.outputKey(file.url, file.baseFolder)); });
    }
    // What this batch writes is never a source of the same batch.
    if (isConverting()) {
        QSet<QString> written = m_scheduler.outputs().claimed();
        for (const Item &item : m_scheduler.batch())
            if (item->outputURL())
                written.insert(item->outputURL()->toLocalFile());
        files.removeIf([&written](const ScannedFile &file) { return written.contains(file.url.toLocalFile()); });
    }
    QHash<QUrl, ScanProblem> problems;
    for (const ScannedFile &file : files)
        if (file.problem)
            problems.insert(file.url, *file.problem);
    QList<Item> added = m_list.append(files);
    if (!problems.isEmpty()) {
        added.removeIf([&problems](const Item &item) {
            const auto problem = problems.constFind(item->url());
            if (problem == problems.cend())
                return false;
            // Such a file could never be opened by its name: it fails at once, unanalysed.
            item->setStatus(ConversionStatus::failure(errorDescription(*problem)));
            return true;
        });
    }
    m_probes.enqueue(std::move(added));
    updateAnalysisIdle();
}

void AppModel::remove(const QSet<QUuid> &ids)
{
    if (ids.isEmpty())
        return;
    // Conversions are cancelled while their items are still listed; the scheduler and the queue
    // forget the ids only after the list has let them go. Idleness comes last, since a removed
    // item may have been the one still awaiting analysis.
    m_scheduler.cancel(ids);
    m_list.remove(ids);
    m_scheduler.forget(ids);
    m_probes.forget(ids);
    updateAnalysisIdle();
}

void AppModel::removeCompleted()
{
    // Ids are gathered first because removing changes the list this loop walks.
    QSet<QUuid> ids;
    for (const Item &item : m_list.items())
        if (item->status().is(ConversionStatus::done))
            ids.insert(item->id());
    remove(ids);
}

void AppModel::removeAll()
{
    QSet<QUuid> ids;
    for (const Item &item : m_list.items())
        ids.insert(item->id());
    remove(ids);
}

// ---- Tools and analysis -------------------------------------------------------------------

QStringList AppModel::audioNamePatterns()
{
    return MediaScanner::audioNamePatterns();
}

QStringList AppModel::videoNamePatterns()
{
    return MediaScanner::videoNamePatterns();
}

bool AppModel::holdsTools(const QString &location)
{
    return FFmpegLocator::toolsIn(FFmpegLocator::customFolder(location)).has_value();
}

void AppModel::refreshTools()
{
    // The search comes first so that the queue and the scheduler act on its outcome.
    m_tools.refresh(m_preferences.customFFmpegPath());
    m_probes.pump();
    // A running batch learns at once whether it can still launch anything.
    m_scheduler.launchNext();
}

// The folder only suggested this was media; the window lets it go without a word, but
// whoever listens is told.
void AppModel::dropAnalysed(const Item &item, const QString &reason)
{
    if (!m_list.contains(item))
        return;
    m_list.remove({item->id()});
    Q_EMIT itemDropped(item->url(), reason, false, SkipReason::notMedia);
}

void AppModel::analysisEnded()
{
    updateAnalysisIdle();
    // The batch may have waited for this analysis, to take the file or to end.
    m_scheduler.analysisEnded();
}

bool AppModel::isAnalysisIdle() const
{
    // The three counts cover a file's way in: its scan, its running analysis, and its wait in the
    // list. With no scan and no active analysis, one item still marked probing is enough to answer
    // false.
    return m_pendingScans == 0 && m_probes.active() == 0 && m_list.count(ConversionStatus::probing) == 0;
}

void AppModel::updateAnalysisIdle()
{
    const bool idle = isAnalysisIdle();
    if (idle == m_analysisIdle)
        return;
    // Stores the answer last announced, before the signal goes out, so a listener that calls back
    // in finds it current. Two overlapping scans thus give one signal when the first begins and
    // one when the last work ends.
    m_analysisIdle = idle;
    Q_EMIT analysisIdleChanged();
}
