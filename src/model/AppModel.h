#pragma once

#include "ffmpeg/EncoderProfile.h"
#include "ffmpeg/FFmpegTools.h"
#include "media/ScannedFile.h"
#include "model/ConversionItem.h"
#include "model/ItemList.h"
#include "model/OutputFileError.h"
#include "model/OutputNaming.h"
#include "model/PartFileJournal.h"
#include "platform/PlatformServices.h"
#include "settings/ConversionSettings.h"
#include "settings/Preferences.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSettings>
#include <QUrl>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

class FFmpegJob;
class FFmpegError;

// The one application model: the file list, its analysis queue, the batch scheduler and
// the output naming. Lives on the GUI thread; every operation runs there.
class AppModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isConverting READ isConverting NOTIFY isConvertingChanged)
    Q_PROPERTY(std::optional<FFmpegTools> tools READ tools NOTIFY toolsChanged)
    Q_PROPERTY(std::optional<QString> ffmpegVersion READ ffmpegVersion NOTIFY ffmpegVersionChanged)
    Q_PROPERTY(QSet<QString> softwareEncoders READ softwareEncoders NOTIFY softwareEncodersChanged)
    Q_PROPERTY(bool toolsReady READ toolsReady NOTIFY toolsReadyChanged)
    Q_PROPERTY(bool analysisIdle READ isAnalysisIdle NOTIFY analysisIdleChanged)

public:
    using Item = std::shared_ptr<ConversionItem>;

    // The open panels are the application layer's; the model only asks for answers.
    struct Panels
    {
        std::function<QList<QUrl>()> chooseFiles;
        std::function<std::optional<QUrl>(const std::optional<QUrl> &startIn)> chooseOutputFolder;
        std::function<std::optional<QUrl>()> chooseFFmpeg;
    };

    struct Options
    {
        Preferences *preferences = nullptr; // not owned; null: the user's own store is opened
        std::optional<PlatformServices> platform; // absent: the desktop session's services
        QString journalDirectory; // empty: the application data folder
        QString renderNodeDirectory; // empty: /dev/dri
        std::optional<QStringList> toolSearchFolders; // absent: the platform's standard folders
        EncoderProfile encoderProfile = EncoderProfile::platformDefault();
        // An analysis that writes nothing for this long is ended and its file fails, so no
        // file (a stalled network mount, say) can hold the list and a batch forever.
        std::chrono::milliseconds probeIdleLimit = std::chrono::seconds(120);
        Panels panels;
    };

    explicit AppModel(Options options, QObject *parent = nullptr);
    ~AppModel() override;

    Preferences &preferences() const { return *m_preferences; }
    const QList<Item> &items() const { return m_list.items(); }
    const QList<Item> &batch() const { return m_batch; }
    const std::optional<FFmpegTools> &tools() const { return m_tools; }
    const std::optional<QString> &ffmpegVersion() const { return m_ffmpegVersion; }
    const QSet<QString> &softwareEncoders() const { return m_softwareEncoders; }
    const HardwareEncoders &hardwareEncoders() const { return m_hardwareEncoders; }
    // The tools were looked for and, when found, their version and encoders are known. A batch
    // launches nothing before then, so it never settles for software encoding too early.
    bool toolsReady() const { return m_toolsReady; }
    bool isConverting() const { return m_isConverting; }
    int activeProbes() const { return m_activeProbes; }
    // Folder scans started by `add` whose results have not been appended yet.
    int pendingScans() const { return m_pendingScans; }
    // Nothing is being scanned or analysed, and nothing waits for analysis.
    bool isAnalysisIdle() const;
    int runningJobs() const { return int(m_jobs.size()); }
    // Output names claimed by conversions that have not ended.
    const QSet<QString> &reservedOutputs() const { return m_outputNaming.claimed(); }
    // Constant time: looked up on every progress report.
    Item item(const QUuid &id) const { return m_list.item(id); }
    qsizetype rowOf(const QUuid &id) const { return m_list.rowOf(id); }

    // File list.
    void add(const QList<QUrl> &urls);
    // Adds what a scan found (normally reached through `add`), skipping listed paths.
    void append(const QList<ScannedFile> &files);
    void remove(const QSet<QUuid> &ids);
    void removeCompleted();
    void removeAll();
    void presentAddPanel();

    // Tools and analysis.
    void refreshTools();

    // Batch.
    bool canStart() const;
    double batchProgress() const;
    int batchFinishedCount() const;
    void start();
    void stop();
    void retry(const Item &item);
    void cancelAllForTermination();

    // Output destination.
    QUrl outputDirectory(const ConversionItem &item) const;
    // A free output path for the item, its folder created.
    std::expected<QUrl, OutputFileError> makeOutputURL(const ConversionItem &item, OutputFormat format);
    bool chooseOutputFolder();
    void chooseFFmpegLocation();

Q_SIGNALS:
    void isConvertingChanged();
    void toolsChanged();
    void ffmpegVersionChanged();
    void softwareEncodersChanged();
    void hardwareEncodersChanged();
    void toolsReadyChanged();
    void analysisIdleChanged();
    // `items` changed: rows inserted, or removed one contiguous range at a time (highest
    // range first), or so many ranges removed that the list is best read again.
    void itemsInserted(qsizetype first, qsizetype last);
    void itemsAboutToBeRemoved(qsizetype first, qsizetype last);
    void itemsRemoved(qsizetype first, qsizetype last);
    void itemsAboutToBeReset();
    void itemsReset();
    // Tracked fields of the item in this row changed.
    void itemChanged(qsizetype row, ConversionItem::Fields fields);
    void batchChanged();
    // Emitted when an analysis task starts or ends and when a job starts or ends.
    void activityChanged();
    // One per finished conversion, whatever the outcome, after the item got its status.
    void itemFinished(const AppModel::Item &item);
    // The batch ended, either finished or stopped.
    void batchEnded();
    // A file found in a folder failed analysis and left the list, or a playlist or a pipe found
    // in a folder was passed over: it is taken for no media file after all. `reason` says why.
    void itemDropped(const QUrl &url, const QString &reason);

private:
    QCoro::Task<> scan(QList<QUrl> urls);
    QCoro::Task<> readToolDetails(FFmpegTools tools, quint64 generation);
    void pumpProbes();
    QCoro::Task<> probe(Item item, QUrl ffprobe);

    void launchNext();
    // Runs `step` on a later pass of the event loop, once however often it is asked for
    // before then; `pending` is the flag that remembers the request.
    void postOnce(bool &pending, void (AppModel::*step)());
    bool launch(const Item &item, const ConversionSettings &settings, const FFmpegTools &tools);
    QCoro::Task<> runJob(Item item, std::shared_ptr<FFmpegJob> job, QString partPath, QString outputPath,
                         double duration, OutputFormat format, QUrl ffprobe);
    void complete(const Item &item, const QString &partPath, const QString &outputPath,
                  const std::optional<FFmpegError> &error);
    std::expected<QString, OutputFileError> commitOutput(const Item &item, const QString &partPath, QString outputPath);
    void finishBatch();
    void endBatch();
    void updateDockBadge();
    void abandonUnlaunchableBatch();
    ConversionSettings snapshotSettings() const;
    void beginActivity();

    void setTools(const std::optional<FFmpegTools> &tools);
    void setFFmpegVersion(const std::optional<QString> &version);
    void setSoftwareEncoders(const QSet<QString> &encoders);
    void setHardwareEncoders(const HardwareEncoders &encoders);
    void setToolsReady(bool ready);
    void updateAnalysisIdle();
    void setConverting(bool converting);

    std::unique_ptr<QSettings> m_ownStore;
    std::unique_ptr<Preferences> m_ownPreferences;
    Preferences *m_preferences;
    PlatformServices m_platform;
    Panels m_panels;
    EncoderProfile m_encoderProfile;
    QString m_renderNodeDirectory;
    std::optional<QStringList> m_toolSearchFolders;
    PartFileJournal m_journal;

    ItemList m_list;
    std::optional<FFmpegTools> m_tools;
    std::optional<QString> m_ffmpegVersion;
    QSet<QString> m_softwareEncoders;
    HardwareEncoders m_hardwareEncoders;
    bool m_toolsReady = false;
    // Counts refreshes, so only the details of the latest one make the tools ready.
    quint64 m_toolsGeneration = 0;
    bool m_analysisIdle = true;
    std::chrono::milliseconds m_probeIdleLimit;
    bool m_isConverting = false;
    QList<Item> m_batch;
    QHash<QUuid, std::shared_ptr<FFmpegJob>> m_jobs;
    QHash<QUuid, QString> m_partFiles;
    OutputNaming m_outputNaming;
    QList<Item> m_probeQueue;
    int m_activeProbes = 0;
    int m_pendingScans = 0;
    bool m_probePumpScheduled = false;
    bool m_launchScheduled = false;
    std::optional<ConversionSettings> m_batchSettings;
    std::optional<ActivityToken> m_activity;
};
