/*
 * Decides how many and which neighbouring files one ffmpeg run takes, and whether that run should
 * wait for more. groupAt() grows a group from one row, using canJoin() for each file and target()
 * for the size. cutByAnalyses() then tells whether the group ended only because it met a file
 * being analysed, and AnalysisWait turns that answer into one limited delay.
 */
#include "model/RunGrouping.h"

#include <QTimer>

#include <algorithm>

namespace RunGrouping {

// Only short audio outputs without a cover picture share a run: their argument lists merge
// (each maps one audio stream of its own input), and a run of them still ends soon enough for
// its progress to mean something.
bool canJoin(const ConversionItem &item, const ConversionSettings &settings, const QSet<QUuid> &singleRuns)
{
    if (singleRuns.contains(item.id()) || settings.format.isVideo() || !item.info() || !item.info()->audio)
        return false;
    const MediaInfo &info = *item.info();
    if (settings.format.supportsCoverArt() && info.coverStreamIndex)
        return false;
    // Files of unknown length stay alone, since the total length of a run could not be kept within
    // its limit.
    if (!info.duration || *info.duration <= 0 || *info.duration >= groupedSeconds)
        return false;
    // ffmpeg prints every input's and output's name among its closing statistics; a name with a
    // line break could pose as figures of another file of the run.
    const QString path = item.url().toLocalFile();
    return !path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char('\r'));
}

int groupSize(OutputFormat format, int maxGroupSize)
{
    return format == OutputFormat::flac ? std::min(maxGroupSize, flacGroupSize) : maxGroupSize;
}

qsizetype target(qsizetype notConverted, Limits limits)
{
    const int slotCount = std::max(1, limits.slotCount);
    // Rounds up: 10 files over 4 slots give (10 + 3) / 4 = 3 a run. With no files left the
    // quotient is 0 and the clamp makes it 1. Both max() calls keep the divisor and the upper
    // bound at 1 or more.
    return std::clamp<qsizetype>((notConverted + slotCount - 1) / slotCount, 1, std::max(1, limits.maxGroupSize));
}

QList<Item> groupAt(const Snapshot &list, qsizetype row, const ConversionSettings &settings, Limits limits)
{
    // The item at the row is taken unconditionally, so the group is never empty, even when that
    // file must run alone.
    QList<Item> group{list.items.at(row)};
    if (limits.maxGroupSize <= 1 || !canJoin(*group.first(), settings, list.singleRuns))
        return group;
    const qsizetype size = target(list.notConverted, limits);
    const qsizetype end = std::min(list.firstAnalysingRow, list.items.size());
    double seconds = *group.first()->info()->duration;
    // The loop stops at the first file that does not fit instead of skipping it, so a group is an
    // unbroken range of rows. cutByAnalyses() relies on this when it adds the size to the row.
    for (qsizetype next = row + 1; next < end && group.size() < size; ++next) {
        const Item &item = list.items.at(next);
        if (!item->status().is(ConversionStatus::waiting) || !canJoin(*item, settings, list.singleRuns))
            break;
        seconds += *item->info()->duration;
        // A total of exactly 600 seconds still fits. With files of 110 seconds, five make 550 and
        // the sixth would make 660, so the run takes five.
        if (seconds > groupedTotalSeconds)
            break;
        group.append(item);
    }
    return group;
}

bool cutByAnalyses(const Snapshot &list, const QList<Item> &group, qsizetype row, const ConversionSettings &settings,
                   Limits limits)
{
    const qsizetype analysing = list.firstAnalysingRow;
    // A group of 2 at row 3 ends at row 5, so it is cut only if row 5 is the first being analysed
    // and the target is above 2.
    return analysing < list.items.size() && row + group.size() == analysing
        && group.size() < target(list.notConverted, limits) && canJoin(*group.first(), settings, list.singleRuns);
}

namespace {

class EventLoopClock : public WaitClock
{
public:
    EventLoopClock() { m_timer.setSingleShot(true); }

    void start(std::chrono::milliseconds delay, std::function<void()> expired) override
    {
        // Drops the callback of an earlier start, which would otherwise be called along with the
        // new one.
        m_timer.disconnect();
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(expired));
        m_timer.start(delay);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace

std::shared_ptr<WaitClock> WaitClock::eventLoop()
{
    return std::make_shared<EventLoopClock>();
}

AnalysisWait::AnalysisWait(std::chrono::milliseconds wait, std::shared_ptr<WaitClock> clock, std::function<void()> over)
    : m_wait(wait)
    , m_clock(clock ? std::move(clock) : WaitClock::eventLoop())
    , m_over(std::move(over))
{}

bool AnalysisWait::holds(bool cut)
{
    // A wait that ran out is used up here: reset() clears the flag, so the next run that is cut
    // gets a wait of its own.
    if (!cut || m_wait.count() <= 0 || m_ranOut) {
        reset();
        return false;
    }
    // A clock already going is left alone, so repeated calls do not push the end of the wait back.
    if (!m_clock->isActive())
        m_clock->start(m_wait, [this] {
            // Set before the callback, which may call holds() again at once and must then be let
            // through.
            m_ranOut = true;
            m_over();
        });
    return true;
}

void AnalysisWait::reset()
{
    m_clock->stop();
    m_ranOut = false;
}

} // namespace RunGrouping
