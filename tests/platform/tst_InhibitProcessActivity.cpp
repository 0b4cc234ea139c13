#include "PrivateBus.h"
#include "TestHelpers.h"

#include "platform/InhibitProcessActivity.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <optional>

namespace {

// Handed to begin() and expected unchanged at the portal and at logind.
const QString reason = QStringLiteral("Converting audio and video files");

// With onRequest the reply is held back until the test calls answerNow(), which opens a gap for
// releasing the token first. LogindStandIn treats just that value specially; `refuse` has an
// effect in PortalStandIn.
enum class Answer { now, onRequest, refuse };

// The descriptors this process has open.
int openDescriptors()
{
    // The entries are links, and those to sockets and pipes lead to no real file, so QDir::System
    // is needed to list them. The descriptor opened for the listing may be counted too, but
    // equally at each call, so comparisons hold.
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// Returns once every call `connection` sent before has been answered and the answers handled:
// the bus answers a connection's calls in order, so its answer to one more comes after theirs.
void settle(const QDBusConnection &connection)
{
    if (!connection.isConnected())
        return;
    // GetId is answered by the bus daemon itself, so this works with no service registered. The
    // call blocks for its answer; the replies before it are then handled by the event loop.
    connection.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                   QStringLiteral("/org/freedesktop/DBus"),
                                                   QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    QCoreApplication::processEvents();
}

// Counts the test's marker signals.
class MarkerReceiver : public QObject
{
    Q_OBJECT

public:
    int received = 0;

public slots:
    void mark() { ++received; }
};

// Returns once `receiver` has handled every message `sender` sent it so far, and what handling
// them left for later (deleteLater) is done too: the bus passes on one connection's messages in
// order, so a signal `sender` sends now reaches `receiver` after them.
bool handledBy(const QDBusConnection &sender, QDBusConnection receiver)
{
    const QString path = QStringLiteral("/org/pelorin/test/marker");
    const QString interface = QStringLiteral("org.pelorin.Test");
    const QString name = QStringLiteral("Marker");
    MarkerReceiver marker;
    if (!receiver.connect(sender.baseService(), path, interface, name, &marker, SLOT(mark())))
        return false;
    settle(receiver); // the bus has the match rule before the signal goes out
    sender.send(QDBusMessage::createSignal(path, interface, name));
    const bool arrived = QTest::qWaitFor([&] { return marker.received > 0; }, 10000);
    receiver.disconnect(sender.baseService(), path, interface, name, &marker, SLOT(mark()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return arrived;
}

} // namespace

// One request handle of the portal stand-in; records its closing.
class PortalRequestStandIn : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")

public:
    using QObject::QObject;
    // Unique bus names of the callers, one for each Close received.
    QStringList closedBy;

public slots:
    // QtDBus fills in a trailing QDBusMessage parameter itself; it is not part of the exported
    // signature.
    void Close(const QDBusMessage &message) { closedBy.append(message.service()); }
};

// Stands in for the desktop portal's Inhibit interface on the session bus.
class PortalStandIn : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Inhibit")

public:
    PortalStandIn(QDBusConnection connection, Answer answer)
        : m_connection(std::move(connection))
        , m_answer(answer)
    {
        // The object is registered before the name, so a caller that finds the service also finds
        // the object.
        m_connection.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this,
                                    QDBusConnection::ExportAllSlots);
        m_connection.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }

    ~PortalStandIn() override
    {
        // The bus is shared by all tests of the class, so name and paths must be free again for
        // the next one. The request objects are children of this object and go with it.
        m_connection.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        m_connection.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        for (const QString &path : std::as_const(handles))
            m_connection.unregisterObject(path);
    }

    struct Call
    {
        QString caller;
        QString window;
        uint flags;
        QVariantMap options;
    };
    // Gets an entry for refused calls as well, whereas `handles` and `requests` grow only for
    // granted ones.
    QList<Call> calls;
    QStringList handles;
    QList<PortalRequestStandIn *> requests;

    void answerNow()
    {
        // Valid only while an Inhibit call is pending. It replies with the newest handle, so a
        // test may leave one call open at a time.
        m_connection.send(m_pending->createReply(QVariant::fromValue(QDBusObjectPath(handles.last()))));
        m_pending.reset();
    }

public slots:
    QDBusObjectPath Inhibit(const QString &window, uint flags, const QVariantMap &options, const QDBusMessage &message)
    {
        calls.append({message.service(), window, flags, options});
        if (m_answer == Answer::refuse) {
            // Tells QtDBus not to send the return value as a reply, so the error is the one answer
            // the caller gets.
            message.setDelayedReply(true);
            m_connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotAllowed"),
                                                       QStringLiteral("Inhibiting is not allowed")));
            return {};
        }
        // Numbered by the handles given out so far: the first request ends in /0, the next in /1.
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/test/%1").arg(handles.size());
        auto *request = new PortalRequestStandIn(this);
        // Registered before the path is sent, so that a caller can close the request as soon as it
        // learns of it.
        m_connection.registerObject(path, request, QDBusConnection::ExportAllSlots);
        handles.append(path);
        requests.append(request);
        if (m_answer == Answer::onRequest) {
            message.setDelayedReply(true);
            // The message is kept because the reply must be built from it; the path returned below
            // is not sent in this case.
            m_pending = message;
        }
        return QDBusObjectPath(path);
    }

private:
    QDBusConnection m_connection;
    Answer m_answer;
    std::optional<QDBusMessage> m_pending;
};

// Stands in for logind's Manager on the system bus: each Inhibit hands out the write end of a
// fresh pipe, so the test sees the lock released when reading the other end meets end of file.
class LogindStandIn : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    LogindStandIn(QDBusConnection connection, Answer answer)
        : m_connection(std::move(connection))
        , m_answer(answer)
    {
        m_connection.registerObject(QStringLiteral("/org/freedesktop/login1"), this, QDBusConnection::ExportAllSlots);
        m_connection.registerService(QStringLiteral("org.freedesktop.login1"));
    }

    ~LogindStandIn() override
    {
        m_connection.unregisterService(QStringLiteral("org.freedesktop.login1"));
        m_connection.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
        // The read ends are plain descriptors that nothing else closes.
        for (int fd : std::as_const(m_readEnds))
            ::close(fd);
    }

    // One entry per call: what, who, why and mode.
    QList<QStringList> calls;

    void answerNow()
    {
        // Valid only after an Inhibit call with Answer::onRequest, as m_pending is read unchecked.
        m_connection.send(m_pending->createReply(QVariant::fromValue(m_pendingLock)));
        m_pending.reset();
        m_pendingLock = {};
    }

    // Whether every copy of the lock handed out by call `index` has been closed.
    bool isReleased(qsizetype index) const
    {
        // Nothing is written to the pipe, so read() returns 0 at end of file, once the last write
        // end is closed, and -1 as long as one is open. The read end does not block, so the check
        // can be polled.
        char byte;
        return ::read(m_readEnds.at(index), &byte, 1) == 0;
    }

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why, const QString &mode,
                                    const QDBusMessage &message)
    {
        calls.append({what, who, why, mode});
        int ends[2];
        // O_CLOEXEC keeps both ends out of programs started later; a write end inherited there
        // would make the lock look held.
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return {};
        ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
        // Added once per call, so the index matches `calls` as long as pipe2 succeeds.
        m_readEnds.append(ends[0]);
        // The original must therefore be closed as well, or the test process itself would hold the
        // lock.
        QDBusUnixFileDescriptor lock(ends[1]); // keeps a duplicate
        ::close(ends[1]);
        if (m_answer == Answer::onRequest) {
            message.setDelayedReply(true);
            m_pending = message;
            // Keeps the write end open until answerNow() sends it; the empty descriptor returned
            // below is not sent.
            m_pendingLock = lock;
            return {};
        }
        return lock;
    }

private:
    QDBusConnection m_connection;
    Answer m_answer;
    QList<int> m_readEnds;
    std::optional<QDBusMessage> m_pending;
    QDBusUnixFileDescriptor m_pendingLock;
};

class tst_InhibitProcessActivity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_sessionBus.isRunning() && m_systemBus.isRunning(), "dbus-daemon did not start"); }

    void holdsThroughThePortalUntilReleased()
    {
        QDBusConnection portalBus = m_sessionBus.connect();
        PortalStandIn portal(portalBus, Answer::now);
        LogindStandIn logind(m_systemBus.connect(), Answer::now);
        QDBusConnection client = m_sessionBus.connect();
        InhibitProcessActivity activity(client, m_systemBus.connect());

        ActivityToken token = activity.begin(reason);
        QVERIFY(QTest::qWaitFor([&] { return !portal.calls.isEmpty(); }, 10000));
        QCOMPARE(portal.calls.size(), 1);
        const PortalStandIn::Call &call = portal.calls.first();
        QCOMPARE(call.caller, client.baseService());
        QCOMPARE(call.window, QString());
        QCOMPARE(call.flags, 4u); // suspend
        QCOMPARE(call.options.value(QStringLiteral("reason")).toString(), reason);
        // The answer is taken, and a close it led to would have reached the portal.
        QVERIFY(handledBy(portalBus, client));
        QVERIFY(handledBy(client, portalBus));
        QVERIFY(portal.requests.first()->closedBy.isEmpty());

        token.release();
        QVERIFY(QTest::qWaitFor([&] { return !portal.requests.first()->closedBy.isEmpty(); }, 10000));
        // Only the caller may close its own request.
        QCOMPARE(portal.requests.first()->closedBy, QStringList{client.baseService()});
        QVERIFY(logind.calls.isEmpty());
    }

    void fallsBackToLogind_data()
    {
        QTest::addColumn<bool>("portalPresent");
        QTest::newRow("no portal") << false;
        QTest::newRow("portal refuses") << true;
    }

    void fallsBackToLogind()
    {
        QFETCH(bool, portalPresent);
        std::optional<PortalStandIn> portal;
        if (portalPresent)
            portal.emplace(m_sessionBus.connect(), Answer::refuse);
        QDBusConnection logindBus = m_systemBus.connect();
        LogindStandIn logind(logindBus, Answer::now);
        QDBusConnection client = m_systemBus.connect();

        std::optional<ActivityToken> token;
        {
            // The token keeps working after the service object that made it is gone.
            InhibitProcessActivity activity(m_sessionBus.connect(), client);
            token = activity.begin(reason);
        }
        QVERIFY(QTest::qWaitFor([&] { return !logind.calls.isEmpty(); }, 10000));
        const QList<QStringList> expected{
            {QStringLiteral("idle:sleep"), QStringLiteral("Pelorin"), reason, QStringLiteral("block")}};
        QCOMPARE(logind.calls, expected);
        // The answer and the reply message that carried the lock are handled and gone.
        QVERIFY(handledBy(logindBus, client));
        QVERIFY(!logind.isReleased(0));

        token.reset();
        QVERIFY(QTest::qWaitFor([&] { return logind.isReleased(0); }, 10000));
    }

    void releasedBeforeTheAnswerIsGivenBackOnArrival_data()
    {
        QTest::addColumn<bool>("throughPortal");
        QTest::newRow("portal") << true;
        QTest::newRow("logind") << false;
    }

    void releasedBeforeTheAnswerIsGivenBackOnArrival()
    {
        // The token goes while the service still owes its reply. Nothing can be given back at that
        // moment, so the late grant must be undone when it arrives, or the machine would stay
        // awake with no one left to release it.
        QFETCH(bool, throughPortal);
        std::optional<PortalStandIn> portal;
        if (throughPortal)
            portal.emplace(m_sessionBus.connect(), Answer::onRequest);
        LogindStandIn logind(m_systemBus.connect(), Answer::onRequest);
        InhibitProcessActivity activity(m_sessionBus.connect(), m_systemBus.connect());

        ActivityToken token = activity.begin(reason);
        if (throughPortal) {
            QVERIFY(QTest::qWaitFor([&] { return !portal->calls.isEmpty(); }, 10000));
            token.release();
            portal->answerNow();
            QVERIFY(QTest::qWaitFor([&] { return !portal->requests.first()->closedBy.isEmpty(); }, 10000));
            // Neither the release nor the late grant may be taken for a refusal and lead on to
            // logind.
            QVERIFY(logind.calls.isEmpty());
        } else {
            QVERIFY(QTest::qWaitFor([&] { return !logind.calls.isEmpty(); }, 10000));
            token.release();
            QVERIFY(!logind.isReleased(0));
            logind.answerNow();
            QVERIFY(QTest::qWaitFor([&] { return logind.isReleased(0); }, 10000));
        }
    }

    void releasedWhileThePortalRefusesAsksNoFurther()
    {
        QDBusConnection portalBus = m_sessionBus.connect();
        PortalStandIn portal(portalBus, Answer::refuse);
        QDBusConnection logindBus = m_systemBus.connect();
        LogindStandIn logind(logindBus, Answer::now);
        QDBusConnection session = m_sessionBus.connect();
        QDBusConnection system = m_systemBus.connect();
        InhibitProcessActivity activity(session, system);

        activity.begin(reason).release();
        QVERIFY(QTest::qWaitFor([&] { return !portal.calls.isEmpty(); }, 10000));
        // The refusal is taken, and a call to logind it led to would have reached logind.
        QVERIFY(handledBy(portalBus, session));
        QVERIFY(handledBy(system, logindBus));
        QVERIFY(logind.calls.isEmpty());
    }

    void withNeitherServiceNothingFails_data()
    {
        QTest::addColumn<bool>("busesReachable");
        QTest::newRow("buses without the services") << true;
        QTest::newRow("no buses") << false;
    }

    void withNeitherServiceNothingFails()
    {
        QFETCH(bool, busesReachable);
        QDBusConnection session =
            busesReachable ? m_sessionBus.connect() : QDBusConnection(QStringLiteral("no session bus"));
        QDBusConnection system =
            busesReachable ? m_systemBus.connect() : QDBusConnection(QStringLiteral("no system bus"));
        // Counted after the connections are made, since they have descriptors of their own, and
        // before the activity exists.
        const int descriptors = openDescriptors();
        InhibitProcessActivity activity(session, system);

        ActivityToken token = activity.begin(reason);
        // The portal's refusal is answered, then logind's, and nothing is held.
        settle(session);
        // Has to come after the session bus: logind is asked as a result of the portal's failure,
        // so that must have been handled before there is a call here to wait for.
        settle(system);
        QCOMPARE(openDescriptors(), descriptors);
        token.release();
        // Releasing a token that holds nothing must close nothing either.
        QCOMPARE(openDescriptors(), descriptors);
    }

private:
    PrivateBus m_sessionBus;
    PrivateBus m_systemBus;
};

QTEST_GUILESS_MAIN(tst_InhibitProcessActivity)
#include "tst_InhibitProcessActivity.moc"
