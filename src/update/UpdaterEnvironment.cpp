/*
 * Gathers the updater's real surroundings into one value: shared platform objects, a staging path,
 * a server address fixed at compile time and a quit hook. The manifest deadline and the download
 * speed limits are not set here, so they keep the defaults of the struct.
 */
#include "update/UpdaterEnvironment.h"

#include "platform/ExecutableRunningBundle.h"
#include "platform/LogindWakeNotifier.h"
#include "update/SystemUpdateClock.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QStandardPaths>

UpdaterEnvironment UpdaterEnvironment::desktop()
{
    // The designators must follow the order in which the struct declares its members.
    return {
        .bundle = std::make_shared<ExecutableRunningBundle>(),
        .wake = std::make_shared<LogindWakeNotifier>(QDBusConnection::systemBus()),
        .clock = std::make_shared<SystemUpdateClock>(),
        .stagingRoot =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Pelorin/Update"),
        .defaultServer = QUrl(QStringLiteral(PELORIN_UPDATE_SERVER)),
        .processId = QCoreApplication::applicationPid(),
        .requestQuit =
            [] {
                // Queued, so that the caller's own work ends before the event loop does.
                QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
            },
    };
}
