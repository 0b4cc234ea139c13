#pragma once

#include "platform/Notifier.h"

#include <QDBusConnection>

// Notifications through org.freedesktop.Notifications on the session bus. Clicks are taken only
// from the service's owner. Without a bus or a notification service nothing is shown and
// nothing fails.
class FreedesktopNotifier : public Notifier
{
    Q_OBJECT
public:
    // `desktopFileId` names the desktop file without ".desktop", so the desktop shows our icon
    // and name; `icon` is the icon's theme name.
    FreedesktopNotifier(QDBusConnection bus, QString desktopFileId, QString icon, QObject *parent = nullptr);

    void notify(const QString &title, const QString &body, const QString &actionLabel = {}) override;

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &key);
    void onClosed(uint id, uint reason);

private:
    QDBusConnection m_bus;
    QString m_desktopFileId;
    QString m_icon;
    uint m_shown = 0; // the id of the notification on screen, 0 for none
};
