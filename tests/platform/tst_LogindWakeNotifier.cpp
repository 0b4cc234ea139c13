#include "PrivateBus.h"

#include "platform/LogindWakeNotifier.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

namespace {

QDBusMessage prepareForSleep(bool goingToSleep)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                   QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
    signal << goingToSleep;
    return signal;
}

} // namespace

// Counts every PrepareForSleep its connection receives, whoever sent it.
class SignalCounter : public QObject
{
    Q_OBJECT

public:
    int count = 0;

public slots:
    void seen(bool) { ++count; }
};

class tst_LogindWakeNotifier : public QObject
{
    Q_OBJECT

private:
    PrivateBus m_bus;

private slots:
    void initTestCase() { QVERIFY2(m_bus.isRunning(), "dbus-daemon did not start"); }

    // Only logind's own "resumed" signal is a wake; going to sleep, or the same signal from a
    // program that does not own logind's name, is not.
    void wakes_data()
    {
        QTest::addColumn<bool>("fromLogind");
        QTest::addColumn<bool>("goingToSleep");
        QTest::addColumn<int>("wakes");

        QTest::newRow("resumed") << true << false << 1;
        QTest::newRow("going to sleep") << true << true << 0;
        QTest::newRow("resumed, from another program") << false << false << 0;
    }

    void wakes()
    {
        QFETCH(bool, fromLogind);
        QFETCH(bool, goingToSleep);
        QFETCH(int, wakes);

        QDBusConnection logind = m_bus.connect();
        QVERIFY(logind.registerService(QStringLiteral("org.freedesktop.login1")));
        QDBusConnection impostor = m_bus.connect();
        QDBusConnection listening = m_bus.connect();
        LogindWakeNotifier notifier(listening);
        QSignalSpy woke(&notifier, &WakeNotifier::woke);
        // Both signals reach the notifier's connection; it decides on each as it dispatches it.
        SignalCounter received;
        QVERIFY(listening.connect(QString(), QStringLiteral("/org/freedesktop/login1"),
                                  QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                                  &received, SLOT(seen(bool))));

        QDBusConnection &sender = fromLogind ? logind : impostor;
        QVERIFY(sender.send(prepareForSleep(goingToSleep)));
        QVERIFY(sender.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1")));
        QVERIFY(logind.send(prepareForSleep(false)));
        QTRY_COMPARE(received.count, 2);
        QCOMPARE(woke.size(), wakes + 1);
        logind.unregisterService(QStringLiteral("org.freedesktop.login1"));
    }
};

QTEST_GUILESS_MAIN(tst_LogindWakeNotifier)
#include "tst_LogindWakeNotifier.moc"
