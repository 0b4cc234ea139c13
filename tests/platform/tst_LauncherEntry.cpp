/*
 * Sends badge and attention changes over a private message bus and checks the launcher-entry
 * signals that come out the other end. The objects under test emit on one connection while an
 * UpdateListener on another records what arrives, so the assertions see the decoded message and
 * not the sender's state. The listener is set up before anything is sent, because the bus does not
 * keep signals for later subscribers. Arrival needs a running event loop, which the waits provide.
 * The last test swaps in a connection that was never opened and checks that the same calls stay
 * silent.
 */
#include "PrivateBus.h"
#include "TestHelpers.h"

#include "platform/DesktopAttentionRequester.h"
#include "platform/LauncherDockBadge.h"
#include "platform/LauncherEntry.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace std::chrono_literals;

namespace {
const QString desktopFileId = QStringLiteral("org.pelorin.Pelorin");
}

// Stands in for a dock: collects every launcher-entry update on the bus.
class UpdateListener : public QObject
{
    Q_OBJECT

public:
    struct Update
    {
        QString path;
        QString signature;
        QString appUri;
        QVariantMap properties;
    };

    explicit UpdateListener(QDBusConnection connection)
        : m_connection(std::move(connection))
    {
        // The empty service and path match any sender and any object, so an update from a wrong
        // path is still recorded and fails the path comparison instead of timing out.
        m_connection.connect(QString(), QString(), QLatin1String(LauncherEntry::interfaceName),
                             QStringLiteral("Update"), this, SLOT(onUpdate(QDBusMessage)));
    }

    QList<Update> updates;

    // True as soon as at least `count` updates are in; extra ones do not fail it, so callers
    // compare the exact size themselves.
    bool waitForUpdates(qsizetype count)
    {
        return QTest::qWaitFor([&] { return updates.size() >= count; }, 10000);
    }

public slots:
    void onUpdate(const QDBusMessage &message)
    {
        // value() gives an invalid variant for a missing argument, so a malformed signal is
        // recorded with empty fields. The map arrives as a QDBusArgument, which qdbus_cast
        // unpacks.
        const QVariantList arguments = message.arguments();
        updates.append({message.path(), message.signature(), arguments.value(0).toString(),
                        qdbus_cast<QVariantMap>(arguments.value(1))});
    }

private:
    QDBusConnection m_connection;
};

class tst_LauncherEntry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_bus.isRunning(), "dbus-daemon did not start"); }

    void badgeUpdatesCarryCountAndVisibility_data()
    {
        QTest::addColumn<QList<int>>("counts");
        // Runs parallel to sentVisible, with one entry per expected signal, not per count set: 2,
        // 2, 2, 1 gives 2, 1.
        QTest::addColumn<QList<qint64>>("sentCounts");
        QTest::addColumn<QList<bool>>("sentVisible");

        QTest::newRow("files to convert") << QList<int>{3} << QList<qint64>{3} << QList<bool>{true};
        QTest::newRow("counting down, then cleared")
            << QList<int>{3, 2, 0} << QList<qint64>{3, 2, 0} << QList<bool>{true, true, false};
        QTest::newRow("unchanged count not sent again")
            << QList<int>{2, 2, 2, 1} << QList<qint64>{2, 1} << QList<bool>{true, true};
        QTest::newRow("negative count hides the badge") << QList<int>{-4} << QList<qint64>{0} << QList<bool>{false};
    }

    void badgeUpdatesCarryCountAndVisibility()
    {
        QFETCH(QList<int>, counts);
        QFETCH(QList<qint64>, sentCounts);
        QFETCH(QList<bool>, sentVisible);

        UpdateListener listener(m_bus.connect());
        LauncherDockBadge badge(std::make_shared<LauncherEntry>(m_bus.connect(), desktopFileId));
        for (int count : counts)
            badge.setCount(count);
        // Updates from one sender arrive in order: once this one is in, all earlier ones are.
        constexpr int lastCount = 99;
        // Must differ from the last count of every row, since an unchanged count is not sent and
        // the wait would then time out.
        badge.setCount(lastCount);
        QVERIFY(listener.waitForUpdates(sentCounts.size() + 1));
        // Taking the marker off leaves just the row's own updates. A surplus update fails either
        // here, by sitting where 99 should be, or in the size check below.
        QCOMPARE(listener.updates.takeLast().properties.value(QStringLiteral("count")).toLongLong(), lastCount);

        QCOMPARE(listener.updates.size(), sentCounts.size());
        for (qsizetype i = 0; i < sentCounts.size(); ++i) {
            const UpdateListener::Update &update = listener.updates.at(i);
            QCOMPARE(update.path, QLatin1String(LauncherEntry::objectPath));
            QCOMPARE(update.signature, QStringLiteral("sa{sv}"));
            QCOMPARE(update.appUri, QStringLiteral("application://org.pelorin.Pelorin.desktop"));
            // A QVariantMap lists its keys sorted, so the order on the wire does not matter.
            QCOMPARE(update.properties.keys(), (QStringList{QStringLiteral("count"), QStringLiteral("count-visible")}));
            const QVariant count = update.properties.value(QStringLiteral("count"));
            // toLongLong() would also accept a narrower integer, so the 64-bit type is checked
            // separately.
            QCOMPARE(count.metaType(), QMetaType::fromType<qlonglong>());
            QCOMPARE(count.toLongLong(), sentCounts.at(i));
            const QVariant visible = update.properties.value(QStringLiteral("count-visible"));
            QCOMPARE(visible.metaType(), QMetaType::fromType<bool>());
            QCOMPARE(visible.toBool(), sentVisible.at(i));
        }
    }

    void attentionMarksTheEntryUrgentForAMoment()
    {
        UpdateListener listener(m_bus.connect());
        int windowAlerts = 0;
        DesktopAttentionRequester attention(
            std::make_shared<LauncherEntry>(m_bus.connect(), desktopFileId), [&] { ++windowAlerts; }, 100ms);

        // A missing key reads as false here and would pass for the end of a moment; the key check
        // at the end of the test rules that out.
        const auto urgency = [&] {
            QList<bool> sent;
            for (const UpdateListener::Update &update : std::as_const(listener.updates))
                sent << update.properties.value(QStringLiteral("urgent")).toBool();
            return sent;
        };
        // Updates from one sender arrive in order: once the moment's end is in, a second start
        // sent before it would be in too.
        const auto waitForTheEnd = [&](qsizetype ends) {
            return QTest::qWaitFor([&] { return urgency().count(false) >= ends; }, 10000);
        };

        attention.requestAttention();
        attention.requestAttention();
        // No event loop has run since the requests, so the alert callback must be called directly,
        // once per request.
        QCOMPARE(windowAlerts, 2);
        QVERIFY(waitForTheEnd(1));
        // Two requests in quick succession make one urgent moment, not two.
        QCOMPARE(urgency(), (QList<bool>{true, false}));

        // A request after the moment is a moment of its own.
        attention.requestAttention();
        // Counts ends over the whole list, hence 2 for the second moment.
        QVERIFY(waitForTheEnd(2));
        QCOMPARE(urgency(), (QList<bool>{true, false, true, false}));
        QCOMPARE(windowAlerts, 3);
        for (const UpdateListener::Update &update : std::as_const(listener.updates)) {
            QCOMPARE(update.appUri, QStringLiteral("application://org.pelorin.Pelorin.desktop"));
            QCOMPARE(update.properties.keys(), QStringList{QStringLiteral("urgent")});
            QCOMPARE(update.properties.value(QStringLiteral("urgent")).metaType(), QMetaType::fromType<bool>());
        }
    }

    void withoutSessionBusNothingFails()
    {
        // Stays in force until this test function ends, so warnings from the timer's later work
        // count too.
        QTest::failOnWarning(QRegularExpression(str(".*")));
        auto entry = std::make_shared<LauncherEntry>(QDBusConnection(QStringLiteral("never connected")), desktopFileId);
        LauncherDockBadge badge(entry);
        badge.setCount(5);
        badge.setCount(0);
        int windowAlerts = 0;
        DesktopAttentionRequester attention(
            entry, [&] { ++windowAlerts; }, 10ms);
        attention.requestAttention();
        // The window alert does not depend on the bus.
        QCOMPARE(windowAlerts, 1);
        // A timer started after the moment's own and three times as long fires after it: by
        // then the moment has ended, on no bus, without a word.
        QTimer later;
        later.setSingleShot(true);
        QSignalSpy laterFired(&later, &QTimer::timeout);
        later.start(30ms);
        QVERIFY(laterFired.wait(10000));
        // The end of the moment must not alert the window again.
        QCOMPARE(windowAlerts, 1);
    }

private:
    PrivateBus m_bus;
};

QTEST_GUILESS_MAIN(tst_LauncherEntry)
#include "tst_LauncherEntry.moc"
