/*
 * Drives an Updater through fakes and a tiny local HTTP server, to pin when it checks, what it
 * reports and which copies of the app may update at all. Time stands still unless a test advances
 * the shared ManualClock, while the network runs for real, so tests move the clock for timers and
 * spin the event loop for replies. Before each test init() builds a temporary folder, settings,
 * clock and wake notifier, and makeUpdater() hands these to the updater it creates. The end of a
 * check is seen through lastCheckChanged and its start through phaseChanged. No update is served
 * here, so the checks end in a 404, a 500 or a refused connection.
 */
#include "ManualClock.h"
#include "TestHelpers.h"

#include "core/Ed25519.h"
#include "core/StrictBase64.h"
#include "platform/fakes/FakeRunningBundle.h"
#include "platform/fakes/FakeWakeNotifier.h"
#include "settings/Preferences.h"
#include "settings/SettingsFile.h"
#include "update/DownloadPace.h"
#include "update/Updater.h"

#include <QDir>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using Kind = UpdatePhase::Kind;

namespace {

// Answers every request with one fixed HTTP status and an empty body; counts the requests.
class StatusServer : public QObject
{
public:
    // Listens without naming a port, so the system picks a free one and address() has to ask for
    // it. One entry is stored per readyRead, so the count equals the number of requests as long as
    // each arrives in one piece.
    explicit StatusServer(int status)
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this, status] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, status] {
                    m_requests.append(socket->readAll());
                    socket->write(QByteArrayLiteral("HTTP/1.1 ") + QByteArray::number(status)
                                  + QByteArrayLiteral(" Status\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"));
                    // Closes only after the pending reply has been written, which keeps the
                    // promise of the Connection: close header; the next request then comes over a
                    // new connection.
                    socket->disconnectFromHost();
                });
            }
        });
    }

    QUrl address() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/updates").arg(m_server.serverPort())); }
    QList<QByteArray> requests() const { return m_requests; }

private:
    QTcpServer m_server;
    // The raw bytes as received, request line and headers included, so that schedule() can check
    // the path and the User-Agent.
    QList<QByteArray> m_requests;
};

// Makes a new key pair on each call and drops the private half, so nothing can be signed to match
// it. That is enough here, since these tests need a well-formed key and serve no manifest.
QString validKey()
{
    return QString::fromLatin1(StrictBase64::encode(Ed25519::publicKey(Ed25519::newPrivateKey().value()).value()));
}

} // namespace

// Lets a failing QCOMPARE print both phases as kind number, message and build, the last left empty
// without a manifest. It has to stay outside the unnamed namespace, because QTest finds it through
// the namespace of UpdatePhase. QTest releases the text with delete[], which is why it comes from
// qstrdup.
char *toString(const UpdatePhase &phase)
{
    const QByteArray text = QByteArray::number(int(phase.kind())) + ' ' + phase.message().toUtf8() + ' '
        + (phase.manifest() ? QByteArray::number(phase.manifest()->build) : QByteArray());
    return qstrdup(text.constData());
}

class tst_Updater : public QObject
{
    Q_OBJECT

private:
    // Preferences is given a raw pointer to the settings, and the settings file lies in this
    // folder, so the three are created in this order and released in reverse.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<Preferences> m_preferences;
    std::shared_ptr<ManualClock> m_clock;
    std::shared_ptr<FakeWakeNotifier> m_wake;

    QString appPath() const { return m_dir->filePath(QStringLiteral("Applications/Pelorin.app")); }
    QString stagingRoot() const { return m_dir->filePath(QStringLiteral("data/Pelorin/Update")); }

    // A path of nullopt stands for a copy that does not run from an app folder. The updater gets a
    // raw pointer to m_preferences, so a test has to let go of it before cleanup() runs; a local
    // variable does that.
    std::unique_ptr<Updater> makeUpdater(std::optional<QString> path, QHash<QString, QString> info, QUrl server)
    {
        UpdaterEnvironment environment{
            .bundle = std::make_shared<FakeRunningBundle>(std::move(path), std::move(info)),
            .wake = m_wake,
            .clock = m_clock,
            .stagingRoot = stagingRoot(),
            .defaultServer = std::move(server),
            .processId = QCoreApplication::applicationPid(),
        };
        return std::make_unique<Updater>(m_preferences.get(), std::move(environment));
    }

    // An updater that passes cannotUpdate(): valid key, existing app folder, writable parent.
    // Version 1.5 and build 5 come back in the User-Agent that schedule() expects, so change them
    // together.
    std::unique_ptr<Updater> installedUpdater(const QUrl &server)
    {
        return makeUpdater(appPath(),
                           {{QStringLiteral("PelorinUpdateKey"), validKey()},
                            {QStringLiteral("CFBundleVersion"), QStringLiteral("5")},
                            {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.5")}},
                           server);
    }

    // Counts the checks an updater starts: each one passes through `checking`.
    // A check asked for once the updater is idle is the only one to come: a check still owed
    // from before would start behind it, or in its place, and show in the counts once it has ended.
    static void expectOneCheckMore(Updater &updater, const int &checks, const StatusServer &server)
    {
        // A copy is needed because `checks` refers to the live counter, which check() raises
        // before it returns. A comparison that fails here leaves just this helper and not the
        // test, so callers make it their last step.
        const int before = checks;
        const qsizetype requests = server.requests().size();
        updater.check();
        QCOMPARE(checks, before + 1);
        QTRY_VERIFY(updater.phase().kind() != Kind::checking);
        QCOMPARE(checks, before + 1);
        QCOMPARE(server.requests().size(), requests + 1);
    }

    // Has to be connected before the first check to be counted. The lambda shares ownership of the
    // counter, and with the updater as context the connection ends when the updater is destroyed.
    static std::shared_ptr<int> countChecks(Updater &updater)
    {
        auto count = std::make_shared<int>(0);
        QObject::connect(&updater, &Updater::phaseChanged, &updater, [&updater, count] {
            if (updater.phase().kind() == Kind::checking)
                ++*count;
        });
        return count;
    }

private slots:
    // A value set in the shell that runs the tests would take the place of the server each test
    // passes in.
    void initTestCase() { qunsetenv("PELORIN_SERVER"); }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(appPath()));
        m_settings = SettingsFile::open(m_dir->filePath(QStringLiteral("settings.json")));
        m_preferences = std::make_unique<Preferences>(m_settings.get());
        m_clock = std::make_shared<ManualClock>();
        m_wake = std::make_shared<FakeWakeNotifier>();
    }

    void cleanup()
    {
        // Runs after a failed test too, so an address set by serverAddress() cannot reach the next
        // test.
        qunsetenv("PELORIN_SERVER");
        // Destroying QSettings may still write its file, so the folder goes last.
        m_preferences.reset();
        m_settings.reset();
        m_dir.reset();
    }

    void valuesFromInfoPlist_data()
    {
        using Info = QHash<QString, QString>;
        QTest::addColumn<Info>("info");
        QTest::addColumn<std::optional<QString>>("version");
        QTest::addColumn<qint64>("build");

        // A null pointer leaves the entry out altogether, which is different from an entry with
        // empty text.
        const auto info = [](const char *version, const char *build) {
            QHash<QString, QString> values;
            if (version)
                values.insert(QStringLiteral("CFBundleShortVersionString"), str(version));
            if (build)
                values.insert(QStringLiteral("CFBundleVersion"), str(build));
            return values;
        };
        QTest::newRow("plain") << info("1.4", "42") << std::optional(str("1.4")) << qint64(42);
        // A missing version is nullopt, while a missing build is 0, the same value the rows below
        // expect for text that does not count as a number.
        QTest::newRow("missing values") << info(nullptr, nullptr) << std::optional<QString>() << qint64(0);
        QTest::newRow("leading plus") << info("1", "+7") << std::optional(str("1")) << qint64(7);
        QTest::newRow("negative") << info("1", "-3") << std::optional(str("1")) << qint64(-3);
        QTest::newRow("leading zeros") << info("1", "007") << std::optional(str("1")) << qint64(7);
        QTest::newRow("trailing letters") << info("1", "5a") << std::optional(str("1")) << qint64(0);
        // A parser that skips white space would give 5 here; the row pins that the text has to be
        // a number from its first character on.
        QTest::newRow("surrounding space") << info("1", " 5") << std::optional(str("1")) << qint64(0);
        // The largest signed 64-bit value is 9223372036854775807; a larger number has to give 0,
        // not a wrapped or clamped one.
        QTest::newRow("beyond 64 bits") << info("1", "99999999999999999999") << std::optional(str("1")) << qint64(0);
    }

    void valuesFromInfoPlist()
    {
        using Info = QHash<QString, QString>;
        // The alias is needed because QFETCH is a macro and would take the comma in QHash<QString,
        // QString> as the end of its first argument.
        QFETCH(Info, info);
        QFETCH(std::optional<QString>, version);
        QFETCH(qint64, build);
        // There is no key in `info`, so this copy cannot update, yet it still has to report its
        // version and build.
        const auto updater = makeUpdater(appPath(), info, QUrl());
        QCOMPARE(updater->version(), version);
        QCOMPARE(updater->build(), build);
    }

    void cannotUpdate_data()
    {
        // An empty path stands for appPath() and "-" for no app folder; a key of "-" leaves the
        // key out. An empty reason means the copy can update.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("reason");

        const QString key = validKey();
        QTest::newRow("can update") << QString() << key << QString();
        QTest::newRow("no key") << QString() << QStringLiteral("-") << str("This copy has no key to verify updates");
        // Correct Base64 of the wrong length: an Ed25519 public key has 32 bytes.
        QTest::newRow("key of 31 bytes") << QString() << QString::fromLatin1(StrictBase64::encode(QByteArray(31, 'k')))
                                         << str("This copy has no key to verify updates");
        // A lenient Base64 decoder would skip the line break and find a valid key, so this row
        // fails if the strict decoding is ever relaxed.
        QTest::newRow("key with a line break") << QString() << key.left(20) + QLatin1Char('\n') + key.mid(20)
                                               << str("This copy has no key to verify updates");
        QTest::newRow("not an installed app") << QStringLiteral("-") << key << str("This copy is not an installed app");
        QTest::newRow("not ending in .app")
            << QStringLiteral("/opt/Pelorin") << key << str("This copy is not an installed app");
        // macOS runs a quarantined app from such a temporary read-only path, so the advice is to
        // move the app, not to update by hand.
        QTest::newRow("translocated") << QStringLiteral("/private/var/AppTranslocation/X/d/Pelorin.app") << key
                                      << str("Move Pelorin to the Applications folder to receive updates");
        // The message names the parent folder, where the new app folder would have to be put, and
        // not the app itself.
        QTest::newRow("folder cannot be written") << QStringLiteral("/no-such-folder/Pelorin.app") << key
                                                  << str("Cannot write to /no-such-folder: update by hand");
        // Both faults apply, and the one about the key has to win, which fixes the order of the
        // checks.
        QTest::newRow("no key and no app folder")
            << QStringLiteral("-") << QStringLiteral("-") << str("This copy has no key to verify updates");
    }

    void cannotUpdate()
    {
        QFETCH(QString, path);
        QFETCH(QString, key);
        QFETCH(QString, reason);
        QHash<QString, QString> info;
        if (key != QStringLiteral("-"))
            info.insert(QStringLiteral("PelorinUpdateKey"), key);
        const std::optional<QString> bundle =
            path == QStringLiteral("-") ? std::nullopt : std::optional(path.isEmpty() ? appPath() : path);
        const auto updater = makeUpdater(bundle, info, QUrl(QStringLiteral("http://127.0.0.1:1/")));
        QCOMPARE(updater->cannotUpdate().value_or(QString()), reason);

        if (reason.isEmpty())
            return;
        // Such a copy never checks: start schedules nothing and check() does nothing.
        updater->start();
        QCOMPARE(m_clock->timerCount(), 0);
        updater->check();
        // Waking is the third way a check could begin, beside the timers and a direct call, and it
        // has to leave the phase idle as well.
        m_wake->wake();
        QCOMPARE(updater->phase(), UpdatePhase::idle());
    }

    void serverAddress_data()
    {
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("expected");

        const QString builtIn = QStringLiteral("https://updates.example.org/pelorin/");
        QTest::newRow("unset") << QString() << builtIn;
        QTest::newRow("an address") << str("http://127.0.0.1:8080/test") << str("http://127.0.0.1:8080/test");
        QTest::newRow("not an address") << str("updates please") << builtIn;
        QTest::newRow("empty") << str("") << builtIn;
    }

    void serverAddress()
    {
        QFETCH(QString, environment);
        QFETCH(QString, expected);
        // A null text leaves the variable unset, while one that is empty but not null sets it to
        // nothing; both have to lead to the built-in address.
        if (!environment.isNull())
            qputenv("PELORIN_SERVER", environment.toUtf8());
        const auto updater = installedUpdater(QUrl(QStringLiteral("https://updates.example.org/pelorin/")));
        QCOMPARE(updater->serverAddress(), QUrl(expected));
    }

    void startDeletesTheStagingRoot()
    {
        QVERIFY(QDir().mkpath(stagingRoot() + QStringLiteral("/7/Pelorin.app/Contents")));
        // No app folder and no key: even a copy that cannot update clears what was staged earlier.
        const auto updater = makeUpdater(std::nullopt, {}, QUrl());
        updater->start();
        QVERIFY(!QFileInfo::exists(stagingRoot()));
    }

    // First check 10 s after start; after a success the next at the first tick 6 hours later,
    // after a failure at the first tick or wake 30 minutes later.
    void schedule_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<UpdatePhase>("outcome");
        QTest::addColumn<int>("secondCheckAt");

        // Both times fit ticks every 600 s counted from start. The first check is at 10 s, so the
        // next is due from 21610 s after a success, which makes it the tick at 22200, and from
        // 1810 s after a failure, which makes it the tick at 2400. A 404 counts as a success.
        QTest::newRow("no update published") << 404 << UpdatePhase::upToDate() << 22200;
        QTest::newRow("server error") << 500 << UpdatePhase::failed(str("The update server returned an error")) << 2400;
    }

    void schedule()
    {
        QFETCH(int, status);
        QFETCH(UpdatePhase, outcome);
        QFETCH(int, secondCheckAt);
        StatusServer server(status);
        const auto updater = installedUpdater(server.address());
        const auto checks = countChecks(*updater);
        QSignalSpy ended(updater.get(), &Updater::lastCheckChanged);

        updater->start();
        m_clock->advance(9s);
        QCOMPARE(*checks, 0);
        m_clock->advance(1s);
        QCOMPARE(*checks, 1);
        // Waits in real time for the reply while the manual clock stays at 10 s, which is why
        // lastCheck() can be compared with now() exactly.
        QVERIFY(ended.wait());
        QCOMPARE(updater->phase(), outcome);
        QCOMPARE(updater->lastCheck(), m_clock->now());
        QCOMPARE(server.requests().size(), 1);
        QVERIFY(server.requests().constFirst().startsWith("GET /updates/latest.json HTTP/1.1\r\n"));
        QVERIFY(server.requests().constFirst().contains("\r\nUser-Agent: Pelorin/1.5 (Linux; build 5)\r\n"));

        // The clock stands at 10 s, so this stops one second short of the expected check: for 2400
        // it advances 2389 s to 2399, and the next second has to start it.
        m_clock->advance(std::chrono::seconds(secondCheckAt - 10 - 1));
        QCOMPARE(*checks, 1);
        m_clock->advance(1s);
        QCOMPARE(*checks, 2);
        QVERIFY(ended.wait());
    }

    void wakeChecksOnceTheIntervalHasPassed()
    {
        StatusServer server(500);
        const auto updater = installedUpdater(server.address());
        const auto checks = countChecks(*updater);
        QSignalSpy ended(updater.get(), &Updater::lastCheckChanged);
        updater->start();
        m_clock->advance(10s);
        QVERIFY(ended.wait());

        // This leads to 1805 s, past the tick at 1800, but only 1795 s after the failed check, so
        // neither that tick nor the wake may start one. Ten seconds later 1805 s have passed and
        // no tick lies between, so the second check can come only from the wake.
        m_clock->advance(1795s);
        m_wake->wake();
        QCOMPARE(*checks, 1);
        m_clock->advance(10s);
        m_wake->wake();
        QCOMPARE(*checks, 2);
        QVERIFY(ended.wait());
        // A failed check still moves lastCheck(), but must not be stored as a successful one.
        QCOMPARE(m_preferences->lastSuccessfulUpdateCheck(), QDateTime());
    }

    // A check asked for while one waits for the manifest is neither lost nor run beside it: it
    // runs once, after the first has ended, however often it was asked for.
    void checkAskedDuringACheckRunsOnceAfterIt()
    {
        StatusServer server(404);
        const auto updater = installedUpdater(server.address());
        const auto checks = countChecks(*updater);
        updater->check();
        updater->check();
        updater->check();
        QCOMPARE(*checks, 1);
        // The two extra calls merge into one owed check, which starts once the event loop lets the
        // first one end. The phase is waited for next, so that the second has ended before the
        // counts are compared again.
        QTRY_COMPARE(*checks, 2);
        QTRY_COMPARE(updater->phase(), UpdatePhase::upToDate());
        QCOMPARE(*checks, 2);
        QCOMPARE(server.requests().size(), 2);
        expectOneCheckMore(*updater, *checks, server);
    }

    // The tick of the schedule, unlike a person, does not queue a check behind a running one.
    void tickDuringACheckAddsNone()
    {
        StatusServer server(404);
        const auto updater = installedUpdater(server.address());
        const auto checks = countChecks(*updater);
        QSignalSpy ended(updater.get(), &Updater::lastCheckChanged);
        updater->check();
        // Called directly and without start(), so no timer of the schedule can add a check and
        // blur the count.
        updater->tick();
        QVERIFY(ended.wait());
        QCOMPARE(*checks, 1);
        QCOMPARE(server.requests().size(), 1);
        expectOneCheckMore(*updater, *checks, server);
    }

    void downloadPace_data()
    {
        QTest::addColumn<QList<int>>("secondsAndBytes");
        QTest::addColumn<bool>("keepsUp");

        // Pairs of (seconds since the start, bytes received in all); window 60 s, 4000 bytes/s.
        QTest::newRow("fast throughout") << QList<int>{0, 0, 30, 500000, 60, 1000000, 90, 1500000} << true;
        // The last record is at 59 s, so no full window exists yet to judge, however few bytes
        // came.
        QTest::newRow("slow, but the window has not passed yet") << QList<int>{0, 0, 30, 10, 59, 20} << true;
        QTest::newRow("a byte every 15 seconds") << QList<int>{0, 0, 15, 1, 30, 2, 45, 3, 60, 4} << false;
        // From 10 s to 70 s nothing arrives. The average since the start would still be over 71000
        // bytes/s, so this row fails if the pace is measured over the whole download instead of
        // the last window.
        QTest::newRow("quiet for a whole window after a fast start")
            << QList<int>{0, 0, 10, 5000000, 40, 5000000, 70, 5000000} << false;
        // A window needs 60 × 4000 = 240000 bytes, and exactly that many are enough. In the next
        // row the second window brings 479999 - 240000 = 239999 and fails.
        QTest::newRow("exactly the minimum") << QList<int>{0, 0, 60, 240000, 120, 480000} << true;
        QTest::newRow("one byte short of the minimum") << QList<int>{0, 0, 60, 240000, 120, 479999} << false;
        QTest::newRow("a slow start made up for within the window") << QList<int>{0, 0, 30, 10, 61, 300000} << true;
    }

    void downloadPace()
    {
        QFETCH(QList<int>, secondsAndBytes);
        QFETCH(bool, keepsUp);
        DownloadPace pace(60s, 4000);
        const DownloadPace::Clock::time_point start{};
        bool everyRecordKeptUp = true;
        // record() stands to the left of && so that it is called for each pair even after one has
        // failed; the other way round, later records would be skipped.
        for (qsizetype i = 0; i + 1 < secondsAndBytes.size(); i += 2)
            everyRecordKeptUp =
                pace.record(start + std::chrono::seconds(secondsAndBytes.at(i)), secondsAndBytes.at(i + 1))
                && everyRecordKeptUp;
        QCOMPARE(everyRecordKeptUp, keepsUp);
    }

    void transportErrorSaysTheServerIsNotResponding()
    {
        // Nothing is expected to listen on port 1, so the connection is refused without any reply.
        // Only the start of the message is compared, because the rest is the text of the network
        // error.
        const auto updater = installedUpdater(QUrl(QStringLiteral("http://127.0.0.1:1/")));
        QSignalSpy ended(updater.get(), &Updater::lastCheckChanged);
        updater->check();
        QVERIFY(ended.wait());
        QCOMPARE(updater->phase().kind(), Kind::failed);
        QVERIFY2(updater->phase().message().startsWith(str("The update server is not responding: ")),
                 qPrintable(updater->phase().message()));
    }

    void replaceAppWithNothingStagedChangesNothing()
    {
        StatusServer server(500);
        const auto updater = installedUpdater(server.address());
        QSignalSpy ended(updater.get(), &Updater::lastCheckChanged);
        QVERIFY(!updater->replaceApp());
        QCOMPARE(updater->phase(), UpdatePhase::idle());
        updater->check();
        QVERIFY(ended.wait());
        // Kept to show that replaceApp() and installAtQuit(), with nothing staged, leave the
        // message of the failed check in place and do not put an install failure over it.
        const UpdatePhase failed = updater->phase();
        QVERIFY(!updater->replaceApp());
        updater->installAtQuit();
        QCOMPARE(updater->phase(), failed);
    }
};

QTEST_GUILESS_MAIN(tst_Updater)
#include "tst_Updater.moc"
