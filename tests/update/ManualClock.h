/*
 * Keeps time by hand for code that takes an UpdateClock: callbacks wait in one list until
 * advance() passes them. advance() takes the earliest due timer, sets now() to its due time and
 * runs it, then looks again, so a timer added by a callback can still fire in the same call.
 */
#pragma once

#include "update/UpdateClock.h"

#include <QPointer>
#include <QTimeZone>

#include <algorithm>
#include <vector>

// A clock that moves only when the test says so; timers fire, in time order, as it passes them.
class ManualClock final : public UpdateClock
{
public:
    QDateTime now() const override { return m_now; }

    void callOnce(std::chrono::milliseconds delay, QObject *context, std::function<void()> action) override
    {
        m_timers.push_back({context, std::move(action), m_now.addMSecs(delay.count()), std::chrono::milliseconds(0)});
    }

    void callEvery(std::chrono::milliseconds interval, QObject *context, std::function<void()> action) override
    {
        m_timers.push_back({context, std::move(action), m_now.addMSecs(interval.count()), interval});
    }

    // Moves the clock forward, firing every timer that falls due on the way at its own time.
    void advance(std::chrono::seconds by)
    {
        const QDateTime target = m_now.addSecs(by.count());
        for (;;) {
            // Timers due at the same moment fire in the order they were added, as min_element
            // returns the first of equals.
            auto next = std::min_element(m_timers.begin(), m_timers.end(),
                                         [](const Timer &a, const Timer &b) { return a.due < b.due; });
            if (next == m_timers.end() || next->due > target)
                break;
            m_now = next->due;
            // Copied out, and the entry moved on or erased, before the call: an action that adds a
            // timer may invalidate the iterator.
            const QPointer<QObject> context = next->context;
            std::function<void()> action = next->action;
            if (next->interval.count() > 0)
                next->due = next->due.addMSecs(next->interval.count());
            else
                m_timers.erase(next);
            if (context)
                action();
        }
        m_now = target;
    }

    qsizetype timerCount() const { return qsizetype(m_timers.size()); }

private:
    struct Timer
    {
        QPointer<QObject> context;
        std::function<void()> action;
        QDateTime due;
        std::chrono::milliseconds interval;
    };

    QDateTime m_now = QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
    std::vector<Timer> m_timers;
};
