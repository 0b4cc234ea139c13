#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// org.freedesktop.Application, the interface launchers and later launches use to reach a
// running application: Activate brings it forward, Open hands it file URIs.
class FreedesktopApplicationAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit FreedesktopApplicationAdaptor(QObject *parent);

public Q_SLOTS:
    void Activate(const QVariantMap &platformData);
    void Open(const QStringList &uris, const QVariantMap &platformData);
    void ActivateAction(const QString &actionName, const QVariantList &parameter, const QVariantMap &platformData);

    // The desktop's activation token in a request's platform data, or empty.
    static QString activationToken(const QVariantMap &platformData);

Q_SIGNALS:
    void activationTokenReceived(const QString &token);
    void activateRequested();
    void openRequested(const QStringList &uris);
};
