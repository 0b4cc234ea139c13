#pragma once

#include "model/LoudnessMeasurements.h"
#include "model/NextPass.h"
#include "model/RunGrouping.h"

#include <QList>
#include <QSet>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>

class ItemList;
class LaunchPreparation;
struct FFmpegTools;
struct ConversionSettings;

// Which waiting files the runs that fill free slots take, in list order: never past a file
// still being analysed, each run's files as `RunGrouping` groups them, and one process start
// per pass of the event loop. Knows the files that get runs of their own for the rest of the
// batch.
class SlotFilling
{
public:
    using Item = RunGrouping::Item;
    // Launches one run of the group; true when a run started.
    using Launch = std::function<bool(const QList<Item> &group)>;

    // `again` fills the slots on a later pass, or once a run's wait for analyses ran out.
    SlotFilling(QObject *context, const ItemList &list, LaunchPreparation &preparation,
                LoudnessMeasurements &measurements, int maxGroupSize, std::chrono::milliseconds groupWait,
                std::shared_ptr<RunGrouping::WaitClock> clock, std::function<void()> again);

    // The limits of runs now: `slotCount` slots, and the group size of `format`.
    RunGrouping::Limits limits(int slotCount, OutputFormat format) const;
    // Launches runs while fewer than `limits.slotCount` go (`runs` of them now); `need` tells
    // which files wait for a loudness measurement.
    void fill(int runs, const RunGrouping::Limits &limits, const ConversionSettings &settings, const FFmpegTools &tools,
              const LoudnessMeasurements::NeedOf &need, const Launch &launch);
    // Fills the slots on a later pass of the event loop.
    void again() { m_nextPass.request(); }

    void runAlone(const QUuid &id) { m_singleRuns.insert(id); }
    // A new batch: every file may share a run again.
    void clearSingleRuns() { m_singleRuns.clear(); }
    // A wait begun for one batch has nothing to say about the next.
    void resetWait() { m_analysisWait.reset(); }

private:
    RunGrouping::Snapshot snapshot() const;

    const ItemList &m_list;
    LaunchPreparation &m_preparation;
    LoudnessMeasurements &m_measurements;
    int m_maxGroupSize;
    NextPass m_nextPass;
    // A run cut short by files still being analysed waits a moment for them; the wait's end
    // launches it with the files it has.
    RunGrouping::AnalysisWait m_analysisWait;
    // Items that left a run of several files without a good output: each gets a run of its
    // own, so its outcome and message are its own.
    QSet<QUuid> m_singleRuns;
};
