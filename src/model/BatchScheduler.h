#pragma once

#include "ffmpeg/EncoderProfile.h"
#include "ffmpeg/FFmpegError.h"
#include "ffmpeg/FFmpegTools.h"
#include "model/BatchEffects.h"
#include "model/BatchProgress.h"
#include "model/BatchWork.h"
#include "model/ConversionItem.h"
#include "model/ConversionRun.h"
#include "model/DescriptorLimit.h"
#include "model/ExistingOutputs.h"
#include "model/LaunchPreparation.h"
#include "model/OutputDestination.h"
#include "model/OutputFinisher.h"
#include "model/PartFileJournal.h"
#include "model/RunGrouping.h"
#include "model/SlotFilling.h"
#include "platform/PlatformServices.h"
#include "settings/ConversionSettings.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <limits>
#include <memory>
#include <optional>

class ConversionJob;
class ItemList;
class Preferences;
class ToolRunner;
class ToolState;

// The batch: which items convert, up to the preferences' number of slots at once in list order;
// start, stop, pause, retry and quit; each run and its outcomes; the batch's progress. Which
// files share a run is `RunGrouping`'s, what becomes of a finished part file `OutputFinisher`'s,
// and what the batch does beyond its files (badge, sound, attention, staying awake)
// `BatchEffects`'. Lives on the GUI thread.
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
        // The clock of that wait; absent: the event loop's timers.
        std::shared_ptr<RunGrouping::WaitClock> groupWaitClock;
    };

    static constexpr int defaultGroupSize = RunGrouping::defaultGroupSize;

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
    int runningJobs() const { return int(m_work.jobs.size()); }
    OutputDestination &outputs() { return m_outputs; }
    const OutputDestination &outputs() const { return m_outputs; }
    // The outputs a killed run had converted and checked that this start gave their names.
    const QStringList &recoveredOutputs() const { return m_journal.recoveredOutputs(); }

    bool canStart() const { return !startCandidates(nullptr, 1).isEmpty(); }
    double batchProgress() const { return BatchProgress::progress(m_batch); }
    int batchFinishedCount() const { return BatchProgress::finishedCount(m_batch); }
    // The batch's time left: the media still to convert at its pace so far, paused time not
    // counted; none while the pace is not known yet.
    std::optional<double> secondsLeft() const;
    // Companion files the last batch copied, and what it could not do beside its conversions.
    int companionsCopied() const { return m_companionsCopied; }
    const QStringList &batchNotes() const { return m_batchNotes; }

    void start();
    // A batch of the given items only: those that can start (ready, failed, stopped), else the
    // converted ones among them again.
    void start(const QSet<QUuid> &only);
    // Some of these items could start a batch now.
    bool canStart(const QSet<QUuid> &only) const { return !startCandidates(&only, 1).isEmpty(); }
    // The converted items among `only` that the settings chosen now would make otherwise (another
    // format, preset or option), in list order.
    QList<Item> outdated(const QSet<QUuid> &only) const;
    // A batch of the given items that can start and of the converted ones among them, which are
    // converted again: their new outputs take the next free names, the old ones stay.
    void convertAgain(const QSet<QUuid> &only);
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

    // An analysis ended: the batch may take its file, end, or start a file that waited for the
    // descriptors the analysis held.
    void analysisEnded();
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
    // Right after `batchEnded`, when the batch ended because nothing was left to do.
    void batchFinished();
    // At the end of a batch: a companion file was copied beside the outputs.
    void companionCopied(const QString &source, const QString &destination);
    // Something beside the conversions could not be done; the conversions stand.
    void batchNote(const QString &message);

private:
    using Member = ConversionRun::Member;

    // The items a start takes now, in list order: those of `only` (every item when null) that
    // can start, else the converted ones among them again; at most `limit`. None while a batch
    // runs or stops, or without tools.
    QList<Item> startCandidates(const QSet<QUuid> *only, qsizetype limit = std::numeric_limits<qsizetype>::max()) const;
    void startBatch(const QList<Item> &chosen);
    void begin(QList<Item> batch);
    // The item's outcome is known: a converted item remembers the settings it was made with.
    void finished(const Item &item);
    ConversionSettings snapshotSettings() const;
    bool launch(const QList<Item> &items, const ConversionSettings &settings, const FFmpegTools &tools);
    // One ffmpeg run of one or several files, and what becomes of each of them.
    QCoro::Task<> run(QList<Member> members, std::shared_ptr<ConversionJob> job, OutputFormat format, QUrl ffprobe);
    // `runsAlone`: it gets runs of its own for the rest of the batch.
    void returnToWaiting(const Member &member, bool runsAlone);
    // With `albumTrack`, a good output waits for its album's values instead.
    void complete(const Member &member, const std::optional<FFmpegError> &error,
                  const std::shared_ptr<ConversionJob> &job, const std::optional<Loudness> &albumTrack = std::nullopt);
    // Albums none of whose files is still to convert get their values, then are committed.
    void finishCompleteAlbums();
    void runEnded();
    void note(const QString &message);
    QCoro::Task<> copyCompanions();
    void finishBatch();
    void endBatch();
    void abandonUnlaunchableBatch();
    void setConverting(bool converting);
    void setStopping(bool stopping);
    void setPaused(bool paused);
    bool keepsDates() const;

    const ItemList &m_list;
    const Preferences &m_preferences;
    const ToolState &m_tools;
    ToolRunner &m_runner;
    std::chrono::milliseconds m_terminationWait;
    PartFileJournal m_journal;
    OutputDestination m_outputs;
    OutputFinisher m_finisher;
    BatchEffects m_effects;
    // Conversions, measurements, outputs held for their album, companion copies.
    BatchWork m_work;
    int m_companionsCopied = 0;
    QStringList m_batchNotes;

    bool m_isConverting = false;
    bool m_stopping = false;
    bool m_paused = false;
    BatchProgress m_progress;
    QList<Item> m_batch;
    // ffmpeg runs going, each holding a slot; a run may convert several items of `m_work.jobs`.
    int m_runs = 0;
    DescriptorLimit m_descriptors;
    std::optional<ConversionSettings> m_batchSettings;
    // What the items the batch converts remember as their settings (the batch's choice, as at
    // its start); kept after the batch for the outcomes of a stop.
    std::shared_ptr<const ConversionSettings> m_convertedWith;
    // When the batch skips files converted before: which are.
    ExistingOutputs m_existing;
    // Each item's output name and arguments, or its outcome at once.
    LaunchPreparation m_preparation;
    // Which waiting files the next runs take.
    SlotFilling m_slots;
};
