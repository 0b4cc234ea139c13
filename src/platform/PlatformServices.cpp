/*
 * Builds the real desktop services and wires them to the session and system buses.
 */
#include "platform/PlatformServices.h"

#include "platform/CanberraSoundPlayer.h"
#include "platform/DesktopAttentionRequester.h"
#include "platform/InhibitProcessActivity.h"
#include "platform/LauncherDockBadge.h"
#include "platform/LauncherEntry.h"

#include <QDBusConnection>

#include <utility>

PlatformServices PlatformServices::desktop(std::function<void()> windowAlert)
{
    // The same id names the desktop file for the launcher entry and is handed to the sound player.
    const QString desktopFileId = QStringLiteral(PELORIN_BUNDLE_ID);
    // Badge and attention requester share this one entry, so their updates carry the same
    // application URI; it lives as long as either holds it.
    auto entry = std::make_shared<const LauncherEntry>(QDBusConnection::sessionBus(), desktopFileId);
    return {
        .dockBadge = std::make_shared<LauncherDockBadge>(entry),
        .attention = std::make_shared<DesktopAttentionRequester>(entry, std::move(windowAlert)),
        .sounds = std::make_shared<CanberraSoundPlayer>(desktopFileId),
        .activity =
            std::make_shared<InhibitProcessActivity>(QDBusConnection::sessionBus(), QDBusConnection::systemBus()),
    };
}
