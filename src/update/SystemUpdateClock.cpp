/*
 * Implements the updater's clock with UTC time and Qt timers that are tied to a context object, so
 * destroying the context also cancels what is pending.
 */
#include "update/SystemUpdateClock.h"

#include <QTimer>

#include <utility>

QDateTime SystemUpdateClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

void SystemUpdateClock::callOnce(std::chrono::milliseconds delay, QObject *context, std::function<void()> action)
{
    QTimer::singleShot(delay, context, std::move(action));
}

void SystemUpdateClock::callEvery(std::chrono::milliseconds interval, QObject *context, std::function<void()> action)
{
    auto *timer = new QTimer(context);
    // This timer type keeps only whole-second accuracy, which suits long intervals.
    timer->setTimerType(Qt::VeryCoarseTimer);
    timer->setInterval(interval);
    QObject::connect(timer, &QTimer::timeout, context, std::move(action));
    timer->start();
}
