/*
 * Shows desktop notifications through the D-Bus notification service and turns clicks on them into
 * signals. The id of the latest one ties this together: the asynchronous reply stores it, the next
 * notification replaces it, clicks are matched against it and closing clears it.
 */
#include "platform/FreedesktopNotifier.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QVariantMap>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
const QString defaultAction = QStringLiteral("default");
const QString extraAction = QStringLiteral("extra");

} // namespace

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection bus, QString desktopFileId, QString icon, QObject *parent)
    : Notifier(parent)
    , m_bus(std::move(bus))
    , m_desktopFileId(std::move(desktopFileId))
    , m_icon(std::move(icon))
{
    if (!m_bus.isConnected())
        return;
    // Naming the service makes the bus deliver only what its current owner sends.
    m_bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));
}

void FreedesktopNotifier::notify(const QString &title, const QString &body, const QString &actionLabel)
{
    if (!m_bus.isConnected())
        return;
    // Actions are a flat list of key and label pairs, so with a label it holds four strings;
    // `default` is the click on the notification itself.
    QStringList actions{defaultAction, tr("Show")};
    if (!actionLabel.isEmpty())
        actions << extraAction << actionLabel;
    const QVariantMap hints{{QStringLiteral("desktop-entry"), m_desktopFileId},
                            {QStringLiteral("category"), QStringLiteral("transfer.complete")}};
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    // An id of 0 asks for a new notification, any other replaces that one; -1 leaves the expiry to
    // the server.
    call << QCoreApplication::applicationName() << m_shown << m_icon << title << body << actions << hints << qint32(-1);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        const QDBusPendingReply<uint> reply = *finished;
        // On an error the former id stays.
        if (!reply.isError())
            m_shown = reply.value();
        finished->deleteLater();
    });
}

void FreedesktopNotifier::onActionInvoked(uint id, const QString &key)
{
    // The signal may concern another program's notification, and 0 means none is shown here.
    if (id == 0 || id != m_shown)
        return;
    if (key == defaultAction)
        Q_EMIT activated();
    else if (key == extraAction)
        Q_EMIT actionInvoked();
}

void FreedesktopNotifier::onClosed(uint id, uint)
{
    // Once its notification is closed, the id is no longer offered as the one to replace; another
    // notification's closing leaves it alone.
    if (id == m_shown)
        m_shown = 0;
}
