#include "update/DownloadPace.h"

DownloadPace::DownloadPace(std::chrono::milliseconds window, qint64 minimumBytesPerSecond)
    : m_window(window)
    , m_minimumBytesPerSecond(minimumBytesPerSecond)
{}

bool DownloadPace::record(Clock::time_point now, qint64 received)
{
    m_samples.push_back({now, received});
    const Clock::time_point windowStart = now - m_window;
    // Keep the newest sample at or before the window's start, and everything after it.
    while (m_samples.size() >= 2 && m_samples[1].at <= windowStart)
        m_samples.pop_front();
    const Sample &oldest = m_samples.front();
    if (oldest.at > windowStart)
        return true;
    const qint64 required = m_minimumBytesPerSecond * m_window.count() / 1000;
    return received - oldest.received >= required;
}
