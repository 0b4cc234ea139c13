#pragma once

#include "platform/ActivityToken.h"

#include <QString>

// Keeps the system from idle-sleeping while a batch runs.
class ProcessActivity
{
public:
    virtual ~ProcessActivity() = default;

    // Starts holding the system awake for `reason` (shown by the system to the user) until the
    // returned token is released or destroyed. Never blocks and never fails: where the system
    // offers no way to stay awake, the token simply holds nothing.
    [[nodiscard]] virtual ActivityToken begin(const QString &reason) = 0;
};
