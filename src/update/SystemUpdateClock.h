#pragma once

#include "update/UpdateClock.h"

// The system's wall clock and Qt timers owned by the context object.
class SystemUpdateClock final : public UpdateClock
{
public:
    QDateTime now() const override;
    void callOnce(std::chrono::milliseconds delay, QObject *context, std::function<void()> action) override;
    void callEvery(std::chrono::milliseconds interval, QObject *context, std::function<void()> action) override;
};
