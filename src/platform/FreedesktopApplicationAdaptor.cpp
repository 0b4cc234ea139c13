/*
 * Turns calls on the application's D-Bus interface into Qt signals, which DesktopSingleInstance
 * relays. A request's activation token, if present, is emitted before the request itself, so a
 * listener already holds it when asked to come forward or open files.
 */
#include "FreedesktopApplicationAdaptor.h"

FreedesktopApplicationAdaptor::FreedesktopApplicationAdaptor(QObject *parent)
    : QDBusAbstractAdaptor(parent)
{}

QString FreedesktopApplicationAdaptor::activationToken(const QVariantMap &platformData)
{
    // The first key with a non-empty value wins; a missing key yields an invalid variant, which
    // reads as an empty string.
    for (const auto *key : {"activation-token", "desktop-startup-id"}) {
        const QString token = platformData.value(QString::fromLatin1(key)).toString();
        if (!token.isEmpty())
            return token;
    }
    return {};
}

void FreedesktopApplicationAdaptor::Activate(const QVariantMap &platformData)
{
    if (const QString token = activationToken(platformData); !token.isEmpty())
        Q_EMIT activationTokenReceived(token);
    Q_EMIT activateRequested();
}

void FreedesktopApplicationAdaptor::Open(const QStringList &uris, const QVariantMap &platformData)
{
    if (const QString token = activationToken(platformData); !token.isEmpty())
        Q_EMIT activationTokenReceived(token);
    Q_EMIT openRequested(uris);
}

// The desktop file declares no actions; an unknown action still brings the window forward.
void FreedesktopApplicationAdaptor::ActivateAction(const QString &, const QVariantList &,
                                                   const QVariantMap &platformData)
{
    Activate(platformData);
}
