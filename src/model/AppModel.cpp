#include "AppModel.h"

#include "ffmpeg/FFmpegJob.h"
#include "media/MediaScanner.h"
#include "model/Detached.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace {

QString standardizedPath(const QUrl &url)
{
    QString path = url.toLocalFile();
    // Most paths are clean already; cleaning costs an allocation per file.
    if (path.contains(QLatin1String("/.")) || path.contains(QLatin1String("//")) || path.endsWith(QLatin1Char('/')))
        path = QDir::cleanPath(path);
    return path;
}

} // namespace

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
    if (!m_preferences) {
        m_ownStore = SettingsFile::open(SettingsFile::defaultPath());
        m_ownPreferences = std::make_unique<Preferences>(m_ownStore.get());
        m_preferences = m_ownPreferences.get();
    }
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

AppModel::Item AppModel::item(const QUuid &id) const
{
    for (const Item &candidate : m_items)
        if (candidate->id() == id)
            return candidate;
    return nullptr;
}

bool AppModel::contains(const Item &item) const
{
    return std::any_of(m_items.cbegin(), m_items.cend(), [&](const Item &listed) { return listed == item; });
}

// ---- File list ----------------------------------------------------------------------------

void AppModel::add(const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return;
    ++m_pendingScans;
    startDetached(scan(urls));
}

QCoro::Task<> AppModel::scan(QList<QUrl> urls)
{
    QPointer<AppModel> self(this);
    // g++ 12 destroys temporaries of a co_await expression twice: build the future first.
    QFuture<QList<ScannedFile>> scanning = QtConcurrent::run(&MediaScanner::collect, urls);
    const QList<ScannedFile> files = co_await scanning;
    if (!self)
        co_return;
    --m_pendingScans;
    append(files);
}

bool AppModel::isAnalysisIdle() const
{
    return m_pendingScans == 0 && m_activeProbes == 0
        && std::none_of(m_items.cbegin(), m_items.cend(),
                        [](const Item &item) { return item->status().is(ConversionStatus::probing); });
}

void AppModel::append(const QList<ScannedFile> &files)
{
    QSet<QString> known;
    known.reserve(m_items.size() + files.size());
    for (const Item &item : std::as_const(m_items))
        known.insert(standardizedPath(item->url()));

    const qsizetype first = m_items.size();
    m_items.reserve(first + files.size());
    m_probeQueue.reserve(m_probeQueue.size() + files.size());
    for (const ScannedFile &file : files) {
        const QString path = standardizedPath(file.url);
        if (known.contains(path))
            continue;
        known.insert(path);
        auto item = std::make_shared<ConversionItem>(file.url, file.baseFolder);
        m_items.append(item);
        m_probeQueue.append(item);
    }
    if (m_items.size() > first)
        Q_EMIT itemsAppended(first, m_items.size() - first);
    pumpProbes();
}

void AppModel::remove(const QSet<QUuid> &ids)
{
    if (ids.isEmpty())
        return;
    for (const QUuid &id : ids)
        if (const auto job = m_jobs.value(id))
            job->cancel();

    const auto listed = [&ids](const Item &item) { return ids.contains(item->id()); };
    const qsizetype before = m_items.size();
    m_items.removeIf(listed);
    const qsizetype batchBefore = m_batch.size();
    m_batch.removeIf(listed);
    m_probeQueue.removeIf(listed);
    if (m_items.size() != before)
        Q_EMIT itemsRemoved();
    if (m_batch.size() != batchBefore)
        Q_EMIT batchChanged();
    updateDockBadge();
}

void AppModel::removeCompleted()
{
    QSet<QUuid> ids;
    for (const Item &item : std::as_const(m_items))
        if (item->status().is(ConversionStatus::done))
            ids.insert(item->id());
    remove(ids);
}

void AppModel::removeAll()
{
    QSet<QUuid> ids;
    for (const Item &item : std::as_const(m_items))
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

void AppModel::setConverting(bool converting)
{
    if (m_isConverting == converting)
        return;
    m_isConverting = converting;
    Q_EMIT isConvertingChanged();
}
