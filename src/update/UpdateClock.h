#pragma once

#include <QDateTime>
#include <QObject>

#include <chrono>
#include <functional>

// The updater's time: the wall clock (it keeps running while the computer sleeps) and its timers.
class UpdateClock
{
public:
    virtual ~UpdateClock() = default;

    virtual QDateTime now() const = 0;
    // Calls `action` once, `delay` from now, on `context`'s thread, unless `context` is gone by then.
    virtual void callOnce(std::chrono::milliseconds delay, QObject *context, std::function<void()> action) = 0;
    // Calls `action` every `interval` from now on, for as long as `context` exists.
    virtual void callEvery(std::chrono::milliseconds interval, QObject *context, std::function<void()> action) = 0;
};
