#include "platform/DesktopSingleInstance.h"

#include "PrivateBus.h"
#include "TestHelpers.h"
#include "TestProcesses.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

// The first copy is served here; the second is the real application, launched with files. Both
// go by a name of this run's own (PELORIN_INSTANCE_ID), so a Pelorin left open is no rival.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_bus.isRunning(), "dbus-daemon did not start");
        m_app = QDir(QString::fromLocal8Bit(qgetenv("PELORIN_BUILD_DIR"))).filePath(str("src/app/Pelorin"));
        QVERIFY2(QFileInfo(m_app).isExecutable(), qPrintable(m_app));
        QVERIFY(DesktopSingleInstance::isValidApplicationId(m_instanceId));
    }

    void secondLaunchHandsItsFilesOver_data()
    {
        QTest::addColumn<bool>("sessionBus");
        QTest::addColumn<QStringList>("arguments");
        // What the desktop started the second launch with to let a window come forward.
        QTest::addColumn<QString>("tokenVariable");
        const QStringList names = strings({"two words.wav", "#hash.flac", "naïve – 日本.mp3", "folder with space"});
        QTest::newRow("session bus, files") << true << names << QString();
        QTest::newRow("session bus, nothing to open") << true << QStringList() << QString();
        QTest::newRow("no session bus, files") << false << names << QString();
        QTest::newRow("no session bus, nothing to open") << false << QStringList() << QString();
        QTest::newRow("session bus, Wayland token") << true << names << str("XDG_ACTIVATION_TOKEN");
        QTest::newRow("session bus, X11 startup id, nothing to open")
            << true << QStringList() << str("DESKTOP_STARTUP_ID");
        QTest::newRow("no session bus, Wayland token") << false << names << str("XDG_ACTIVATION_TOKEN");
        QTest::newRow("no session bus, Wayland token, nothing to open")
            << false << QStringList() << str("XDG_ACTIVATION_TOKEN");
    }

    void secondLaunchHandsItsFilesOver()
    {
        QFETCH(bool, sessionBus);
        QFETCH(QStringList, arguments);
        QFETCH(QString, tokenVariable);
        QTemporaryDir folder;
        const QDBusConnection bus = firstCopyBus(sessionBus);
        QCOMPARE(bus.isConnected(), sessionBus);

        DesktopSingleInstance first(m_instanceId, bus);
        QVERIFY(first.claim());
        DesktopSingleInstance rival(m_instanceId, sessionBus ? m_bus.connect() : bus);
        QVERIFY(!rival.claim());
        QSignalSpy opened(&first, &SingleInstance::openRequested);
        QSignalSpy activated(&first, &SingleInstance::activationRequested);
        QSignalSpy tokens(&first, &SingleInstance::activationTokenReceived);
        const qsizetype expectedTokens = tokenVariable.isEmpty() ? 0 : 1;
        // The token arrives before the request it belongs to.
        qsizetype tokensBeforeRequest = -1;
        const auto requestArrived = [&] { tokensBeforeRequest = tokens.size(); };
        connect(&first, &SingleInstance::activationRequested, this, requestArrived);
        connect(&first, &SingleInstance::openRequested, this, requestArrived);

        QProcess second;
        QProcessEnvironment environment = secondLaunchEnvironment(sessionBus);
        const QString token = str("pelorin-test_TIME1234");
        if (!tokenVariable.isEmpty())
            environment.insert(tokenVariable, token);
        second.setProcessEnvironment(environment);
        second.setWorkingDirectory(folder.path());
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        QSignalSpy finished(&second, &QProcess::finished);
        // Relative names: the second launch resolves them from its own folder.
        second.start(m_app, arguments);
        QVERIFY(finished.wait(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(tokens.size(), expectedTokens);
        QCOMPARE(tokensBeforeRequest, expectedTokens);
        if (!tokenVariable.isEmpty())
            QCOMPARE(tokens.at(0).at(0).toString(), token);

        checkHandedOver(opened, activated, folder.path(), arguments);
    }

    // The serving copy takes only local files: a second launch given addresses of other machines
    // names each on standard error, hands its files over as ever and the addresses apart, for
    // the window to name; with nothing but addresses the window still comes forward.
    void secondLaunchNamesWhatItCannotPassOn_data()
    {
        QTest::addColumn<bool>("sessionBus");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("passedOn");
        const QStringList mixed = strings({"https://example.org/a.mp3", "song.wav", "sftp://nas/music/b.flac"});
        QTest::newRow("session bus, files and addresses") << true << mixed << strings({"song.wav"});
        QTest::newRow("no session bus, files and addresses") << false << mixed << strings({"song.wav"});
        QTest::newRow("session bus, only an address")
            << true << strings({"https://example.org/a.mp3"}) << QStringList();
        QTest::newRow("no session bus, only an address")
            << false << strings({"https://example.org/a.mp3"}) << QStringList();
    }

    void secondLaunchNamesWhatItCannotPassOn()
    {
        QFETCH(bool, sessionBus);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, passedOn);
        QTemporaryDir folder;
        const QDBusConnection bus = firstCopyBus(sessionBus);
        DesktopSingleInstance first(m_instanceId, bus);
        QVERIFY(first.claim());
        QSignalSpy opened(&first, &SingleInstance::openRequested);
        QSignalSpy activated(&first, &SingleInstance::activationRequested);
        QSignalSpy addressed(&first, &SingleInstance::addressesGiven);

        QProcess second;
        second.setProcessEnvironment(secondLaunchEnvironment(sessionBus));
        second.setWorkingDirectory(folder.path());
        QSignalSpy finished(&second, &QProcess::finished);
        second.start(m_app, arguments);
        QVERIFY(finished.wait(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        QStringList named;
        QList<QUrl> addresses;
        for (const QString &argument : arguments) {
            if (passedOn.contains(argument))
                continue;
            named << str("Not added to the running Pelorin (not a file on this computer): ") + argument;
            addresses << QUrl(argument);
        }
        // Beside whatever Qt itself has to say on the offscreen platform.
        QStringList said = QString::fromUtf8(second.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        said.removeIf([](const QString &line) { return !line.startsWith(str("Not added to the running Pelorin")); });
        QCOMPARE(said, named);
        QCOMPARE(addressed.size(), 1);
        QCOMPARE(addressed.at(0).at(0).value<QList<QUrl>>(), addresses);
        checkHandedOver(opened, activated, folder.path(), passedOn);
    }

    // Other addresses are passed on apart, only to be named; what is no address at all is dropped.
    void onlyLocalFilesAreTaken()
    {
        DesktopSingleInstance first(m_instanceId, m_bus.connect());
        QVERIFY(first.claim());
        QSignalSpy opened(&first, &SingleInstance::openRequested);
        QSignalSpy addressed(&first, &SingleInstance::addressesGiven);
        QDBusMessage call =
            QDBusMessage::createMethodCall(m_instanceId, DesktopSingleInstance::objectPath(m_instanceId),
                                           str("org.freedesktop.Application"), str("Open"));
        call << strings({"https://example.org/a.mp3", "file:///music/a%20b.wav", "not a uri"}) << QVariantMap();
        QDBusConnection caller = m_bus.connect();
        QDBusPendingCall pending = caller.asyncCall(call);
        QDBusPendingCallWatcher watcher(pending);
        QSignalSpy answered(&watcher, &QDBusPendingCallWatcher::finished);
        QVERIFY(answered.wait(10000));
        QVERIFY(!pending.isError());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).value<QList<QUrl>>(), QList<QUrl>{QUrl::fromLocalFile(str("/music/a b.wav"))});
        QCOMPARE(addressed.size(), 1);
        QCOMPARE(addressed.at(0).at(0).value<QList<QUrl>>(), QList<QUrl>{QUrl(str("https://example.org/a.mp3"))});
    }

private:
    // The private bus, or a connection that is none.
    QDBusConnection firstCopyBus(bool sessionBus)
    {
        return sessionBus ? m_bus.connect()
                          : QDBusConnection::connectToBus(str("unix:path=/nonexistent/bus"), str("none"));
    }

    // The first copy was asked to open `names` (in `folder`) in one request, or only to come to
    // the front when there are none.
    static void checkHandedOver(const QSignalSpy &opened, const QSignalSpy &activated, const QString &folder,
                                const QStringList &names)
    {
        QList<QUrl> expected;
        for (const QString &name : names)
            expected << QUrl::fromLocalFile(QDir(folder).filePath(name));
        QCOMPARE(activated.size(), names.isEmpty() ? 1 : 0);
        QCOMPARE(opened.size(), names.isEmpty() ? 0 : 1);
        if (!names.isEmpty())
            QCOMPARE(opened.at(0).at(0).value<QList<QUrl>>(), expected);
    }

    // A later launch of the application, on the private bus or without any, in English and
    // with no token from the desktop.
    QProcessEnvironment secondLaunchEnvironment(bool sessionBus) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(str("QT_QPA_PLATFORM"), str("offscreen"));
        environment.remove(str("XDG_ACTIVATION_TOKEN"));
        environment.remove(str("DESKTOP_STARTUP_ID"));
        environment.remove(str("LANGUAGE"));
        environment.insert(str("LC_ALL"), str("C.UTF-8"));
        environment.insert(str("DBUS_SESSION_BUS_ADDRESS"),
                           sessionBus ? m_bus.address() : str("unix:path=/nonexistent/bus"));
        environment.insert(str("PELORIN_INSTANCE_ID"), m_instanceId);
        return environment;
    }

    const QString m_instanceId = uniqueInstanceId();
    PrivateBus m_bus;
    QString m_app;
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
