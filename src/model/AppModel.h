#pragma once

#include "ffmpeg/EncoderProfile.h"
#include "ffmpeg/FFmpegTools.h"
#include "media/ScannedFile.h"
#include "model/BatchScheduler.h"
#include "model/ConversionItem.h"
#include "model/ItemList.h"
#include "model/OutputFileError.h"
#include "model/ProbeQueue.h"
#include "model/ShardSelection.h"
#include "model/SkipReason.h"
#include "model/ToolState.h"
#include "platform/PlatformServices.h"
#include "settings/ConversionSettings.h"
#include "settings/Preferences.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <expected>
#include <memory>
#include <optional>

class ToolRunner;

// The one application model: the file list, and the parts that work on it (the tools in use,
// the analysis queue and the batch scheduler), wired together. Lives on the GUI thread; every
// operation runs there.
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

    struct Options
    {
        Preferences *preferences = nullptr; // not owned; required
        std::optional<PlatformServices> platform; // absent: the desktop session's services
        // Starts every program the model runs; absent: the real ffmpeg and ffprobe.
        std::shared_ptr<ToolRunner> runner;
        QString journalDirectory; // empty: the application data folder
        // Where the real ffprobe's reports are kept for files added again; absent: nowhere,
        // every file is analysed. Unused with a `runner` given.
        std::optional<QString> analysisCacheDirectory;
        // The pelorin-analyse program that describes files in ffprobe's place where it can; absent:
        // ffprobe analyses every file. Unused with a `runner` given.
        std::optional<QString> analysisHelper;
        QString renderNodeDirectory; // empty: /dev/dri
        std::optional<QStringList> toolSearchFolders; // absent: the platform's standard folders
        // False: ffmpeg's version and encoders are not read (they matter to video formats only).
        bool readsToolDetails = true;
        EncoderProfile encoderProfile = EncoderProfile::platformDefault();
        // An analysis that writes nothing for this long is ended and its file fails, so no
        // file (a stalled network mount, say) can hold the list and a batch forever.
        std::chrono::milliseconds probeIdleLimit = std::chrono::seconds(120);
        // How long quitting waits for all running conversions together to stop.
        std::chrono::milliseconds terminationWait = std::chrono::seconds(2);
        // Only the files of this shard join the list; the others are passed over in silence.
        std::optional<ShardSelection> shard;
        // At most this many short audio files share one ffmpeg run; 1 gives every file its own.
        int maxGroupSize = BatchScheduler::defaultGroupSize;
    };

    explicit AppModel(Options options, QObject *parent = nullptr);
    ~AppModel() override;

    Preferences &preferences() const { return m_preferences; }
    const QList<Item> &items() const { return m_list.items(); }
    const QList<Item> &batch() const { return m_scheduler.batch(); }
    const std::optional<FFmpegTools> &tools() const { return m_tools.tools(); }
    const std::optional<QString> &ffmpegVersion() const { return m_tools.ffmpegVersion(); }
    const QSet<QString> &softwareEncoders() const { return m_tools.softwareEncoders(); }
    const HardwareEncoders &hardwareEncoders() const { return m_tools.hardwareEncoders(); }
    // The tools were looked for and, when found, their version and encoders are known. A batch
    // launches nothing before then, so it never settles for software encoding too early.
    bool toolsReady() const { return m_tools.isReady(); }
    bool isConverting() const { return m_scheduler.isConverting(); }
    // Stop was pressed and some conversions have not ended yet: nothing can start meanwhile.
    bool isStopping() const { return m_scheduler.isStopping(); }
    bool isPaused() const { return m_scheduler.isPaused(); }
    int activeProbes() const { return m_probes.active(); }
    // Folder scans started by `add` whose results have not been appended yet.
    int pendingScans() const { return m_pendingScans; }
    // Nothing is being scanned or analysed, and nothing waits for analysis.
    bool isAnalysisIdle() const;
    int runningJobs() const { return m_scheduler.runningJobs(); }
    // Output names claimed by conversions that have not ended.
    const QSet<QString> &reservedOutputs() const { return m_scheduler.outputs().claimed(); }
    // The outputs a run that was killed had converted and checked, finished by this model's
    // start (given their names, or the next free ones): known once it is constructed.
    const QStringList &recoveredOutputs() const { return m_scheduler.recoveredOutputs(); }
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

    // Tools: looked for again, the custom location in the preferences first.
    void refreshTools();
    // The name patterns of the files a folder scan takes, for open panels' filters.
    static QStringList audioNamePatterns();
    static QStringList videoNamePatterns();
    // Whether a custom location (a folder, or a file in it) holds both ffmpeg and ffprobe.
    static bool holdsTools(const QString &location);

    // Batch.
    bool canStart() const { return m_scheduler.canStart(); }
    double batchProgress() const { return m_scheduler.batchProgress(); }
    int batchFinishedCount() const { return m_scheduler.batchFinishedCount(); }
    std::optional<double> secondsLeft() const { return m_scheduler.secondsLeft(); }
    int companionsCopied() const { return m_scheduler.companionsCopied(); }
    const QStringList &batchNotes() const { return m_scheduler.batchNotes(); }
    void start() { m_scheduler.start(); }
    bool canStart(const QSet<QUuid> &only) const { return m_scheduler.canStart(only); }
    void start(const QSet<QUuid> &only) { m_scheduler.start(only); }
    // The converted items among `only` that the settings chosen now would make otherwise.
    QList<Item> outdated(const QSet<QUuid> &only) const { return m_scheduler.outdated(only); }
    // Converts the given items again, the converted ones too, never over their old outputs.
    void convertAgain(const QSet<QUuid> &only) { m_scheduler.convertAgain(only); }
    qsizetype count(ConversionStatus::Kind kind) const { return m_list.count(kind); }
    void stop() { m_scheduler.stop(); }
    void pause() { m_scheduler.pause(); }
    void resume() { m_scheduler.resume(); }
    void retry(const Item &item) { m_scheduler.retry(item); }
    void cancelAllForTermination() { m_scheduler.cancelAllForTermination(); }

    // Output destination.
    QUrl outputDirectory(const ConversionItem &item) const { return m_scheduler.outputs().outputDirectory(item); }
    // A free output path for the item, its folder created.
    std::expected<QUrl, OutputFileError> makeOutputURL(const ConversionItem &item, OutputFormat format)
    {
        return m_scheduler.outputs().makeOutputURL(item, format);
    }

Q_SIGNALS:
    void isConvertingChanged();
    void isStoppingChanged();
    void isPausedChanged();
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
    // Something added did not join the list: a file found in a folder in which analysis found no
    // media, a playlist, a pipe found in a folder, an address that is no file here, a folder that
    // cannot be searched or is the destination, a cue sheet that cannot be read. `reason` says
    // why in full; `kind` sorts it for a summary of several. `missed` is true when something
    // meant for conversion was left out: a folder that cannot be searched, a file that cannot be
    // read, a given folder that is the destination.
    void itemDropped(const QUrl &url, const QString &reason, bool missed, SkipReason kind);
    // At the end of a batch: a cover, lyrics or cue sheet was copied beside the outputs.
    void companionCopied(const QString &source, const QString &destination);
    // Something beside the conversions could not be done; the conversions stand.
    void batchNote(const QString &message);

private:
    QCoro::Task<> scan(QList<QUrl> urls, QList<QUrl> excludedFolders);
    QList<QUrl> outputFolders() const;
    void analysisEnded();
    void dropAnalysed(const Item &item, const QString &reason);
    void updateAnalysisIdle();
    void connectParts();

    Preferences &m_preferences;
    std::shared_ptr<ToolRunner> m_runner;
    ItemList m_list;
    ToolState m_tools;
    ProbeQueue m_probes;
    BatchScheduler m_scheduler;
    std::optional<ShardSelection> m_shard;
    int m_pendingScans = 0;
    bool m_analysisIdle = true;
};
