#include "model/SlotFilling.h"

#include "ffmpeg/FFmpegTools.h"
#include "model/DescriptorLimit.h"
#include "model/ItemList.h"
#include "model/LaunchPreparation.h"

#include <algorithm>

SlotFilling::SlotFilling(QObject *context, const ItemList &list, LaunchPreparation &preparation,
                         LoudnessMeasurements &measurements, int maxGroupSize, std::chrono::milliseconds groupWait,
                         std::shared_ptr<RunGrouping::WaitClock> clock, std::function<void()> again)
    : m_list(list)
    , m_preparation(preparation)
    , m_measurements(measurements)
    , m_maxGroupSize(std::max(1, maxGroupSize))
    , m_nextPass(context, again)
    , m_analysisWait(groupWait, std::move(clock), std::move(again))
{}

RunGrouping::Limits SlotFilling::limits(int slotCount, OutputFormat format) const
{
    return {slotCount, RunGrouping::groupSize(format, std::min(m_maxGroupSize, DescriptorLimit::filesPerRun()))};
}

RunGrouping::Snapshot SlotFilling::snapshot() const
{
    return {m_list.items(), m_list.firstAnalysingRow(),
            m_list.count(ConversionStatus::waiting) + m_list.count(ConversionStatus::probing)
                + m_list.count(ConversionStatus::converting),
            m_singleRuns};
}

void SlotFilling::fill(int runs, const RunGrouping::Limits &limits, const ConversionSettings &settings,
                       const FFmpegTools &tools, const LoudnessMeasurements::NeedOf &need, const Launch &launch)
{
    bool started = false;
    while (runs < limits.slotCount) {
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
            m_nextPass.request();
            break;
        }
        // A file converted before is known as such before it takes a name.
        if (!m_preparation.isChecked(next, m_list, settings, tools.ffprobe))
            break;
        // Normalising needs the source measured first; the measurements take the free slots.
        if (!m_measurements.isReady(next, m_list, settings, tools.ffmpeg, limits.slotCount - runs, need))
            break;
        const RunGrouping::Snapshot list = snapshot();
        QList<Item> group = RunGrouping::groupAt(list, row, settings, limits);
        if (m_analysisWait.holds(RunGrouping::cutByAnalyses(list, group, row, settings, limits)))
            break;
        m_preparation.dropUnchecked(group, settings);
        m_measurements.dropUnready(group, m_list, settings, need);
        started = launch(group);
        if (started)
            ++runs;
    }
}
