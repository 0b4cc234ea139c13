#pragma once

#include <QtGlobal>

#include <chrono>
#include <deque>

// Judges whether a download keeps up a minimum average speed over a sliding window, so that a
// server dripping a byte now and then cannot hold a download open for hours.
class DownloadPace
{
public:
    using Clock = std::chrono::steady_clock;

    DownloadPace() = default;
    DownloadPace(std::chrono::milliseconds window, qint64 minimumBytesPerSecond);

    // Records that `received` bytes had arrived in all at `now` (times never go back). False once
    // less than the minimum arrived over the last whole window; true before a window has passed.
    bool record(Clock::time_point now, qint64 received);

private:
    struct Sample
    {
        Clock::time_point at;
        qint64 received = 0;
    };

    std::chrono::milliseconds m_window{0};
    qint64 m_minimumBytesPerSecond = 0;
    std::deque<Sample> m_samples;
};
