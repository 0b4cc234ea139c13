#include "PrivateBus.h"
#include "TestHelpers.h"

#include "platform/LauncherEntry.h"
#include "platform/PlatformServices.h"
#include "platform/fakes/FakePlatformServices.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <optional>

namespace {

// Whether the bus daemon answers a call sent now on `bus`. It answers a connection's calls in
// order, and their answers are handled in order: by then every earlier call's answer has been.
bool answersACallSentNow(const QDBusConnection &bus)
{
    QDBusPendingCallWatcher watcher(bus.asyncCall(QDBusMessage::createMethodCall(
        str("org.freedesktop.DBus"), str("/org/freedesktop/DBus"), str("org.freedesktop.DBus.Peer"), str("Ping"))));
    QSignalSpy answered(&watcher, &QDBusPendingCallWatcher::finished);
    return answered.wait(10000) && !watcher.isError();
}

} // namespace

class tst_PlatformServices : public QObject
{
    Q_OBJECT

public slots:
    // Qt Test runs only private slots without parameters, so this one is left to the bus. Messages
    // are kept in order of arrival, which the indexes below rely on.
    void onUpdate(const QDBusMessage &message) { m_updates.append(message); }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_bus.isRunning(), "dbus-daemon did not start");
        // The desktop services take the standard buses; here both are the test's own.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_bus.address().toUtf8());
    }

    void desktopServicesWorkOnTheSessionBus()
    {
        QDBusConnection listener = m_bus.connect();
        listener.connect(QString(), QString(), QLatin1String(LauncherEntry::interfaceName), QStringLiteral("Update"),
                         this, SLOT(onUpdate(QDBusMessage)));
        int windowAlerts = 0;
        PlatformServices services = PlatformServices::desktop([&] { ++windowAlerts; });

        services.dockBadge->setCount(2);
        services.attention->requestAttention();
        QCOMPARE(windowAlerts, 1);
        QVERIFY(QTest::qWaitFor([&] { return m_updates.size() >= 2; }, 10000));
        QCOMPARE(m_updates.at(0).arguments().at(0).toString(),
                 QStringLiteral("application://org.pelorin.Pelorin.desktop"));
        QCOMPARE(qdbus_cast<QVariantMap>(m_updates.at(0).arguments().at(1)).value(QStringLiteral("count")).toLongLong(),
                 2);
        QCOMPARE(qdbus_cast<QVariantMap>(m_updates.at(1).arguments().at(1)).value(QStringLiteral("urgent")).toBool(),
                 true);

        // This bus has neither portal nor logind, and no sound device is present: all silent.
        QTest::failOnWarning(QRegularExpression(str(".*")));
        std::optional<ActivityToken> activity =
            services.activity->begin(QStringLiteral("Converting audio and video files"));
        services.sounds->play(QStringLiteral("Glass"));
        // The portal's refusal comes back before the session bus answers a later call, and the
        // logind call it leads to is refused before the system bus answers a later one.
        QVERIFY(answersACallSentNow(QDBusConnection::sessionBus()));
        QVERIFY(answersACallSentNow(QDBusConnection::systemBus()));
        activity.reset();
    }

    void fakesRecordEveryCallInOrder()
    {
        FakePlatformServices fakes;
        PlatformServices services = fakes.services();

        std::optional<ActivityToken> activity =
            services.activity->begin(QStringLiteral("Converting audio and video files"));
        services.dockBadge->setCount(3);
        // The fake keeps an unchanged count, where LauncherDockBadge would drop it, so a test sees
        // each call made.
        services.dockBadge->setCount(3);
        QCOMPARE(fakes.activity->activeCount(), 1);
        // Destroying the token ends the activity, which the log shows before "badge 0".
        activity.reset();
        services.dockBadge->setCount(0);
        services.sounds->play(QStringLiteral("Basso"));
        services.attention->requestAttention();

        // One log for the fakes together shows the order between services, which their separate
        // lists cannot.
        QCOMPARE(*fakes.log,
                 (QStringList{QStringLiteral("activity begin Converting audio and video files"),
                              QStringLiteral("badge 3"), QStringLiteral("badge 3"), QStringLiteral("activity end"),
                              QStringLiteral("badge 0"), QStringLiteral("sound Basso"), QStringLiteral("attention")}));
        QCOMPARE(fakes.dockBadge->counts, (QList<int>{3, 3, 0}));
        QCOMPARE(fakes.dockBadge->shownCount(), 0);
        QCOMPARE(fakes.sounds->played, QStringList{QStringLiteral("Basso")});
        QCOMPARE(fakes.attention->requestCount, 1);
        QCOMPARE(fakes.activity->begunReasons(), QStringList{QStringLiteral("Converting audio and video files")});
        QCOMPARE(fakes.activity->endedCount(), 1);
        QCOMPARE(fakes.activity->activeCount(), 0);
    }

    void activityTokenEndsOnce()
    {
        FakeProcessActivity activity;
        ActivityToken token = activity.begin(QStringLiteral("first"));
        ActivityToken moved = std::move(token);
        // The activity has moved on to the other token, so releasing this one ends nothing.
        token.release();
        QCOMPARE(activity.endedCount(), 0);
        // begin runs before the assignment, so both activities are active for a moment.
        moved = activity.begin(QStringLiteral("second")); // replacing a held token ends it
        QCOMPARE(activity.endedCount(), 1);
        moved.release();
        // Repeating the release changes nothing: the ended count goes from 1 to 2, not 3.
        moved.release();
        QCOMPARE(activity.endedCount(), 2);
        QCOMPARE(activity.activeCount(), 0);
    }

private:
    PrivateBus m_bus;
    QList<QDBusMessage> m_updates;
};

QTEST_GUILESS_MAIN(tst_PlatformServices)
#include "tst_PlatformServices.moc"
