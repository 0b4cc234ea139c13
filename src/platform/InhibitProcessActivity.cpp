/*
 * Asks the desktop portal first to keep the system awake, and turns to logind when the session bus
 * is not connected or the portal call ends in an error. `begin` makes one shared `Inhibition`,
 * starts the request and returns a token whose release acts on that same object. The reply
 * handlers share it too, so it lives on while an answer is pending even if the token is already
 * gone. The `released` flag settles the race between token and reply: whichever comes second gives
 * the inhibition back.
 */
#include "platform/InhibitProcessActivity.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>

#include <functional>
#include <memory>
#include <utility>

namespace {

// A bit of the portal's flags argument, so further kinds of inhibition would be OR-ed to it.
constexpr uint portalInhibitSuspend = 4;

// One inhibition, shared by the token and the replies still on their way.
struct Inhibition
{
    QDBusConnection sessionBus;
    QDBusConnection systemBus;
    QString reason;
    // Goes from false to true once and never back; the reply handlers check it before they store
    // what they received.
    bool released = false;
    // Its path stays empty until the portal has granted the request, which is how `release` knows
    // whether there is one to close.
    QDBusObjectPath portalRequest;
    QDBusUnixFileDescriptor logindLock;
};

// Sent without waiting for an answer, so releasing a token does not block.
void closePortalRequest(const QDBusConnection &bus, const QDBusObjectPath &request)
{
    bus.send(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"), request.path(),
                                            QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Close")));
}

// Calls `onReply` with the finished call once the answer (or an error) arrives. The watcher goes
// with the event loop's next turn, and with it the reply message and any descriptor it carries.
void whenAnswered(const QDBusConnection &bus, const QDBusMessage &call,
                  std::function<void(const QDBusPendingCall &)> onReply)
{
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    // The watcher has no parent, so the `deleteLater` below is what frees it.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [onReply = std::move(onReply)](QDBusPendingCallWatcher *finished) {
                         onReply(*finished);
                         finished->deleteLater();
                     });
}

void inhibitThroughLogind(const std::shared_ptr<Inhibition> &inhibition)
{
    // Also reached from the portal's error reply, by which time the token may be gone; then no
    // lock is requested at all.
    if (inhibition->released || !inhibition->systemBus.isConnected())
        return;
    auto call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    call << QStringLiteral("idle:sleep") << QStringLiteral("Pelorin") << inhibition->reason << QStringLiteral("block");
    whenAnswered(inhibition->systemBus, call, [inhibition](const QDBusPendingCall &answer) {
        QDBusPendingReply<QDBusUnixFileDescriptor> reply = answer;
        // Released meanwhile: the descriptor closes with the reply. No logind: nothing to hold.
        if (inhibition->released || reply.isError())
            return;
        // The copy shares the descriptor with the reply, so it stays open after the watcher has
        // deleted the reply.
        inhibition->logindLock = reply.value();
    });
}

void inhibitThroughPortal(const std::shared_ptr<Inhibition> &inhibition)
{
    if (!inhibition->sessionBus.isConnected()) {
        inhibitThroughLogind(inhibition);
        return;
    }
    auto call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Inhibit"), QStringLiteral("Inhibit"));
    call << QString() << portalInhibitSuspend << QVariantMap{{QStringLiteral("reason"), inhibition->reason}};
    whenAnswered(inhibition->sessionBus, call, [inhibition](const QDBusPendingCall &answer) {
        QDBusPendingReply<QDBusObjectPath> reply = answer;
        if (reply.isError()) {
            inhibitThroughLogind(inhibition);
            return;
        }
        // `release` ran before the path was known and had nothing to close, so the request is
        // closed here.
        if (inhibition->released) {
            closePortalRequest(inhibition->sessionBus, reply.value());
            return;
        }
        inhibition->portalRequest = reply.value();
    });
}

void release(Inhibition &inhibition)
{
    // Set first and in every case: with an answer still pending this flag is all that `release`
    // leaves behind for the handler.
    inhibition.released = true;
    if (!inhibition.portalRequest.path().isEmpty()) {
        closePortalRequest(inhibition.sessionBus, inhibition.portalRequest);
        inhibition.portalRequest = {};
    }
    // The last copy of the descriptor closes it, which ends logind's inhibitor.
    inhibition.logindLock = {};
}

} // namespace

InhibitProcessActivity::InhibitProcessActivity(QDBusConnection sessionBus, QDBusConnection systemBus)
    : m_sessionBus(std::move(sessionBus))
    , m_systemBus(std::move(systemBus))
{}

ActivityToken InhibitProcessActivity::begin(const QString &reason)
{
    auto inhibition = std::make_shared<Inhibition>(Inhibition{m_sessionBus, m_systemBus, reason});
    inhibitThroughPortal(inhibition);
    // The token owns a share of the inhibition and does not refer to this object, so it may
    // outlive it.
    return ActivityToken([inhibition] { release(*inhibition); });
}
