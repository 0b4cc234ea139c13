#include "PrivateBus.h"

#include "platform/FreedesktopNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// Stands in for the desktop's notification service: records what it was asked to show.
class NotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // The arguments the tests look at; Notify() drops the application name, the icon and the
    // timeout.
    struct Call
    {
        uint replaces;
        QString summary;
        QString body;
        QStringList actions;
        QString desktopEntry;
    };
    QList<Call> calls;

public Q_SLOTS:
    // The types and their order form the D-Bus signature, so the unused parameters have to stay.
    uint Notify(const QString &, uint replaces, const QString &, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int)
    {
        calls.append({replaces, summary, body, actions, hints.value(QStringLiteral("desktop-entry")).toString()});
        // The same id for each call, repeated in the clicks sent below and expected back as
        // `replaces`.
        return 41;
    }
};

namespace {

// Builds a click without a sender; the bus adds the sender's unique name on the way. The
// stranger's message and the service's can therefore be identical but for their origin.
QDBusMessage signalFrom(const QString &name, uint id, const QString &key)
{
    QDBusMessage message = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                      QStringLiteral("org.freedesktop.Notifications"), name);
    message << id << key;
    return message;
}

} // namespace

class tst_FreedesktopNotifier : public QObject
{
    Q_OBJECT

    PrivateBus m_bus;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_bus.isRunning()); }

    // The service gets the texts, the actions and the desktop file; a click reaches us only
    // from the service itself and only for our notification.
    void notifiesAndHearsClicksFromTheServiceOnly()
    {
        QDBusConnection serviceBus = m_bus.connect();
        NotificationService service;
        QVERIFY(serviceBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                          QDBusConnection::ExportAllSlots));
        QVERIFY(serviceBus.registerService(QStringLiteral("org.freedesktop.Notifications")));

        FreedesktopNotifier notifier(m_bus.connect(), QStringLiteral("org.example.App"), QStringLiteral("app"));
        QSignalSpy activated(&notifier, &Notifier::activated);
        QSignalSpy action(&notifier, &Notifier::actionInvoked);
        notifier.notify(QStringLiteral("Conversion finished"), QStringLiteral("3 converted, 1 failed"),
                        QStringLiteral("Show Failed"));
        QTRY_COMPARE(service.calls.size(), 1);
        QCOMPARE(service.calls.first().summary, QStringLiteral("Conversion finished"));
        QCOMPARE(service.calls.first().body, QStringLiteral("3 converted, 1 failed"));
        // Actions travel as a flat list of key and label pairs, so 4 entries are two actions, and
        // the last entry is the label of the second.
        QCOMPARE(service.calls.first().actions.size(), 4);
        QCOMPARE(service.calls.first().actions.last(), QStringLiteral("Show Failed"));
        QCOMPARE(service.calls.first().desktopEntry, QStringLiteral("org.example.App"));
        // 0 asks for a new notification, as none has been shown yet.
        QCOMPARE(service.calls.first().replaces, 0u);

        // Another program on the bus cannot pose as the service.
        QDBusConnection stranger = m_bus.connect();
        stranger.send(signalFrom(QStringLiteral("ActionInvoked"), 41, QStringLiteral("default")));
        // Another notification's click is not ours.
        serviceBus.send(signalFrom(QStringLiteral("ActionInvoked"), 7, QStringLiteral("default")));
        // A key other than "default" must come out as actionInvoked. It is sent after the click
        // for id 7 on the same connection, so that one has been delivered by the time this one
        // counts.
        serviceBus.send(signalFrom(QStringLiteral("ActionInvoked"), 41, QStringLiteral("extra")));
        QTRY_COMPARE(action.size(), 1);
        // The "default" key must come out as activated instead.
        serviceBus.send(signalFrom(QStringLiteral("ActionInvoked"), 41, QStringLiteral("default")));
        QTRY_COMPARE(activated.size(), 1);

        // The next one takes the place of the one still up.
        notifier.notify(QStringLiteral("Conversion finished"), QStringLiteral("1 converted"));
        QTRY_COMPARE(service.calls.size(), 2);
        QCOMPARE(service.calls.last().replaces, 41u);
        // With no button text just one key and label pair remains.
        QCOMPARE(service.calls.last().actions.size(), 2);
        QCOMPARE(activated.size(), 1); // the stranger's click, long delivered by now, was ignored
        // Gives the name up so that the next test runs on a bus without a service.
        serviceBus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    }

    // Without a service, or without a bus, a notification is refused without a word; one that
    // could not be shown leaves nothing for the next to replace once a service is there.
    void withoutAServiceNothingFails()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QDBusConnection client = m_bus.connect();
        FreedesktopNotifier notifier(client, QStringLiteral("org.example.App"), QStringLiteral("app"));
        notifier.notify(QStringLiteral("Conversion finished"), QStringLiteral("1 converted"));
        FreedesktopNotifier offline(QDBusConnection(QStringLiteral("not connected")), QString(), QString());
        offline.notify(QStringLiteral("Conversion finished"), QStringLiteral("1 converted"));
        // The bus answers a connection's calls in order: once it has answered a call sent now,
        // its refusal of the notification has been handled.
        QDBusPendingCallWatcher ping(client.asyncCall(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"))));
        QSignalSpy answered(&ping, &QDBusPendingCallWatcher::finished);
        QVERIFY(answered.wait(10000));

        QDBusConnection serviceBus = m_bus.connect();
        NotificationService service;
        QVERIFY(serviceBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                          QDBusConnection::ExportAllSlots));
        QVERIFY(serviceBus.registerService(QStringLiteral("org.freedesktop.Notifications")));
        notifier.notify(QStringLiteral("Conversion finished"), QStringLiteral("2 converted"));
        QTRY_COMPARE(service.calls.size(), 1);
        QCOMPARE(service.calls.first().body, QStringLiteral("2 converted"));
        QCOMPARE(service.calls.first().replaces, 0u);
        serviceBus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    }
};

QTEST_GUILESS_MAIN(tst_FreedesktopNotifier)
#include "tst_FreedesktopNotifier.moc"
