/*
 * Runs an updater against a real local server and a sealed app of build 10, from the check for a
 * newer build to the relaunch, and spoils the published update in many ways to see it refused. A
 * typical case publishes build 11 into the server's folder, lets a check run to its end, then
 * installs and looks at the phase, the app on disk and the files around it. The fixture's folder,
 * server and preferences are made anew for every case and data row, while the key pair lasts for
 * the whole run. Cases must publish before they check, and the spoiling hooks depend on whether
 * they run before or after sealing and signing.
 */
#include "PublishedAppFixture.h"
#include "TestHelpers.h"

#include "core/BundleSeal.h"
#include "core/Ed25519.h"
#include "core/PropertyList.h"
#include "core/UpdateArchive.h"
#include "settings/Preferences.h"
#include "update/BundleReplacement.h"
#include "update/Updater.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

using namespace UpdatePublication;
using Kind = UpdatePhase::Kind;

namespace {

using PublicationChange = std::function<void(Publication &)>;
using FolderChange = std::function<void(const QString &www)>;

// The texts from here on are compared whole with the message of a phase, so a change of wording in
// the updater must be made here too.
const QString notSigned =
    QStringLiteral("The update on the server is not signed with the Pelorin key: not installing it");
const QString invalidResponse = QStringLiteral("The update server sent an invalid response");
const QString notProvided = QStringLiteral("The server did not provide the update");
const QString mismatch = QStringLiteral("The downloaded update does not match the signed one: discarding it");
const QString cannotExtract = QStringLiteral("Could not extract the update");
// The 11 is written out here and has to follow newBuild of the fixture.
const QString notPelorin = QStringLiteral("The update does not contain Pelorin build 11");
const QString damaged = QStringLiteral("The app in the update is damaged (invalid code signature)");
// 11.0 is the version text of the publication, not its build. The row with an older build changes
// the build number to 9 and leaves the version, so the message still says 11.0.
const QString olderOffered =
    QStringLiteral("The update server offers an older version (11.0) than one already verified: not installing it");
// The 1.5 seconds are the manifestDeadline of 1500 ms that the fixture sets; both have to change
// together.
const QString notAnswered =
    QStringLiteral("The update server is not responding: no complete answer within 1.5 seconds");
// The window named here is the fixture's downloadSpeedWindow of 1500 ms. The 4000 bytes a second
// are the updater's own, as the fixture sets no rate.
const QString tooSlow = QStringLiteral("Could not download the update: the update server is too slow (less than 4000 "
                                       "bytes a second over 1.5 seconds)");

} // namespace

// QObject has to be the first base, as moc requires. The fixture is a protected base, so the slots
// use its members directly.
class tst_UpdateFlow
    : public QObject
    , protected PublishedAppFixture
{
    Q_OBJECT

private:
    // Counts calls of the requestQuit hook, which stands in for quitting so that the test program
    // survives an install. init sets it back to 0 for each row.
    int m_quitRequests = 0;

    // Stands for folders of the user. It lies in the test folder but not in the staging root, so
    // outsideStaging lists whatever an update writes or removes here.
    QString outside() const { return root() + QStringLiteral("/outside"); }

    // The fixture's environment with the two things a case has to control: the process whose end
    // the relaunch waits for, and the request to quit. The hook captures this, so an updater must
    // not outlive the test object.
    UpdaterEnvironment environmentFor(qint64 processId, const QString &staging)
    {
        // The base has to be named: inside its own initializer the local variable already hides
        // the method of the same name.
        UpdaterEnvironment environment = PublishedAppFixture::environment(staging);
        environment.processId = processId;
        environment.requestQuit = [this] { ++m_quitRequests; };
        return environment;
    }

    // Each call gives a new updater over the same preferences and app folder, which is how the
    // cases play the next launch of the app. With the default process the relaunch waits for the
    // test program itself, so no relaunch gets in the way of a case. An empty staging means the
    // fixture's staging root.
    std::unique_ptr<Updater> makeUpdater(qint64 processId = QCoreApplication::applicationPid(),
                                         const QString &staging = {})
    {
        return std::make_unique<Updater>(m_preferences.get(), environmentFor(processId, staging));
    }

    // Every path under the test folder outside the staging root, the server's and publisher's own
    // folders, the preferences and the empty lock file an install takes beside the app, with its
    // size: what an update must never touch.
    QStringList outsideStaging() const
    {
        QStringList paths;
        // Links are listed but not entered, since FollowSymlinks is absent. Hidden is needed to
        // see a copy left beside the app, whose name starts with a dot, and System to see links
        // that lead nowhere.
        QDirIterator it(root(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The slash keeps the match to what is inside a folder: www and work are themselves
            // listed, and a neighbour whose name merely starts the same is not skipped. The server
            // writes its request log into www during a check, so its contents cannot be compared.
            if (path == stagingRoot() || path.startsWith(stagingRoot() + QLatin1Char('/'))
                || path.startsWith(www() + QLatin1Char('/')) || path.startsWith(work() + QLatin1Char('/'))
                || path == root() + QStringLiteral("/settings.json")
                || path == root() + QStringLiteral("/apps/.Pelorin.app.lock"))
                continue;
            // The size makes a file that was cut short or extended show up as a difference, not
            // just one that came or went. Bytes changed at the same length do not show here;
            // adversarial compares the seal of the running app for that.
            paths.append(path + QLatin1Char(' ') + QString::number(it.fileInfo().size()));
        }
        // The iterator promises no order, and two lists taken at different times are compared
        // element by element.
        paths.sort();
        return paths;
    }

    // A folder on another file system than the test folder, or none.
    std::unique_ptr<QTemporaryDir> otherFileSystemFolder() const
    {
        // Moving a folder by a rename works only within one file system, so an install from here
        // has to take the copying path. The device numbers are compared because the test folder
        // may itself lie on the same file system as /dev/shm. Callers skip their case on a null
        // result.
        auto folder = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/pelorin-test-XXXXXX"));
        struct stat shm = {};
        struct stat tmp = {};
        if (!folder->isValid() || ::stat("/dev/shm", &shm) != 0
            || ::stat(QFile::encodeName(root()).constData(), &tmp) != 0 || shm.st_dev == tmp.st_dev)
            return nullptr;
        return folder;
    }

    // Reads the file anew on each call, so it shows what is on disk after an install. An
    // unreadable list or a missing key gives an empty text, which fails the comparison instead of
    // stopping the program.
    QString runningInfo(const char *key) const
    {
        return PropertyList::readTextValues(running() + QStringLiteral("/Contents/Info.plist"))
            .value_or(QHash<QString, QString>())
            .value(QString::fromLatin1(key));
    }

private slots:
    // Runs once, before the data functions. The keys have to be the same for the publisher and for
    // the updaters of all cases.
    void initTestCase() { makeKeys(); }

    // Qt Test calls this before every data row, but after the data function of the case, so data
    // functions cannot use the test folder, the server or the preferences.
    void init()
    {
        QVERIFY(setUp());
        QVERIFY(QDir().mkpath(outside()));
        m_quitRequests = 0;
    }

    void cleanup() { tearDown(); }

    // Found, downloaded, verified, staged, installed over the running app and relaunched once
    // the process it waits for has ended.
    void publishedBuildIsInstalledAndRelaunched()
    {
        QVERIFY(publish(publication(), work(), www()));
        QProcess waited;
        // With its input held open, cat runs until the test closes that channel. The test thus
        // decides when the process that the relaunch waits for ends.
        waited.start(QStringLiteral("/bin/cat"), {});
        QVERIFY(waited.waitForStarted());
        const auto updater = makeUpdater(waited.processId());
        QCOMPARE(updater->cannotUpdate(), std::nullopt);

        const UpdatePhase phase = checked(*updater);
        // The message is compared before the kind so that a failed check shows its reason and not
        // just two numbers. Other cases below do the same.
        QCOMPARE(phase.message(), QString());
        QCOMPARE(phase.kind(), Kind::ready);
        QCOMPARE(phase.manifest()->build, newBuild);
        // Staged in a folder of its own for this attempt, private to this user.
        QVERIFY(updater->staged());
        const QString staged = *updater->staged();
        const QString attempt = QFileInfo(staged).absolutePath();
        QCOMPARE(QFileInfo(staged).fileName(), QStringLiteral("Pelorin.app"));
        QCOMPARE(QFileInfo(attempt).absolutePath(), stagingRoot());
        QVERIFY2(QFileInfo(attempt).fileName().startsWith(QStringLiteral("11.")), qPrintable(attempt));
        // Masking with the two read bits and comparing with no permissions at all fails if either
        // the group or others may read.
        QCOMPARE(QFileInfo(attempt).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
        QVERIFY(BundleSeal::verify(staged, m_publicKey));
        QVERIFY(!QFileInfo::exists(attempt + QStringLiteral("/Pelorin.zip")));
        QCOMPARE(QFileInfo(stagingRoot()).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
        QCOMPARE(m_server->requestedPaths(), strings({"/latest.json", "/Pelorin-11.zip"}));
        // The build counts as verified once it is staged, before any install. From then on an
        // offer below 11 is refused, even though the running app is still build 10.
        QCOMPARE(m_preferences->highestVerifiedBuild(), newBuild);
        QVERIFY(m_preferences->lastSuccessfulUpdateCheck().isValid());

        // A staged update is never replaced by another check while the app keeps running.
        updater->check();
        // A ready phase that stays equal, manifest included, shows that the second call did not
        // start over. The staged folder read above therefore still belongs to the update that is
        // installed next.
        QCOMPARE(updater->phase(), phase);
        QCOMPARE(m_server->requestedPaths().size(), 2);

        // On return the app folder is already exchanged and the quit is requested, while the
        // relaunch is still to come. That is why the next lines can look at the disk without
        // waiting.
        updater->installAndRestart();
        QCOMPARE(updater->phase(), UpdatePhase::installing(*phase.manifest()));
        QCOMPARE(m_quitRequests, 1);
        QCOMPARE(runningInfo("CFBundleVersion"), QStringLiteral("11"));
        QVERIFY(BundleSeal::verify(running(), m_publicKey));
        QVERIFY(!QFileInfo::exists(staged));
        // The attempt is over: nothing of it stays until the next launch.
        QVERIFY(!QFileInfo::exists(attempt));
        // cat is still running at this point, so a marker here would mean that the new app was
        // started beside the old one.
        QVERIFY(!QFileInfo::exists(marker()));
        // Installed already: the quit-time install does nothing more.
        QVERIFY(!updater->replaceApp());

        // End of input makes cat exit, which is the event the relaunch waits for.
        waited.closeWriteChannel();
        QVERIFY(waited.waitForFinished());
        // The relaunched program's shell makes the file before it writes the line into it.
        const auto relaunched = [this] {
            QFile file(marker());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // The whole content is compared, not just the file's presence: the app appends a line each
        // time it starts, so a second relaunch before this read would give two lines.
        QTRY_COMPARE_WITH_TIMEOUT(relaunched(), QByteArray("build-11\n"), 30000);
    }

    void installAtQuit_data()
    {
        QTest::addColumn<bool>("automatically");
        QTest::addColumn<bool>("otherFileSystem");

        QTest::newRow("allowed") << true << false;
        QTest::newRow("allowed, staged on another file system") << true << true;
        QTest::newRow("not allowed") << false << false;
    }

    // At quit the staged app replaces the running one only when the person allows it; nothing
    // is relaunched. Staged on another file system it is copied beside the running app first.
    void installAtQuit()
    {
        QFETCH(bool, automatically);
        QFETCH(bool, otherFileSystem);
        // Declared outside the branch so that the folder lasts for the whole case; its destructor
        // deletes it. The updater is declared later and so goes first.
        std::unique_ptr<QTemporaryDir> otherStaging;
        if (otherFileSystem) {
            otherStaging = otherFileSystemFolder();
            if (!otherStaging)
                QSKIP("No second file system at /dev/shm");
        }
        QVERIFY(publish(publication(), work(), www()));
        m_preferences->setInstallUpdatesAutomatically(automatically);
        // The folder Update does not exist yet below the temporary one, so the updater has to make
        // it, as it does with its usual staging root.
        const auto updater = makeUpdater(QCoreApplication::applicationPid(),
                                         otherStaging ? otherStaging->filePath(QStringLiteral("Update")) : QString());
        const UpdatePhase ready = checked(*updater);
        QCOMPARE(ready.kind(), Kind::ready);

        updater->installAtQuit();
        // Without permission the phase stays ready with the same manifest: declining to install at
        // quit is not a failure.
        QCOMPARE(updater->phase(), automatically ? UpdatePhase::installing(*ready.manifest()) : ready);
        QCOMPARE(runningInfo("CFBundleVersion"), QString::number(automatically ? newBuild : runningBuild));
        QVERIFY(BundleSeal::verify(running(), m_publicKey));
        // The app is already quitting when this install runs, so asking it to quit again would be
        // wrong.
        QCOMPARE(m_quitRequests, 0);
        // The lock file stays after an install, and its absence in the last row shows that no
        // install was begun. A copy left from the row with another file system would appear as a
        // further hidden name.
        QCOMPARE(
            QDir(root() + QStringLiteral("/apps")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            automatically ? strings({".Pelorin.app.lock", "Pelorin.app"}) : strings({"Pelorin.app"}));
        QVERIFY(!QFileInfo::exists(marker()));
    }

    // The two rows need different checks: the first breaks the seal, while in the second the seal
    // holds and nothing but the build number gives it away.
    void stagedAppChangedBeforeInstall_data()
    {
        QTest::addColumn<bool>("olderBuild");
        QTest::addColumn<QString>("message");
        QTest::newRow("program changed") << false << damaged;
        // Genuinely sealed, but not the build the verified manifest named.
        QTest::newRow("older sealed build swapped in") << true << notPelorin;
    }

    // The staged app is checked again, in full and against the verified manifest, right before it
    // takes the running app's place.
    void stagedAppChangedBeforeInstall()
    {
        QFETCH(bool, olderBuild);
        QFETCH(QString, message);
        QVERIFY(publish(publication(), work(), www()));
        const auto updater = makeUpdater();
        QCOMPARE(checked(*updater).kind(), Kind::ready);
        const QString staged = *updater->staged();
        if (olderBuild) {
            // The folder is replaced whole and sealed with the key the updater accepts. What is
            // left to object to is the 9 in its Info.plist, where the verified manifest says 11.
            QVERIFY(QDir(staged).removeRecursively());
            QVERIFY(makeApp(staged,
                            {{QStringLiteral("CFBundleIdentifier"), UpdateSignature::bundleID()},
                             {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("9.0")},
                             {QStringLiteral("CFBundleVersion"), QStringLiteral("9")}},
                            "build-9"));
            QVERIFY(BundleSeal::seal(staged, m_privateKey));
        } else {
            // Writing into the existing file keeps its name and mode, so the changed bytes are all
            // that differs from what was sealed.
            QVERIFY(writeFile(staged + QStringLiteral("/Contents/MacOS/Pelorin"), "#!/bin/sh\necho spoiled\n"));
        }
        // Taken after the spoiling, so any difference later comes from the refused install. It
        // also catches a copy left beside the running app.
        const QStringList before = outsideStaging();

        m_preferences->setInstallUpdatesAutomatically(true);
        updater->installAtQuit();
        QCOMPARE(updater->phase(), UpdatePhase::failed(message));
        QCOMPARE(runningInfo("CFBundleVersion"), QString::number(runningBuild));
        QCOMPARE(outsideStaging(), before);
    }

    // A manifest that never ends does not hold later checks back: a check asked for meanwhile runs
    // once the first has failed at its deadline.
    void checkAskedDuringAHungCheckRuns()
    {
        QVERIFY(publish(publication(), work(), www()));
        // The server sends the manifest in drops, too slowly to complete within the 1.5 seconds of
        // the test environment.
        m_server->setRoutes({{QStringLiteral("latest.json"), QJsonObject{{QStringLiteral("body"), str("drip")}}}});
        const auto updater = makeUpdater();
        // The spy is set up by hand because checked starts a check and waits for a single end,
        // while this case has two checks in flight.
        QSignalSpy ended(updater.get(), &Updater::lastCheckChanged);
        updater->check();
        // The request must have reached the server before the routes are cleared. Otherwise the
        // first check could get the plain manifest and would not hang at all.
        QTRY_COMPARE(m_server->requestedPaths().size(), 1);
        m_server->setRoutes({});
        updater->check();
        QCOMPARE(updater->phase().kind(), Kind::checking);
        QTRY_COMPARE_WITH_TIMEOUT(updater->phase().kind(), Kind::ready, 30000);
        // One end for the check that failed at its deadline and one for the check that waited
        // behind it: both are reported, neither is merged into the other.
        QCOMPARE(ended.size(), 2);
        QCOMPARE(m_server->requestedPaths(), strings({"/latest.json", "/latest.json", "/Pelorin-11.zip"}));
    }

    // With the deadline a release has: a byte every 15 seconds fails within 45 seconds, and the
    // next check runs.
    void manifestDrippingForHalfAMinuteFails()
    {
        QVERIFY(publish(publication(), work(), www()));
        m_server->setRoutes({{QStringLiteral("latest.json"),
                              QJsonObject{{QStringLiteral("body"), str("drip")}, {QStringLiteral("interval"), 15}}}});
        UpdaterEnvironment environment = environmentFor(QCoreApplication::applicationPid(), stagingRoot());
        // A default environment supplies the deadline of a release in place of the 1500 ms, and
        // the message below states it as 30 seconds.
        environment.manifestDeadline = UpdaterEnvironment().manifestDeadline;
        Updater updater(m_preferences.get(), std::move(environment));
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(checked(updater),
                 UpdatePhase::failed(str("The update server is not responding: no complete answer within 30 seconds")));
        // The 30 seconds of the deadline leave 15 for slack. A limit that started afresh with each
        // byte would not fire here in time, as a byte arrives every 15 seconds.
        QVERIFY2(timer.elapsed() < 45000, qPrintable(QString::number(timer.elapsed())));
        m_server->setRoutes({});
        // The same updater is used again, which shows that the failed check left no state that
        // blocks the next one.
        QCOMPARE(checked(updater).kind(), Kind::ready);
    }

    // An install killed while it copies across file systems leaves its copy beside the app; the
    // next launch removes it, and only it, while a launch during the install leaves it alone.
    void killedInstallIsCleanedUpAtTheNextLaunch()
    {
        // The other file system is needed for the case itself: install_child stops when it is
        // handed a path other than the staged one, which is the copy made for an install across
        // file systems.
        const auto otherStaging = otherFileSystemFolder();
        if (!otherStaging)
            QSKIP("No second file system at /dev/shm");
        const QString staged = otherStaging->filePath(QStringLiteral("Pelorin.app"));
        QVERIFY(makeApp(staged, {{QStringLiteral("CFBundleVersion"), QString::number(newBuild)}}, "build-11"));
        const QString apps = root() + QStringLiteral("/apps");
        // Names an install never makes, which must stay.
        const QStringList strangers{QStringLiteral(".Pelorin.app.update-not-a-uuid"),
                                    QStringLiteral(".Other.app.update-01234567-89ab-cdef-0123-456789abcdef"),
                                    QStringLiteral("Pelorin.app.update-01234567-89ab-cdef-0123-456789abcdef")};
        for (const QString &name : strangers)
            QVERIFY(QDir().mkpath(apps + QLatin1Char('/') + name));
        // This name has the full form of an install's copy, unlike the strangers above, but it is
        // a link. The cleanup must neither follow it into the user's folder nor remove it, as the
        // end of the case checks.
        const QString linkName = apps + QStringLiteral("/.Pelorin.app.update-11111111-2222-3333-4444-555555555555");
        QVERIFY(QFile::link(outside(), linkName));
        QVERIFY(writeFile(outside() + QStringLiteral("/keep"), "keep"));

        QProcess install;
        install.start(QStringLiteral(INSTALL_CHILD), {running(), staged});
        QVERIFY(install.waitForStarted());
        // The child prints the path after the copy is complete and then sleeps for good, so once a
        // line can be read the install is known to stand right before the exchange.
        QVERIFY(install.waitForReadyRead(30000));
        const QString copy = QString::fromUtf8(install.readLine().trimmed());
        QVERIFY2(copy.startsWith(apps + QStringLiteral("/.Pelorin.app.update-")), qPrintable(copy));
        QVERIFY(QFileInfo::exists(copy + QStringLiteral("/Contents/MacOS/Pelorin")));

        // Plays a second launch while the child is alive in the middle of its install.
        makeUpdater()->start();
        QVERIFY2(QFileInfo::exists(copy), "an install in progress lost its copy");

        // A kill gives the child no chance to tidy up after itself. Waiting for its end matters,
        // because a child still alive would count as an install in progress at the next launch.
        install.kill();
        QVERIFY(install.waitForFinished());
        makeUpdater()->start();
        QVERIFY(!QFileInfo::exists(copy));
        // The child was stopped before the exchange, so the running app must still be the complete
        // build 10.
        QCOMPARE(runningInfo("CFBundleVersion"), QString::number(runningBuild));
        for (const QString &name : strangers)
            QVERIFY2(QFileInfo::exists(apps + QLatin1Char('/') + name), qPrintable(name));
        QVERIFY(QFileInfo(linkName).isSymLink());
        QVERIFY(QFileInfo::exists(outside() + QStringLiteral("/keep")));
    }

    // A link where the staging root or a build's folder belongs is removed as a link: the
    // user's folder it points at keeps every file, and the update stages into a real folder.
    void stagingLinksAreRemovedNotFollowed_data()
    {
        // The text is appended to the staging root's path: empty makes the root itself the link,
        // and /11 makes a link inside a real root. The flag says whether start runs before the
        // check; without it the check alone has to deal with the link.
        QTest::addColumn<QString>("linked");
        QTest::addColumn<bool>("launched");
        QTest::newRow("staging root linked, at launch") << QString() << true;
        QTest::newRow("build folder linked, at launch") << QStringLiteral("/11") << true;
        QTest::newRow("build folder linked, at a check") << QStringLiteral("/11") << false;
    }
    void stagingLinksAreRemovedNotFollowed()
    {
        QFETCH(QString, linked);
        QFETCH(bool, launched);
        QVERIFY(publish(publication(), work(), www()));
        const QString user = outside() + QStringLiteral("/Documents");
        QVERIFY(writeFile(user + QStringLiteral("/thesis/chapter1.txt"), "chapter one"));
        QVERIFY(writeFile(user + QStringLiteral("/notes.txt"), "notes"));
        // Makes just the parent of the link, since a link cannot be created where a folder already
        // stands. For an empty suffix that is the data folder, for /11 it is the staging root.
        QVERIFY(QDir().mkpath(QFileInfo(stagingRoot() + linked).absolutePath()));
        QVERIFY(QFile::link(user, stagingRoot() + linked));
        const QStringList before = outsideStaging();

        const auto updater = makeUpdater();
        if (launched)
            updater->start();
        const UpdatePhase phase = checked(*updater);
        QCOMPARE(phase.message(), QString());
        QCOMPARE(phase.kind(), Kind::ready);
        QCOMPARE(outsideStaging(), before);
        // Compares the names at the top of the linked folder directly. The list before covers the
        // files below it as well, so a removal that followed the link would fail on either.
        QCOMPARE(QDir(user).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), strings({"notes.txt", "thesis"}));
        QVERIFY(!QFileInfo(stagingRoot()).isSymLink());
        const std::optional<QString> staged = updater->staged();
        QVERIFY(staged);
        // Canonical paths have all links resolved, so this proves that the staged app really lies
        // in the staging root and not merely under a path that reads so.
        QVERIFY2(QFileInfo(*staged).canonicalFilePath().startsWith(QFileInfo(stagingRoot()).canonicalFilePath() + u'/'),
                 qPrintable(*staged));
        QVERIFY(BundleSeal::verify(*staged, m_publicKey));
    }

    // A copy that does not fit says so in the system's words, and leaves nothing behind.
    void fullDiskIsNamed()
    {
        if (::geteuid() != 0)
            QSKIP("Mounting a small file system needs root");
        const QString small = root() + QStringLiteral("/small");
        QVERIFY(QDir().mkpath(small));
        QProcess mount;
        // 256 KiB hold the small running app but not the file of 1 MiB (1 << 20 bytes) that is
        // added to the staged one, so the copy is bound to run out of space partway.
        mount.start(QStringLiteral("mount"),
                    {str("-t"), str("tmpfs"), str("-o"), str("size=256k"), str("tmpfs"), small});
        if (!mount.waitForFinished() || mount.exitCode() != 0)
            QSKIP("Could not mount a small tmpfs");
        // A failed check returns from the slot at once, so the unmount hangs on the scope. It has
        // to happen before cleanup, which could not delete a folder that is still a mount point.
        const auto unmount = qScopeGuard([small] { QProcess::execute(QStringLiteral("umount"), {small}); });
        const QString running = small + QStringLiteral("/Pelorin.app");
        QVERIFY(makeApp(running, {{QStringLiteral("CFBundleVersion"), QString::number(runningBuild)}}, "build-10"));
        const QString staged = root() + QStringLiteral("/staged/Pelorin.app");
        QVERIFY(makeApp(staged, {{QStringLiteral("CFBundleVersion"), QString::number(newBuild)}}, "build-11"));
        QVERIFY(writeFile(staged + QStringLiteral("/Contents/Resources/large"), QByteArray(1 << 20, 'x')));

        // The check handed over accepts everything, so the copying is the one step that can fail.
        // The staged app lies outside the small mount and has to be copied into it.
        const auto replaced = BundleReplacement::replace(
            running, staged, [](const QString &) -> std::expected<void, UpdateError> { return {}; });
        QVERIFY(!replaced);
        // The system's text for the error is built here in the same way instead of being written
        // out, so the comparison also holds in another language.
        QCOMPARE(replaced.error().message,
                 str("Could not replace %1: %2").arg(running, QString::fromLocal8Bit(std::strerror(ENOSPC))));
        // The lock file is allowed to stay; the partial copy is not, as it would keep the disk
        // full.
        QCOMPARE(QDir(small).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 strings({".Pelorin.app.lock", "Pelorin.app"}));
        QVERIFY(QFileInfo::exists(staged + QStringLiteral("/Contents/Resources/large")));
    }

    void runningFolderBecomesUnwritable()
    {
        QVERIFY(publish(publication(), work(), www()));
        const auto updater = makeUpdater();
        // The check has to succeed while the folder is still writable, so that the failure belongs
        // to the install.
        QCOMPARE(checked(*updater).kind(), Kind::ready);
        if (::geteuid() == 0)
            QSKIP("Root writes to any folder");
        const QString apps = root() + QStringLiteral("/apps");
        QVERIFY(QFile::setPermissions(apps, QFile::ReadOwner | QFile::ExeOwner));
        const bool replaced = updater->replaceApp();
        // The rights are given back before the first check of the result. A failed check returns
        // at once, and the test folder could then not be deleted.
        QFile::setPermissions(apps, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!replaced);
        QCOMPARE(updater->phase(), UpdatePhase::failed(QStringLiteral("Cannot write to %1: update by hand").arg(apps)));
    }

    // The entry and size limits hold exactly at their values (100,000 entries and 20 times the
    // archive's size in the updater; small numbers here).
    void extractionLimits_data()
    {
        // The archive below has 3 entries and 10 bytes of content. The first row allows exactly
        // that, and each of the others lowers one limit by one, so an off-by-one error in either
        // comparison fails a row.
        QTest::addColumn<qint64>("entryLimit");
        QTest::addColumn<qint64>("byteLimit");
        QTest::addColumn<bool>("extracted");

        QTest::newRow("at both limits") << qint64(3) << qint64(10) << true;
        QTest::newRow("one entry too many") << qint64(2) << qint64(10) << false;
        QTest::newRow("one byte too many") << qint64(3) << qint64(9) << false;
    }

    void extractionLimits()
    {
        QFETCH(qint64, entryLimit);
        QFETCH(qint64, byteLimit);
        QFETCH(bool, extracted);
        const QString zip = work() + QStringLiteral("/limits.zip");
        QVERIFY(writeZip(zip,
                         {entry(str("Pelorin.app/"), "dir", 0755),
                          entry(str("Pelorin.app/ten"), "file", 0644, "0123456789"),
                          entry(str("Pelorin.app/empty"), "file", 0644)}));
        QFile archive(zip);
        QVERIFY(archive.open(QIODevice::ReadOnly));
        const QString folder = stagingRoot() + QStringLiteral("/limits");
        QVERIFY(QDir().mkpath(folder));
        // The limit on bytes comes before the limit on entries here, the reverse of the data
        // columns. Both are qint64, so the compiler would not notice a swap.
        QCOMPARE(bool(UpdateArchive::extract(archive.handle(), folder, byteLimit, entryLimit)), extracted);
        // The empty file is the last entry, so its presence shows that unpacking reached the end.
        // With a limit of 2 entries it is the third, and with 9 bytes the file before it already
        // breaks the limit.
        QCOMPARE(QFileInfo(folder + QStringLiteral("/Pelorin.app/empty")).exists(), extracted);
    }

    // The disk writer extends a file to the size its entry claims, so claims count against the
    // limit as data does: a few bytes of archive never become files of gigabytes. The zip reader
    // hands a fifo over as a file without data (a file shorter than its claim it refuses itself).
    void claimedSizesCountAsUnpacked_data()
    {
        // Against the limit of 1000 bytes the first row fails on its own. In the second, each 600
        // would pass alone and the sum of 1200 fails, so the claims have to be added up over all
        // entries.
        QTest::addColumn<QList<int>>("claims");
        QTest::newRow("one claim over the limit") << QList<int>{1 << 20};
        QTest::newRow("two claims over it together") << QList<int>{600, 600};
    }
    void claimedSizesCountAsUnpacked()
    {
        QFETCH(QList<int>, claims);
        QJsonArray entries{entry(str("Pelorin.app/"), "dir", 0755)};
        for (qsizetype index = 0; index < claims.size(); ++index) {
            QJsonObject claiming = entry(str("Pelorin.app/claims-%1").arg(index), "fifo", 0644);
            claiming.insert(QStringLiteral("size"), claims.at(index));
            entries.append(claiming);
        }
        const QString zip = work() + QStringLiteral("/claims.zip");
        QVERIFY(writeZip(zip, entries));
        QFile archive(zip);
        QVERIFY(archive.open(QIODevice::ReadOnly));
        const QString folder = stagingRoot() + QStringLiteral("/claims");
        QVERIFY(QDir().mkpath(folder));
        // The limit on entries is left at its default, so the one on bytes is what has to stop
        // this.
        const auto extracted = UpdateArchive::extract(archive.handle(), folder, 1000);
        QVERIFY(!extracted);
        QCOMPARE(extracted.error().reason, str("more than 1000 bytes unpacked"));
        // The size of a file counts here, not the blocks it occupies, so a file that was merely
        // extended and holds no data is seen too. In the second row a first file of 600 bytes may
        // remain.
        qint64 onDisk = 0;
        for (const QFileInfo &file : QDir(folder + QStringLiteral("/Pelorin.app")).entryInfoList(QDir::Files))
            onDisk += file.size();
        QVERIFY2(onDisk <= 1000, qPrintable(QString::number(onDisk)));
    }

    void adversarial_data()
    {
        // A row has four parts: how the publication is spoiled while it is built, how the server
        // answers, what changes in its folder after publishing, and the phase the check must end
        // in. Most rows use one of the first three and leave the others neutral.
        QTest::addColumn<PublicationChange>("change");
        QTest::addColumn<QJsonObject>("routes");
        QTest::addColumn<FolderChange>("afterPublishing");
        QTest::addColumn<UpdatePhase>("expected");

        const PublicationChange none = [](Publication &) {};
        const FolderChange nothing = [](const QString &) {};
        // Changes a field of the finished JSON, after the signature was made over the old value.
        const auto signedField = [](const char *key, QJsonValue value) {
            return PublicationChange([key, value](Publication &p) {
                p.afterSigning = [key, value](QJsonObject &json) { json.insert(QString::fromLatin1(key), value); };
            });
        };
        const auto route = [](const char *file, QJsonObject behaviour) {
            return QJsonObject{{QString::fromLatin1(file), behaviour}};
        };
        const auto body = [](const char *kind) { return QJsonObject{{QStringLiteral("body"), str(kind)}}; };
        const auto extra = [](QJsonArray entries) {
            return PublicationChange([entries](Publication &p) { p.extraEntries = entries; });
        };
        const auto afterSeal = [](std::function<void(const QString &)> change) {
            return PublicationChange([change](Publication &p) { p.afterSeal = change; });
        };
        // A filled info is used by publish as it is, in place of the right values. The build is
        // passed as text so that a row can give a spelling such as 011. The app is sealed
        // afterwards, so its seal stays valid.
        const auto info = [](const QString &identifier, const QString &build) {
            return PublicationChange([identifier, build](Publication &p) {
                p.info = {{QStringLiteral("CFBundleIdentifier"), identifier},
                          {QStringLiteral("CFBundleVersion"), build}};
            });
        };
        // Runs after the manifest has been signed, so size and digest still describe the archive
        // as it was before the change.
        const auto served = [](std::function<void(QByteArray &)> change) {
            return PublicationChange([change](Publication &p) { p.servedArchive = change; });
        };
        const QString bundleID = UpdateSignature::bundleID();
        const QByteArray otherKey = Ed25519::newPrivateKey().value();
        // The test folder exists only once a row runs.
        const auto outsideEntries = [this](std::function<QJsonArray(const QString &outsideFolder)> entries) {
            // The path of the outside folder is worked out when the row runs, inside the inner
            // function, and not while the table is built.
            return PublicationChange([this, entries](Publication &p) { p.extraEntries = entries(outside()); });
        };
        const QString zip = QStringLiteral("Pelorin-11.zip");

        // The manifest.
        QTest::newRow("version changed after signing")
            << signedField("version", str("11.1")) << QJsonObject() << nothing << UpdatePhase::failed(notSigned);
        QTest::newRow("build changed after signing")
            << signedField("build", 12) << QJsonObject() << nothing << UpdatePhase::failed(notSigned);
        QTest::newRow("size changed after signing")
            << signedField("size", 12345) << QJsonObject() << nothing << UpdatePhase::failed(notSigned);
        QTest::newRow("digest changed after signing")
            << signedField("sha256", str("0000000000000000000000000000000000000000000000000000000000000000"))
            << QJsonObject() << nothing << UpdatePhase::failed(notSigned);
        QTest::newRow("minimum system changed after signing")
            << signedField("minimumSystem", str("2.1")) << QJsonObject() << nothing << UpdatePhase::failed(notSigned);
        QTest::newRow("notes changed after signing") << signedField("notes", str("Slower conversions")) << QJsonObject()
                                                     << nothing << UpdatePhase::failed(notSigned);
        QTest::newRow("notes removed after signing")
            << signedField("notes", QJsonValue::Null) << QJsonObject() << nothing << UpdatePhase::failed(notSigned);
        QTest::newRow("signature not base64") << signedField("signature", str("not base64!")) << QJsonObject()
                                              << nothing << UpdatePhase::failed(notSigned);
        QTest::newRow("signed with another key")
            << PublicationChange([otherKey](Publication &p) { p.manifestKey = otherKey; }) << QJsonObject() << nothing
            << UpdatePhase::failed(notSigned);
        // Build 10 is offered to an app of build 10. The version text still says 11.0, so this
        // also shows that the build number decides and not the version.
        QTest::newRow("same build") << PublicationChange([](Publication &p) { p.build = runningBuild; })
                                    << QJsonObject() << nothing << UpdatePhase::upToDate();
        QTest::newRow("older build") << PublicationChange([](Publication &p) { p.build = runningBuild - 1; })
                                     << QJsonObject() << nothing << UpdatePhase::olderOffered(olderOffered);
        // The offered 11 is newer than the running 10 but older than the 12 noted here, so the
        // update is refused. The note is made in the last hook because the preferences exist only
        // while a row runs.
        QTest::newRow("below the highest build ever verified")
            << none << QJsonObject()
            << FolderChange([this](const QString &) { m_preferences->setHighestVerifiedBuild(newBuild + 1); })
            << UpdatePhase::olderOffered(olderOffered);
        // A server without a manifest counts as one that has nothing new, not as an error.
        QTest::newRow("no manifest published") << none << QJsonObject() << FolderChange([](const QString &folder) {
            QFile::remove(folder + QStringLiteral("/latest.json"));
        }) << UpdatePhase::upToDate();
        QTest::newRow("manifest not JSON") << none << QJsonObject() << FolderChange([](const QString &folder) {
            writeFile(folder + QStringLiteral("/latest.json"), "<html>It works</html>");
        }) << UpdatePhase::failed(invalidResponse);
        // The expected message is the one for an invalid response and not the one for the
        // deadline, so the updater has to give up on an answer that keeps growing before its time
        // runs out.
        QTest::newRow("endless manifest")
            << none << route("latest.json", body("endless")) << nothing << UpdatePhase::failed(invalidResponse);
        QTest::newRow("manifest answered 500")
            << none << route("latest.json", {{QStringLiteral("status"), 500}}) << nothing
            << UpdatePhase::failed(str("The update server returned an error"));
        QTest::newRow("stalled manifest")
            << none << route("latest.json", body("stall")) << nothing << UpdatePhase::failed(notAnswered);
        // Bytes keep coming here, unlike in the stalled row, and the outcome must be the same:
        // progress does not extend the deadline.
        QTest::newRow("manifest dripping a byte every half second")
            << none << route("latest.json", body("drip")) << nothing << UpdatePhase::failed(notAnswered);
        // The requirement is set before signing, so the signature is good and the refusal comes
        // from comparing the system's version.
        QTest::newRow("needs a newer C library") << PublicationChange([](Publication &p) {
            p.beforeSigning = [](UpdateManifest &m) { m.minimumSystem = str("999"); };
        }) << QJsonObject() << nothing << UpdatePhase::failed(str("Version 11.0 requires glibc 999"));
        // Hand-signed: the publisher itself takes ASCII digits only. Read as 0.0 it would pass.
        QTest::newRow("minimum system in Arabic-Indic digits") << PublicationChange([](Publication &p) {
            // The characters are the digits of 2.99 in another script. The message repeats them as
            // they were given.
            p.beforeSigning = [](UpdateManifest &m) { m.minimumSystem = str("\u0662.\u0669\u0669"); };
        }) << QJsonObject() << nothing << UpdatePhase::failed(str("Version 11.0 requires glibc \u0662.\u0669\u0669"));

        // The download.
        QTest::newRow("archive missing") << none << QJsonObject() << FolderChange([zip](const QString &folder) {
            QFile::remove(folder + QLatin1Char('/') + zip);
        }) << UpdatePhase::failed(notProvided);
        // An archive without end passes the signed size, which is a mismatch and not a slow
        // download.
        QTest::newRow("endless archive") << none << route("Pelorin-11.zip", body("endless")) << nothing
                                         << UpdatePhase::failed(mismatch);
        QTest::newRow("stalled archive") << none << route("Pelorin-11.zip", body("stall")) << nothing
                                         << UpdatePhase::failed(tooSlow);
        // Two bytes a second are far below the 4000 asked for, so a trickle is treated like a
        // stall.
        QTest::newRow("archive dripping a byte every half second")
            << none << route("Pelorin-11.zip", body("drip")) << nothing << UpdatePhase::failed(tooSlow);
        QTest::newRow("archive one byte longer") << served([](QByteArray &a) { a.append('x'); }) << QJsonObject()
                                                 << nothing << UpdatePhase::failed(mismatch);
        QTest::newRow("archive one byte shorter")
            << served([](QByteArray &a) { a.chop(1); }) << QJsonObject() << nothing << UpdatePhase::failed(mismatch);
        // Flipping one bit in the middle leaves the length as signed, so the digest is what has to
        // catch this, unlike in the two rows before.
        QTest::newRow("archive with other bytes")
            << served([](QByteArray &a) { a[a.size() / 2] = char(a[a.size() / 2] ^ 1); }) << QJsonObject() << nothing
            << UpdatePhase::failed(mismatch);

        // The archive's entries.
        QTest::newRow("entry climbing out") << extra({entry(str("../../../../escaped"), "file", 0644, "x")})
                                            << QJsonObject() << nothing << UpdatePhase::failed(cannotExtract);
        QTest::newRow("absolute entry") << outsideEntries([](const QString &outsideFolder) {
            return QJsonArray{entry(outsideFolder + QStringLiteral("/escaped"), "file", 0644, "x")};
        }) << QJsonObject() << nothing << UpdatePhase::failed(cannotExtract);
        QTest::newRow("write through an escaping link") << outsideEntries([](const QString &outsideFolder) {
            // The order of the entries matters: the link has to be unpacked first for the file
            // after it to be written through it into the outside folder.
            return QJsonArray{
                entry(str("Pelorin.app/Contents/Resources/out"), "link", 0777, QFile::encodeName(outsideFolder)),
                entry(str("Pelorin.app/Contents/Resources/out/escaped"), "file", 0644, "x")};
        }) << QJsonObject() << nothing << UpdatePhase::failed(cannotExtract);
        // The zip reader hands a fifo over as an empty regular file, which the seal does not list.
        QTest::newRow("fifo") << extra({entry(str("Pelorin.app/Contents/Resources/pipe"), "fifo", 0644)})
                              << QJsonObject() << nothing << UpdatePhase::failed(damaged);
        // The leading 4 in the octal mode is the set-uid bit. The extraction refuses it, before
        // the seal is looked at.
        QTest::newRow("set-uid file") << extra(
            {entry(str("Pelorin.app/Contents/MacOS/helper"), "file", 04755, "#!/bin/sh\n")})
                                      << QJsonObject() << nothing << UpdatePhase::failed(cannotExtract);
        // The first copy would win in one reader and the last in another.
        QTest::newRow("a name given twice")
            << extra({entry(str("Pelorin.app/Contents/Resources/notes.txt"), "file", 0644, "Other notes\n")})
            << QJsonObject() << nothing << UpdatePhase::failed(cannotExtract);
        QTest::newRow("a file beside the app folder") << extra({entry(str("README.txt"), "file", 0644, "x")})
                                                      << QJsonObject() << nothing << UpdatePhase::failed(notPelorin);
        // Another reader would unpack Info.plisx where this one unpacks Info.plist.
        QTest::newRow("directory and entry name a file differently") << PublicationChange([](Publication &p) {
            p.zipped = [](QByteArray &archive) {
                // The two names are equally long, as the rename requires. It is done before size
                // and digest are taken, so the manifest fits the altered archive and the
                // extraction itself has to notice the contradiction.
                renameInDirectoryOnly(archive, "Pelorin.app/Contents/Info.plist", "Pelorin.app/Contents/Info.plisx");
            };
        }) << QJsonObject() << nothing << UpdatePhase::failed(cannotExtract);
        // 8 MiB of zeros shrink to very little. To stay within 20 times its own size the archive
        // would have to be about 419,000 bytes long.
        QTest::newRow("unpacks to over 20 times its size")
            << extra({entry(str("Pelorin.app/Contents/Resources/zeros"), "file", 0644, QByteArray(8 << 20, '\0'))})
            << QJsonObject() << nothing << UpdatePhase::failed(cannotExtract);

        // The app folder.
        QTest::newRow("app folder named otherwise")
            << PublicationChange([](Publication &p) { p.bundleName = str("Other.app"); }) << QJsonObject() << nothing
            << UpdatePhase::failed(notPelorin);
        QTest::newRow("other identifier")
            << info(str("org.example.Other"), str("11")) << QJsonObject() << nothing << UpdatePhase::failed(notPelorin);
        // Read as a number this is 11, so the text in Info.plist must be compared strictly.
        QTest::newRow("build with a leading zero")
            << info(bundleID, str("011")) << QJsonObject() << nothing << UpdatePhase::failed(notPelorin);
        // The signed manifest says 11 and the sealed app says 12. Both are valid by themselves,
        // and the disagreement is the reason to refuse.
        QTest::newRow("other build in Info.plist")
            << info(bundleID, str("12")) << QJsonObject() << nothing << UpdatePhase::failed(notPelorin);
        QTest::newRow("file added after sealing") << afterSeal([](const QString &app) {
            writeFile(app + QStringLiteral("/Contents/Resources/extra.txt"), "extra");
        }) << QJsonObject() << nothing << UpdatePhase::failed(damaged);
        QTest::newRow("file removed after sealing") << afterSeal([](const QString &app) {
            QFile::remove(app + QStringLiteral("/Contents/Resources/notes.txt"));
        }) << QJsonObject() << nothing << UpdatePhase::failed(damaged);
        QTest::newRow("file changed after sealing") << afterSeal([](const QString &app) {
            writeFile(app + QStringLiteral("/Contents/Resources/notes.txt"), "changed");
        }) << QJsonObject() << nothing << UpdatePhase::failed(damaged);
        // From Contents/Resources, two steps up reach the app folder and the third leaves it. The
        // extraction lets this link pass, and the check of the seal rejects it.
        QTest::newRow("link out of the app") << afterSeal([](const QString &app) {
            QFile::link(QStringLiteral("../../.."), app + QStringLiteral("/Contents/Resources/up"));
        }) << QJsonObject() << nothing << UpdatePhase::failed(damaged);
        QTest::newRow("seal removed") << afterSeal([](const QString &app) {
            QDir(app + QStringLiteral("/Contents/_CodeSignature")).removeRecursively();
        }) << QJsonObject() << nothing << UpdatePhase::failed(damaged);
        // The manifest is still signed with the right key, so this shows that the seal is checked
        // on its own and a good manifest does not vouch for it.
        QTest::newRow("sealed with another key")
            << PublicationChange([otherKey](Publication &p) { p.sealKey = otherKey; }) << QJsonObject() << nothing
            << UpdatePhase::failed(damaged);
    }

    // Each ends in its message, leaves the running app as it was, stages nothing, leaves nothing
    // of its attempt in the staging root and writes nothing outside it.
    void adversarial()
    {
        QFETCH(PublicationChange, change);
        QFETCH(QJsonObject, routes);
        QFETCH(FolderChange, afterPublishing);
        QFETCH(UpdatePhase, expected);

        Publication published = publication();
        // The order of these steps matters: the publication is spoiled before it is built, the
        // routes are set before the first request, and the last hook needs the published files in
        // place.
        change(published);
        QVERIFY(publish(published, work(), www()));
        m_server->setRoutes(routes);
        afterPublishing(www());
        // Together with the list of paths and sizes, this catches a change inside the running app
        // that keeps the length of its files.
        const QByteArray runningSeal = BundleSeal::resources(running()).value();
        const QStringList before = outsideStaging();

        const auto updater = makeUpdater();
        const UpdatePhase phase = checked(*updater);
        QCOMPARE(phase.kind(), expected.kind());
        if (expected.message().endsWith(QStringLiteral(": ")))
            QVERIFY2(phase.message().startsWith(expected.message()), qPrintable(phase.message()));
        else
            QCOMPARE(phase.message(), expected.message());
        QCOMPARE(updater->staged(), std::nullopt);
        // A staging root that does not exist gives an empty list as well, so refusals that come
        // before anything is staged pass here too.
        QCOMPARE(QDir(stagingRoot()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(!updater->replaceApp());
        // Automatic installs are allowed on purpose: with permission given, the lack of a staged
        // app is what has to keep installAtQuit from acting.
        m_preferences->setInstallUpdatesAutomatically(true);
        updater->installAtQuit();
        // The outcome of the check must stay on show and not be overwritten by the two attempts to
        // install.
        QCOMPARE(updater->phase(), phase);
        QCOMPARE(BundleSeal::resources(running()).value(), runningSeal);
        QCOMPARE(outsideStaging(), before);
    }
};

// The updater, the server process and the waiting for signals need an event loop but no windows,
// so an application without a user interface is enough. The class is declared in a source file, so
// moc's output has to be included below it.
QTEST_GUILESS_MAIN(tst_UpdateFlow)
#include "tst_UpdateFlow.moc"
