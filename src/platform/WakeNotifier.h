#pragma once

#include <QObject>

// Tells when the computer has woken from sleep.
class WakeNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    // Emitted on the thread the notifier lives in, once per wake.
    void woke();
};
