#pragma once

#include "model/ConversionItem.h"
#include "settings/ConversionSettings.h"

#include <QList>
#include <QSet>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>

// Which waiting files share one ffmpeg run. Starting ffmpeg costs more than encoding a short
// file, so short audio files next to each other in the list are converted by one run. Pure
// functions over a snapshot of the list, and the short wait of a run for the analyses of files
// that could still join it.
namespace RunGrouping {

using Item = std::shared_ptr<ConversionItem>;

// Each file under `groupedSeconds` long, at most `groupedTotalSeconds` of sound a run, so a
// run still ends within seconds (ffmpeg encodes MP3 at about fifty times real time here).
// Measured on two-second files to MP3: 32 a run cost less CPU time than 8 or 16, one run of 64
// about 5 % less than two of 32 (each start costs more than its dynamic linking's instructions
// say), one of 128 no less than two of 64. A run of 64 holds about 110 MB.
inline constexpr int defaultGroupSize = 64;
// ffmpeg's FLAC encoder holds about 7.5 MB for each output (a run of 32 holds 290 MB, of 64
// 520 MB; every other audio encoder about 1.5 MB): FLAC runs stay at 32 files.
inline constexpr int flacGroupSize = 32;
inline constexpr double groupedSeconds = 120;
inline constexpr double groupedTotalSeconds = 600;

// The list as grouping sees it at one moment.
struct Snapshot
{
    const QList<Item> &items; // in list order
    qsizetype firstAnalysingRow; // the first item still being analysed, or the list's size
    qsizetype notConverted; // items waiting, being analysed or converting
    const QSet<QUuid> &singleRuns; // items that get runs of their own for the rest of the batch
};

struct Limits
{
    int slotCount = 1;
    int maxGroupSize = defaultGroupSize; // 1 gives every file its own run
};

// The most files a run to `format` takes, out of `maxGroupSize`.
int groupSize(OutputFormat format, int maxGroupSize);
// Whether the item may share a run at all.
bool canJoin(const ConversionItem &item, const ConversionSettings &settings, const QSet<QUuid> &singleRuns);
// How many files a run takes when enough can join: the files not converted yet spread evenly
// over the slots, up to the group size.
qsizetype target(qsizetype notConverted, Limits limits);
// The waiting item at `row` and the waiting items right after it that can share its run, never
// an item at or past one still being analysed, so names are still claimed in list order.
QList<Item> groupAt(const Snapshot &list, qsizetype row, const ConversionSettings &settings, Limits limits);
// Whether the run of `group` (starting at `row`) was cut short by files still being analysed
// right after it, which could join it were they analysed.
bool cutByAnalyses(const Snapshot &list, const QList<Item> &group, qsizetype row, const ConversionSettings &settings,
                   Limits limits);

// The clock a run's wait runs on: the event loop's timers, or a test's hand.
class WaitClock
{
public:
    virtual ~WaitClock() = default;
    // Calls `expired` once, `delay` from now, unless stopped or started again first.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> expired) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    static std::shared_ptr<WaitClock> eventLoop();
};

// A run cut short by analyses waits a moment instead of starting now: analyses take
// milliseconds each, a process start far more, so a short wait saves starts; a slow analysis
// (a stalled network mount) holds the run no longer than the wait.
class AnalysisWait
{
public:
    // `over` is called when a wait ends unanswered; the run then starts with what it has.
    AnalysisWait(std::chrono::milliseconds wait, std::shared_ptr<WaitClock> clock, std::function<void()> over);

    // Whether a run that was `cut` by analyses holds back now. A wait that ran out lets the next
    // run start; a run that is not cut ends any wait.
    bool holds(bool cut);
    // A wait begun for one batch has nothing to say about the next.
    void reset();

private:
    std::chrono::milliseconds m_wait;
    std::shared_ptr<WaitClock> m_clock;
    std::function<void()> m_over;
    bool m_ranOut = false;
};

} // namespace RunGrouping
