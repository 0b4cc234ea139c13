#pragma once

#include "platform/ProcessActivity.h"

#include <QDBusConnection>

// Holds the system awake through the desktop portal's Inhibit call on the session bus (suspend),
// or, where no portal answers, through logind's Inhibit on the system bus ("idle:sleep", holding
// its file descriptor). All calls are asynchronous: `begin` returns at once, and a token released
// before the answer arrives gives the inhibition back as soon as it does.
class InhibitProcessActivity final : public ProcessActivity
{
public:
    InhibitProcessActivity(QDBusConnection sessionBus, QDBusConnection systemBus);

    ActivityToken begin(const QString &reason) override;

private:
    QDBusConnection m_sessionBus;
    QDBusConnection m_systemBus;
};
