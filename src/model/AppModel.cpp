#include "AppModel.h"

#include "ffmpeg/FFmpegJob.h"
#include "media/MediaScanner.h"
#include "process/Detached.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

AppModel::AppModel(Options options, QObject *parent)
    : QObject(parent)
    , m_preferences(options.preferences)
    , m_platform(options.platform ? *options.platform : PlatformServices::desktop())
    , m_panels(std::move(options.panels))
    , m_encoderProfile(options.encoderProfile)
    , m_renderNodeDirectory(options.renderNodeDirectory.isEmpty() ? QStringLiteral("/dev/dri")
                                                                  : options.renderNodeDirectory)
    , m_toolSearchFolders(options.toolSearchFolders)
    , m_journal(options.journalDirectory.isEmpty() ? PartFileJournal::defaultDirectory() : options.journalDirectory)
{
    m_probeIdleLimit = options.probeIdleLimit;
    if (!m_preferences) {
        m_ownStore = SettingsFile::open(SettingsFile::defaultPath());
        m_ownPreferences = std::make_unique<Preferences>(m_ownStore.get());
        m_preferences = m_ownPreferences.get();
    }
    connect(&m_list, &ItemList::itemsInserted, this, &AppModel::itemsInserted);
    connect(&m_list, &ItemList::itemsAboutToBeRemoved, this, &AppModel::itemsAboutToBeRemoved);
    connect(&m_list, &ItemList::itemsRemoved, this, &AppModel::itemsRemoved);
    connect(&m_list, &ItemList::itemsAboutToBeReset, this, &AppModel::itemsAboutToBeReset);
    connect(&m_list, &ItemList::itemsReset, this, &AppModel::itemsReset);
    connect(&m_list, &ItemList::itemChanged, this, &AppModel::itemChanged);
    // Part files left behind by a run that died are deleted before anything new is written.
    m_journal.recoverAbandoned();
    refreshTools();
}

AppModel::~AppModel()
{
    // Jobs still running belong to a model that goes away: stop them and drop their part files.
    for (const auto &job : std::as_const(m_jobs))
        job->cancel();
    for (const QString &part : std::as_const(m_partFiles)) {
        QFile::remove(part);
        m_journal.remove(part);
    }
}

// ---- File list ----------------------------------------------------------------------------

void AppModel::add(const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return;
    ++m_pendingScans;
    updateAnalysisIdle();
    startDetached(scan(urls));
}

QCoro::Task<> AppModel::scan(QList<QUrl> urls)
{
    QPointer<AppModel> self(this);
    // g++ 12 destroys temporaries of a co_await expression twice: build the future first.
    QFuture<QList<ScannedFile>> scanning = QtConcurrent::run(&MediaScanner::collect, urls);
    QList<ScannedFile> files = co_await scanning;
    if (!self)
        co_return;
    --m_pendingScans;
    // Playlists, and pipes or devices found in folders, never join the list; whoever listens
    // is told they were passed over.
    QList<std::pair<QUrl, ScanProblem>> passedOver;
    files.removeIf([&passedOver](const ScannedFile &file) {
        if (!file.problem || failsAsItem(*file.problem, !file.baseFolder))
            return false;
        passedOver.append({file.url, *file.problem});
        return true;
    });
    append(files);
    for (const auto &[url, problem] : std::as_const(passedOver))
        Q_EMIT itemDropped(url, errorDescription(problem));
}

bool AppModel::isAnalysisIdle() const
{
    return m_pendingScans == 0 && m_activeProbes == 0 && m_list.count(ConversionStatus::probing) == 0;
}

void AppModel::updateAnalysisIdle()
{
    const bool idle = isAnalysisIdle();
    if (idle == m_analysisIdle)
        return;
    m_analysisIdle = idle;
    Q_EMIT analysisIdleChanged();
}

void AppModel::append(const QList<ScannedFile> &files)
{
    QHash<QUrl, ScanProblem> problems;
    for (const ScannedFile &file : files)
        if (file.problem)
            problems.insert(file.url, *file.problem);
    QList<Item> added = m_list.append(files);
    if (problems.isEmpty()) {
        m_probeQueue.append(std::move(added));
    } else {
        for (Item &item : added) {
            const auto problem = problems.constFind(item->url());
            // Such a file could never be opened by its name: it fails at once, unanalysed.
            if (problem != problems.cend())
                item->setStatus(ConversionStatus::failure(errorDescription(*problem)));
            else
                m_probeQueue.append(std::move(item));
        }
    }
    pumpProbes();
    updateAnalysisIdle();
}

void AppModel::remove(const QSet<QUuid> &ids)
{
    if (ids.isEmpty())
        return;
    for (const QUuid &id : ids)
        if (const auto job = m_jobs.value(id))
            job->cancel();

    const auto listed = [&ids](const Item &item) { return ids.contains(item->id()); };
    m_list.remove(ids);
    const qsizetype batchBefore = m_batch.size();
    m_batch.removeIf(listed);
    m_probeQueue.removeIf(listed);
    if (m_batch.size() != batchBefore)
        Q_EMIT batchChanged();
    updateDockBadge();
    updateAnalysisIdle();
}

void AppModel::removeCompleted()
{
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

void AppModel::presentAddPanel()
{
    if (!m_panels.chooseFiles)
        return;
    const QList<QUrl> chosen = m_panels.chooseFiles();
    if (!chosen.isEmpty())
        add(chosen);
}

// ---- Tracked fields -----------------------------------------------------------------------

void AppModel::setTools(const std::optional<FFmpegTools> &tools)
{
    if (m_tools == tools)
        return;
    m_tools = tools;
    Q_EMIT toolsChanged();
}

void AppModel::setFFmpegVersion(const std::optional<QString> &version)
{
    if (m_ffmpegVersion == version)
        return;
    m_ffmpegVersion = version;
    Q_EMIT ffmpegVersionChanged();
}

void AppModel::setSoftwareEncoders(const QSet<QString> &encoders)
{
    if (m_softwareEncoders == encoders)
        return;
    m_softwareEncoders = encoders;
    Q_EMIT softwareEncodersChanged();
}

void AppModel::setHardwareEncoders(const HardwareEncoders &encoders)
{
    if (m_hardwareEncoders == encoders)
        return;
    m_hardwareEncoders = encoders;
    Q_EMIT hardwareEncodersChanged();
}

void AppModel::setToolsReady(bool ready)
{
    if (m_toolsReady == ready)
        return;
    m_toolsReady = ready;
    Q_EMIT toolsReadyChanged();
}

void AppModel::setConverting(bool converting)
{
    if (m_isConverting == converting)
        return;
    m_isConverting = converting;
    Q_EMIT isConvertingChanged();
}
