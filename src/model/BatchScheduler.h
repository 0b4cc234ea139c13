#pragma once

#include "ffmpeg/EncoderProfile.h"
#include "ffmpeg/FFmpegError.h"
#include "ffmpeg/FFmpegTools.h"
#include "model/CompanionFiles.h"
#include "model/ConversionItem.h"
#include "model/NextPass.h"
#include "model/OutputDestination.h"
#include "model/PartFileJournal.h"
#include "platform/PlatformServices.h"
#include "settings/ConversionSettings.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

class ConversionJob;
class ItemList;
class Preferences;
class ToolRunner;
class ToolState;

// The batch: which items convert, up to the preferences' number of slots at once in list order;
// start, stop, retry and quit; each outcome with its output moved into place or its part file
// deleted; the batch's progress; and what the end of a batch does (activity released, badge
// cleared, sound, attention). Lives on the GUI thread.
class BatchScheduler : public QObject
{
    Q_OBJECT

public:
    using Item = std::shared_ptr<ConversionItem>;

    struct Options
    {
        PlatformServices platform;
        QString journalDirectory; // empty: the application data folder
        EncoderProfile encoderProfile = EncoderProfile::platformDefault();
        // The check of a finished output fails after this long without a word from ffprobe.
        std::chrono::milliseconds checkIdleLimit = std::chrono::seconds(120);
        // How long quitting waits for all conversions together to stop.
        std::chrono::milliseconds terminationWait = std::chrono::seconds(2);
        // At most this many short audio files share one ffmpeg run; 1 gives every file its own.
        int maxGroupSize = defaultGroupSize;
        // A run that could take more files, were the ones right after it analysed already, waits
        // this long at most for their analyses before it starts with what it has.
        std::chrono::milliseconds groupWait = std::chrono::milliseconds(250);
    };

    // Short files cost more to start ffmpeg for than to encode: several of them, each under
    // `groupedSeconds` long, are converted by one run, at most `defaultGroupSize` files and
    // `groupedTotalSeconds` of sound a run, so a run still ends within seconds (ffmpeg encodes
    // MP3 at about fifty times real time here). Measured on 300 two-second files to MP3, 32 a
    // run cost less CPU time than 8 or 16.
    static constexpr int defaultGroupSize = 32;
    static constexpr double groupedSeconds = 120;
    static constexpr double groupedTotalSeconds = 600;

    // Part files left behind by a run that died are deleted first.
    BatchScheduler(const ItemList &list, const Preferences &preferences, const ToolState &tools, ToolRunner &runner,
                   Options options, QObject *parent = nullptr);
    // Conversions still running are cancelled and their part files deleted.
    ~BatchScheduler() override;

    bool isConverting() const { return m_isConverting; }
    // Stop was pressed and conversions it cancelled have not ended yet. Nothing starts meanwhile,
    // so a new batch never races the files still stopping.
    bool isStopping() const { return m_stopping; }
    // The running conversions are held where they are and nothing new starts.
    bool isPaused() const { return m_paused; }
    const QList<Item> &batch() const { return m_batch; }
    // The items being converted; a run of several files counts each of them.
    int runningJobs() const { return int(m_jobs.size()); }
    OutputDestination &outputs() { return m_outputs; }
    const OutputDestination &outputs() const { return m_outputs; }

    bool canStart() const;
    double batchProgress() const;
    int batchFinishedCount() const;
    // The batch's time left at its pace so far, paused time not counted; none while the pace is
    // not known yet (the first second, the first percent).
    std::optional<double> secondsLeft() const;
    // Companion files the last batch copied, and what it could not do beside its conversions.
    int companionsCopied() const { return m_companionsCopied; }
    const QStringList &batchNotes() const { return m_batchNotes; }

    void start();
    // A batch of the given items only: those that can start (ready, failed, stopped), else the
    // converted ones among them again.
    void start(const QSet<QUuid> &only);
    // Some of these items could start a batch now.
    bool canStart(const QSet<QUuid> &only) const;
    void stop();
    // Only during a batch; Stop and quitting continue what was paused before they end it.
    void pause();
    void resume();
    void retry(const Item &item);
    // Fills free slots in list order, never past an item still being analysed, or ends the
    // batch when nothing runs, waits or is being analysed.
    void launchNext();
    // Cancels every conversion, waits for all of them together up to the termination wait, and
    // deletes the part files. Never returns to the event loop.
    void cancelAllForTermination();

    // An item analysed during a batch joins it.
    void join(const Item &item);
    // Items about to leave the list: their conversions are cancelled.
    void cancel(const QSet<QUuid> &ids);
    // Items that left the list leave the batch.
    void forget(const QSet<QUuid> &ids);

Q_SIGNALS:
    void isConvertingChanged();
    void isStoppingChanged();
    void isPausedChanged();
    void batchChanged();
    // A conversion started or ended.
    void activityChanged();
    // One per finished conversion, whatever the outcome, after the item got its status.
    void itemFinished(const std::shared_ptr<ConversionItem> &item);
    // The batch ended, either finished or stopped.
    void batchEnded();
    // At the end of a batch: a companion file was copied beside the outputs.
    void companionCopied(const QString &source, const QString &destination);
    // Something beside the conversions could not be done; the conversions stand.
    void batchNote(const QString &message);

private:
    struct Running
    {
        std::shared_ptr<ConversionJob> job;
        QString partPath;
        QStringList command;
    };

    // One file of a run, with the output name it claimed and its own argument list.
    struct Member
    {
        Item item;
        QUrl outputURL;
        QString outputPath;
        QString partPath;
        QStringList arguments;
    };

    QList<Item> groupAt(qsizetype row, const ConversionSettings &settings, int slotLimit) const;
    qsizetype groupTarget(int slotLimit) const;
    bool waitsForAnalyses(const QList<Item> &group, qsizetype row, int slotLimit);
    bool canJoinGroup(const ConversionItem &item, const ConversionSettings &settings) const;
    std::optional<Member> prepare(const Item &item, const ConversionSettings &settings);
    bool launch(QList<Item> items, const ConversionSettings &settings, const FFmpegTools &tools);
    QCoro::Task<> runJob(Item item, std::shared_ptr<ConversionJob> job, QString partPath, QString outputPath,
                         double duration, OutputFormat format, QUrl ffprobe);
    QCoro::Task<> runGroup(QList<Member> members, std::shared_ptr<ConversionJob> job, OutputFormat format,
                           QUrl ffprobe);
    void returnToWaiting(const Member &member);
    void complete(const Item &item, const QString &partPath, const QString &outputPath,
                  const std::optional<FFmpegError> &error, const ConversionJob &job);
    bool skipAlreadyConverted(const Item &item, const ConversionSettings &settings);
    void finishOutput(const Item &item, const QString &partPath);
    void copyCompanions();
    void finishBatch();
    void endBatch();
    void abandonUnlaunchableBatch();
    void updateDockBadge();
    ConversionSettings snapshotSettings() const;
    void begin(QList<Item> batch);
    QList<Item> candidates(const QSet<QUuid> *only) const;
    void startCandidates(const QSet<QUuid> *only);
    void setConverting(bool converting);
    void setStopping(bool stopping);
    void setPaused(bool paused);
    void deletePartFiles();

    const ItemList &m_list;
    const Preferences &m_preferences;
    const ToolState &m_tools;
    ToolRunner &m_runner;
    PlatformServices m_platform;
    EncoderProfile m_encoderProfile;
    std::chrono::milliseconds m_checkIdleLimit;
    std::chrono::milliseconds m_terminationWait;
    int m_maxGroupSize;
    PartFileJournal m_journal;
    OutputDestination m_outputs;
    CompanionFiles m_companions{m_journal};
    int m_companionsCopied = 0;
    QStringList m_batchNotes;

    bool m_isConverting = false;
    bool m_stopping = false;
    bool m_paused = false;
    // The batch's running time: what earlier stretches between pauses added up to, and the
    // clock of the current one (invalid while paused or idle).
    qint64 m_runningMsBefore = 0;
    QElapsedTimer m_runningClock;
    QList<Item> m_batch;
    QHash<QUuid, Running> m_jobs;
    // ffmpeg runs going, each holding a slot; a run may convert several items of `m_jobs`.
    int m_runs = 0;
    // Items that left a run of several files without a good output: each gets a run of its
    // own, so its outcome and message are its own.
    QSet<QUuid> m_singleRuns;
    std::optional<ConversionSettings> m_batchSettings;
    std::optional<ActivityToken> m_activity;
    NextPass m_nextLaunch;
    std::chrono::milliseconds m_groupWait;
    // Runs while a run waits for the analyses of files that could join it; its end launches the
    // run with the files it has.
    QTimer m_groupWaitTimer;
    bool m_groupWaitOver = false;
};
