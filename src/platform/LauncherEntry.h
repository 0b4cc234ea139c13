#pragma once

#include <QDBusConnection>
#include <QString>
#include <QVariantMap>

// The application's entry in desktop docks and task bars that follow the launcher-entry protocol
// (com.canonical.Unity.LauncherEntry): each update is an `Update` signal on the session bus that
// carries only the properties that changed; docks keep the others.
class LauncherEntry
{
public:
    static constexpr auto objectPath = "/org/pelorin/LauncherEntry";
    static constexpr auto interfaceName = "com.canonical.Unity.LauncherEntry";

    // `desktopFileId` names the application's desktop file without ".desktop".
    LauncherEntry(QDBusConnection connection, const QString &desktopFileId);

    QString appUri() const { return m_appUri; }

    // Sends the properties; without a session bus nothing is sent and nothing fails.
    void update(const QVariantMap &properties) const;

private:
    QDBusConnection m_connection;
    QString m_appUri;
};
