/*
 * Broadcasts property changes for one application as D-Bus signals, which expect no reply.
 */
#include "platform/LauncherEntry.h"

#include <QDBusMessage>

#include <utility>

LauncherEntry::LauncherEntry(QDBusConnection connection, const QString &desktopFileId)
    : m_connection(std::move(connection))
    , m_appUri(QStringLiteral("application://") + desktopFileId + QStringLiteral(".desktop"))
{}

void LauncherEntry::update(const QVariantMap &properties) const
{
    if (!m_connection.isConnected())
        return;
    auto signal =
        QDBusMessage::createSignal(QLatin1String(objectPath), QLatin1String(interfaceName), QStringLiteral("Update"));
    // The URI goes first in each signal, since it tells the docks which application the properties
    // belong to.
    signal << m_appUri << properties;
    m_connection.send(signal);
}
