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

std::optional<double> BatchProgress::secondsLeft(double progress) const
{
    const double running = double(m_msBefore + (m_clock.isValid() ? m_clock.elapsed() : 0)) / 1000;
    // A guess from the first moments would jump about.
    if (progress <= 0.01 || progress >= 1 || running < 1)
        return std::nullopt;
    return running * (1 - progress) / progress;
}
