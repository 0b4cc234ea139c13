#pragma once

#include "platform/WakeNotifier.h"

// A wake the test triggers.
class FakeWakeNotifier final : public WakeNotifier
{
    Q_OBJECT

public:
    using WakeNotifier::WakeNotifier;

    void wake() { Q_EMIT woke(); }
};
