#pragma once

#include "platform/WakeNotifier.h"

#include <QDBusConnection>

// logind's PrepareForSleep(false) on the system bus, sent by logind itself when the system has
// resumed. Without a system bus or logind nothing is ever reported.
class LogindWakeNotifier final : public WakeNotifier
{
    Q_OBJECT

public:
    explicit LogindWakeNotifier(QDBusConnection systemBus, QObject *parent = nullptr);

private Q_SLOTS:
    void prepareForSleep(bool goingToSleep);

private:
    QDBusConnection m_bus;
};
