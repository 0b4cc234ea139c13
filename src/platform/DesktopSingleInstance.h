#pragma once

#include "SingleInstance.h"

#include <QDBusConnection>
#include <QString>

#include <optional>

class QLocalServer;
class QLocalSocket;

// One copy per session through the session bus: the first process owns the bus name of the
// desktop file id and serves org.freedesktop.Application at its object path; a later launch
// calls Open (or Activate) there. Without a session bus, a local socket in the abstract
// namespace, named after the id and the user, stands in; only the same user may talk to it.
class DesktopSingleInstance : public SingleInstance
{
    Q_OBJECT
public:
    // `bus` absent: the session bus; a bus that is not connected selects the local socket.
    explicit DesktopSingleInstance(QString applicationId, std::optional<QDBusConnection> bus = std::nullopt,
                                   QObject *parent = nullptr);
    ~DesktopSingleInstance() override;

    bool claim() override;
    bool forward(const QList<QUrl> &files) override;

    // Whether `id` can name a copy: a D-Bus well-known name (two or more dot-separated elements of
    // ASCII letters, digits, '_' and '-', none starting with a digit; at most 255 characters).
    static bool isValidApplicationId(const QString &id);
    // "/org/pelorin/Pelorin" for "org.pelorin.Pelorin", as org.freedesktop.Application wants.
    static QString objectPath(const QString &applicationId);
    // The local socket's name: the id and the user's number.
    QString socketName() const;

private:
    bool claimBus();
    bool claimSocket();
    bool forwardOverBus(const QList<QUrl> &files);
    bool forwardOverSocket(const QList<QUrl> &files);
    void acceptConnection();
    void readRequest(QLocalSocket *socket);
    void deliver(const QList<QUrl> &files, const QList<QUrl> &addresses);

    QString m_applicationId;
    QDBusConnection m_bus;
    QLocalServer *m_server = nullptr;
    bool m_servesBus = false;
};
