#include "platform/LogindWakeNotifier.h"

LogindWakeNotifier::LogindWakeNotifier(QDBusConnection systemBus, QObject *parent)
    : WakeNotifier(parent)
    , m_bus(std::move(systemBus))
{
    // Naming the service makes the bus deliver only signals sent by the owner of logind's name.
    m_bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                  QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                  SLOT(prepareForSleep(bool)));
}

void LogindWakeNotifier::prepareForSleep(bool goingToSleep)
{
    if (!goingToSleep)
        Q_EMIT woke();
}
