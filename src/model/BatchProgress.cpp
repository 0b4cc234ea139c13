#include "model/BatchProgress.h"

#include <algorithm>

namespace {

bool hasOutcome(const ConversionItem &item)
{
    const ConversionStatus::Kind kind = item.status().kind();
    return kind == ConversionStatus::done || kind == ConversionStatus::cancelled || kind == ConversionStatus::failed;
}

} // namespace

double BatchProgress::progress(const QList<Item> &batch)
{
    double total = 0;
    double finished = 0;
    for (const Item &item : batch) {
        const std::optional<double> duration = item->info() ? item->info()->duration : std::nullopt;
        const double weight = duration && *duration > 1 ? *duration : 1.0;
        total += weight;
        if (hasOutcome(*item))
            finished += weight;
        else if (item->status().is(ConversionStatus::converting))
            finished += weight * item->progress();
    }
    return total > 0 ? finished / total : 0;
}

int BatchProgress::finishedCount(const QList<Item> &batch)
{
    return int(std::count_if(batch.cbegin(), batch.cend(), [](const Item &item) { return hasOutcome(*item); }));
}

void BatchProgress::restart()
{
    m_msBefore = 0;
    m_clock.start();
}

qint64 BatchProgress::runningMs() const
{
    return m_msBefore + (m_clock.isValid() ? m_clock.elapsed() : 0);
}

void BatchProgress::pause()
{
    if (m_clock.isValid())
        m_msBefore += m_clock.elapsed();
    m_clock.invalidate();
}

void BatchProgress::resume()
{
    m_clock.start();
}

void BatchProgress::stop()
{
    m_clock.invalidate();
}

std::optional<double> BatchProgress::secondsLeft(const QList<Item> &batch) const
{
    const double running = double(runningMs()) / 1000;
    double converted = 0;
    double left = 0;
    for (const Item &item : batch) {
        const std::optional<double> duration = item->info() ? item->info()->duration : std::nullopt;
        const double media = duration && *duration > 0 ? *duration : 1.0;
        const ConversionStatus &status = item->status();
        switch (status.kind()) {
        case ConversionStatus::waiting: left += media; break;
        case ConversionStatus::converting:
            converted += media * item->progress();
            left += media * (1 - item->progress());
            break;
        // A file found converted already took no time: it says nothing of the pace.
        case ConversionStatus::done: converted += status.isAlreadyConverted() ? 0 : media; break;
        // What a stopped or failed run got through was work all the same.
        case ConversionStatus::failed:
        case ConversionStatus::cancelled: converted += media * item->progress(); break;
        case ConversionStatus::probing:
        case ConversionStatus::ready: break;
        }
    }
    // An encoder holds back what it read for a while before it reports any: the first
    // reports say too little of the pace to tell anything from.
    if (running < secondsBeforeAPace || converted < minimumShareForAPace * (converted + left))
        return std::nullopt;
    // Media per second of running time, since the start: steady, and the start's slower
    // moments are a share of every file's time too.
    const double pace = converted / running;
    return left / pace;
}
