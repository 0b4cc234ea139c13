/*
 * Lets one process claim an application id and lets later launches hand it their files. Both steps
 * pick the transport by the same test, whether the bus connection is up: D-Bus if so, otherwise a
 * local socket. On the bus, the adaptor's signals are passed on as this object's own; on the
 * socket, each connection is checked for its user, its text is collected until a LaunchRequest
 * decodes, and the reply is a line with "ok". Either way the URIs are split into local files and
 * other addresses, and end in deliver().
 */
#include "DesktopSingleInstance.h"

#include "FreedesktopApplicationAdaptor.h"
#include "LaunchRequest.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QLocalServer>
#include <QLocalSocket>

#include <algorithm>

#include <sys/socket.h>
#include <unistd.h>

namespace {

const auto applicationInterface = QStringLiteral("org.freedesktop.Application");
// Applies to each blocking wait separately, so a forward over the socket, which waits several
// times, can take longer than this in total.
constexpr int answerTimeoutMs = 10000;
// A request is a handful of paths; anything far larger is not a launch talking.
constexpr qint64 requestLimit = 4 * 1024 * 1024;

// The token the desktop started this launch with, when it is one line of printable text.
QString launchActivationToken()
{
    // An unusable value in the first variable does not end the search; the second is still tried.
    // The emptiness test below is needed because all_of holds for an empty token.
    for (const char *name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        const QByteArray token = qgetenv(name);
        const bool printable = std::all_of(token.cbegin(), token.cend(), [](char c) { return c > ' ' && c < 127; });
        if (!token.isEmpty() && printable && token.size() <= 4096)
            return QString::fromLatin1(token);
    }
    return {};
}

// Abstract socket names have no file permissions, so any local user can connect. The user id
// compared here is the one the kernel recorded for the peer, not something the peer sends; if it
// cannot be read, the peer counts as a stranger.
bool peerIsThisUser(const QLocalSocket &socket)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::geteuid();
}

} // namespace

DesktopSingleInstance::DesktopSingleInstance(QString applicationId, std::optional<QDBusConnection> bus, QObject *parent)
    : SingleInstance(parent)
    , m_applicationId(std::move(applicationId))
    , m_bus(bus ? *bus : QDBusConnection::sessionBus())
{}

DesktopSingleInstance::~DesktopSingleInstance()
{
    // Set only once claimBus() has both the object and the name. A launch that lost the claim must
    // not withdraw what it never registered.
    if (!m_servesBus)
        return;
    m_bus.unregisterObject(objectPath(m_applicationId));
    m_bus.unregisterService(m_applicationId);
}

bool DesktopSingleInstance::isValidApplicationId(const QString &id)
{
    if (id.isEmpty() || id.size() > 255)
        return false;
    // The split keeps empty parts, so "org..App" yields an empty element and is refused, as is
    // "App" with its single element.
    const QStringList elements = id.split(QLatin1Char('.'));
    const auto validElement = [](const QString &element) {
        const auto allowed = [](QChar c) {
            return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
                || c == u'-';
        };
        // The emptiness test must come first, since front() needs at least one character.
        return !element.isEmpty() && !element.front().isDigit()
            && std::all_of(element.cbegin(), element.cend(), allowed);
    };
    return elements.size() >= 2 && std::all_of(elements.cbegin(), elements.cend(), validElement);
}

QString DesktopSingleInstance::objectPath(const QString &applicationId)
{
    QString path = QLatin1Char('/') + applicationId;
    path.replace(QLatin1Char('.'), QLatin1Char('/'));
    // Object paths allow no dash: "org.example.my-app" becomes "/org/example/my_app".
    path.replace(QLatin1Char('-'), QLatin1Char('_'));
    return path;
}

// Abstract names are shared between users, so the user id keeps their copies apart:
// "org.example.App-1000" for user 1000.
QString DesktopSingleInstance::socketName() const
{
    return m_applicationId + QLatin1Char('-') + QString::number(::geteuid());
}

bool DesktopSingleInstance::claim()
{
    return m_bus.isConnected() ? claimBus() : claimSocket();
}

bool DesktopSingleInstance::forward(const QList<QUrl> &files)
{
    return m_bus.isConnected() ? forwardOverBus(files) : forwardOverSocket(files);
}

bool DesktopSingleInstance::claimBus()
{
    // The object is in place before the name is, so a launch that sees the name can call it.
    auto *service = new QObject(this);
    auto *adaptor = new FreedesktopApplicationAdaptor(service);
    connect(adaptor, &FreedesktopApplicationAdaptor::activationTokenReceived, this,
            &SingleInstance::activationTokenReceived);
    connect(adaptor, &FreedesktopApplicationAdaptor::activateRequested, this, &SingleInstance::activationRequested);
    connect(adaptor, &FreedesktopApplicationAdaptor::openRequested, this, [this](const QStringList &uris) {
        deliver(LaunchRequest::localFiles(uris), LaunchRequest::otherAddresses(uris));
    });
    // Fails when this connection already has an object at the path; the name is then not even
    // asked for.
    if (!m_bus.registerObject(objectPath(m_applicationId), service, QDBusConnection::ExportAdaptors)) {
        delete service;
        return false;
    }
    // Without queueing, a name that is already owned is reported at once. Queued, this process
    // could become the owner later, after claim() had returned false.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_bus.interface()->registerService(
        m_applicationId, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        m_bus.unregisterObject(objectPath(m_applicationId));
        delete service;
        return false;
    }
    m_servesBus = true;
    return true;
}

bool DesktopSingleInstance::forwardOverBus(const QList<QUrl> &files)
{
    QVariantMap platformData;
    if (const QString token = launchActivationToken(); !token.isEmpty())
        platformData.insert(QStringLiteral("activation-token"), token);
    QDBusMessage call;
    if (files.isEmpty()) {
        call = QDBusMessage::createMethodCall(m_applicationId, objectPath(m_applicationId), applicationInterface,
                                              QStringLiteral("Activate"));
        call << platformData;
    } else {
        QStringList uris;
        for (const QUrl &file : files)
            uris.append(file.toString(QUrl::FullyEncoded));
        call = QDBusMessage::createMethodCall(m_applicationId, objectPath(m_applicationId), applicationInterface,
                                              QStringLiteral("Open"));
        call << uris << platformData;
    }
    // Blocks until the running copy answers. An error reply or a timeout both give false, so true
    // means that the call was answered.
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, answerTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool DesktopSingleInstance::claimSocket()
{
    m_server = new QLocalServer(this);
    // An abstract name disappears with the socket that holds it, so a copy that crashed leaves no
    // stale file to block the next listen().
    m_server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    if (!m_server->listen(socketName())) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &DesktopSingleInstance::acceptConnection);
    return true;
}

// The request is a LaunchRequest; the answer is "ok".
bool DesktopSingleInstance::forwardOverSocket(const QList<QUrl> &files)
{
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(socketName());
    if (!socket.waitForConnected(answerTimeoutMs))
        return false;
    socket.write(LaunchRequest::encode(files, launchActivationToken()));
    if (!socket.waitForBytesWritten(answerTimeoutMs))
        return false;
    // The answer may arrive in pieces, so waiting goes on until a whole line is there. A timeout
    // or a closed connection ends it with false.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(answerTimeoutMs))
            return false;
    }
    return socket.readLine().trimmed() == "ok";
}

void DesktopSingleInstance::acceptConnection()
{
    // One newConnection signal may stand for several waiting connections, so the queue is emptied
    // here.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        // Bytes may have arrived before readyRead was connected, and no further signal is certain
        // to come for them.
        readRequest(socket);
    }
}

void DesktopSingleInstance::readRequest(QLocalSocket *socket)
{
    // Peeking leaves the bytes in the socket, so each call sees the request from its start,
    // however many pieces it came in.
    const QByteArray received = socket->peek(socket->bytesAvailable());
    if (received.size() > requestLimit) {
        socket->abort();
        return;
    }
    const std::optional<LaunchRequest> request = LaunchRequest::decode(received);
    if (!request)
        return; // more to come
    // Consumes the request, so a later readyRead does not decode and deliver it a second time.
    socket->readAll();
    // The token goes out before the signals that bring the window forward, so that receivers
    // already have it by then.
    if (!request->activationToken.isEmpty())
        Q_EMIT activationTokenReceived(request->activationToken);
    switch (request->kind) {
    case LaunchRequest::Kind::activate: Q_EMIT activationRequested(); break;
    case LaunchRequest::Kind::open: deliver(request->files, request->addresses); break;
    case LaunchRequest::Kind::unknown: break;
    }
    // Also sent for an unknown kind, so the other launch is not left waiting for its timeout. The
    // disconnect lets pending bytes go out first.
    socket->write("ok\n");
    socket->disconnectFromServer();
}

// Only local files are taken: they are all a drop could have brought. Other addresses are only
// named, and a request of nothing else still brings the window forward.
void DesktopSingleInstance::deliver(const QList<QUrl> &files, const QList<QUrl> &addresses)
{
    // With both lists filled, both signals go out, addresses first; with both empty, none does.
    if (!addresses.isEmpty())
        Q_EMIT addressesGiven(addresses);
    if (!files.isEmpty())
        Q_EMIT openRequested(files);
    else if (!addresses.isEmpty())
        Q_EMIT activationRequested();
}
