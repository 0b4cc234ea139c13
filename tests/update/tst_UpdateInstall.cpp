#include "PublishedAppFixture.h"
#include "SmallFileSystem.h"
#include "TestHelpers.h"

#include "core/BundleSeal.h"
#include "core/UpdateBundle.h"
#include "core/UpdatePublicKey.h"
#include "settings/Preferences.h"
#include "update/BundleReplacement.h"
#include "update/UpdatePhase.h"
#include "update/Updater.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

using namespace UpdatePublication;
using Kind = UpdatePhase::Kind;

// Staging and installing: what two copies of Pelorin do at once, and what is checked against what is put in
// place, with real processes, a real server and sealed app folders.
class tst_UpdateInstall
    : public QObject
    , protected PublishedAppFixture
{
    Q_OBJECT

private:
    // The build of the app folder at `path` when it is a complete sealed build, else a text that
    // says what is wrong with it.
    QString sealedBuild(const QString &path) const
    {
        const auto key = UpdatePublicKey::fromBytes(m_publicKey);
        for (const qint64 build : {runningBuild, newBuild}) {
            if (UpdateBundle::check(path, build, *key))
                return QString::number(build);
        }
        const auto checked = UpdateBundle::check(path, runningBuild, *key);
        return QStringLiteral("broken: ") + checked.error().detail;
    }

    std::unique_ptr<Updater> makeUpdater(const QString &staging = {})
    {
        return std::make_unique<Updater>(m_preferences.get(), environment(staging));
    }

    QStringList stagingEntries() const
    {
        return QDir(stagingRoot()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    static QString readLine(QProcess &process)
    {
        while (!process.canReadLine() && process.waitForReadyRead(60000)) {}
        return QString::fromUtf8(process.readLine().trimmed());
    }

private slots:
    void initTestCase() { makeKeys(); }

    void init() { QVERIFY(setUp()); }

    void cleanup() { tearDown(); }

    // Two copies of the same user (two sessions, each with its own bus) staged the same build and
    // are told to quit at the same moment: at most one installs, and the app folder is a complete
    // sealed build after every round, never a mix or a half-removed tree.
    void twoCopiesQuittingAtOnce()
    {
        // Large enough that the two final checks overlap: a check takes a while, as a real
        // program's does.
        Publication published = publication();
        published.beforeSeal = [](const QString &app) {
            QByteArray large(8 << 20, Qt::Uninitialized);
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(large.data()), large.size() / 4);
            writeFile(app + QStringLiteral("/Contents/Resources/large"), large);
        };
        QVERIFY(publish(published, work(), www()));
        constexpr int rounds = 12;
        int installed = 0;
        for (int round = 0; round < rounds; ++round) {
            QVERIFY(QDir(running()).removeRecursively());
            QVERIFY(makeSealedApp(running(), runningBuild));
            std::array<QProcess, 2> copies;
            for (qsizetype index = 0; index < qsizetype(copies.size()); ++index) {
                QProcess &copy = copies.at(size_t(index));
                copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
                copy.start(QStringLiteral(UPDATE_RACE_CHILD),
                           {running(), stagingRoot(), m_server->address().toString(),
                            root() + QStringLiteral("/settings-%1.json").arg(index)});
                QVERIFY(copy.waitForStarted());
                // The second copy stages while the first one keeps its update staged.
                const QString ready = readLine(copy);
                QVERIFY2(ready.startsWith(QStringLiteral("ready ")), qPrintable(ready));
            }
            // Both told at once: a write waits in QProcess's buffer until it is flushed.
            for (QProcess &copy : copies)
                copy.write("go\n");
            for (QProcess &copy : copies)
                QVERIFY(copy.waitForBytesWritten(10000));
            QStringList outcomes;
            for (QProcess &copy : copies) {
                QVERIFY(copy.waitForFinished(60000));
                QCOMPARE(copy.exitCode(), 0);
                outcomes.append(readLine(copy));
                if (outcomes.last().startsWith(QString::number(int(UpdatePhase::Kind::installing))))
                    ++installed;
            }
            const QString build = sealedBuild(running());
            QVERIFY2(build == QString::number(runningBuild) || build == QString::number(newBuild),
                     qPrintable(QStringLiteral("round %1: %2 (%3)").arg(round).arg(build, outcomes.join(u'|'))));
        }
        QVERIFY2(installed >= rounds, qPrintable(QString::number(installed)));
    }

    // A process of this user that puts another app at the staged path right after the final
    // check gets nothing installed: the check and the exchange are of the folder this process
    // moved the staged app into, not of whatever the staged path names by then.
    void stagedPathSwappedAfterTheFinalCheck()
    {
        const QString attempt = stagingRoot() + QStringLiteral("/11.attempt");
        const QString staged = attempt + QStringLiteral("/Pelorin.app");
        QVERIFY(makeSealedApp(staged, newBuild));
        const QString spoiled = root() + QStringLiteral("/spoiled/Pelorin.app");
        QVERIFY(makeSealedApp(spoiled, newBuild));
        QVERIFY(writeFile(spoiled + QStringLiteral("/Contents/MacOS/Pelorin"), "#!/bin/sh\necho spoiled\n"));
        const auto key = UpdatePublicKey::fromBytes(m_publicKey);
        const auto checkThenSwap = [&](const QString &candidate) -> std::expected<void, UpdateError> {
            const auto checked = UpdateBundle::check(candidate, newBuild, *key);
            if (QFileInfo::exists(staged))
                QDir().rename(staged, attempt + QStringLiteral("/genuine.app"));
            QDir().rename(spoiled, staged);
            if (!checked)
                return std::unexpected(UpdateError{UpdateError::Kind::invalidSeal, checked.error().detail});
            return {};
        };
        const auto replaced = BundleReplacement::replace(running(), staged, checkThenSwap);
        QVERIFY2(replaced, qPrintable(replaced ? QString() : replaced.error().message));
        QCOMPARE(sealedBuild(running()), QString::number(newBuild));
    }

    void refusedNewerBuildRaisesNoFloor_data()
    {
        QTest::addColumn<qint64>("build");
        QTest::addColumn<std::function<void(Publication &)>>("spoil");
        QTest::newRow("far-future build with a junk archive")
            << qint64(4000000000) << std::function<void(Publication &)>([](Publication &p) {
                   p.servedArchive = [](QByteArray &archive) { archive.fill('x'); };
               });
        QTest::newRow("newer build for a C library this system lacks")
            << qint64(12) << std::function<void(Publication &)>([](Publication &p) {
                   p.beforeSigning = [](UpdateManifest &m) { m.minimumSystem = QStringLiteral("2.99"); };
               });
    }

    // A signed manifest whose build never staged does not count as verified: the genuine build
    // the server offers afterwards (also after a relaunch) is installed, not called older.
    void refusedNewerBuildRaisesNoFloor()
    {
        QFETCH(qint64, build);
        QFETCH(std::function<void(Publication &)>, spoil);
        Publication refused = publication();
        refused.build = build;
        spoil(refused);
        QVERIFY(publish(refused, work(), www()));
        QCOMPARE(checked(*makeUpdater()).kind(), Kind::failed);
        QCOMPARE(m_preferences->highestVerifiedBuild(), 0);

        QVERIFY(QDir(work()).removeRecursively());
        QVERIFY(publish(publication(), work(), www()));
        const auto relaunched = makeUpdater();
        relaunched->start();
        QCOMPARE(checked(*relaunched).kind(), Kind::ready);
        QVERIFY(relaunched->replaceApp());
        QCOMPARE(sealedBuild(running()), QString::number(newBuild));
        QCOMPARE(m_preferences->highestVerifiedBuild(), newBuild);
    }

    void fullStagingDiskIsNamed_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("the archive does not fit") << qint64(256 * 1024) << QStringLiteral("Could not write STAGING/11.")
                                                  << QStringLiteral("/Pelorin.zip: NOSPACE");
        QTest::newRow("the unpacked app does not fit")
            << qint64(1536 * 1024) << QStringLiteral("Could not unpack the update: NOSPACE") << QString();
    }

    // A disk that fills up while the update is staged is named as such, never as a damaged app,
    // and what was written of the attempt goes at once.
    void fullStagingDiskIsNamed()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, start);
        QFETCH(QString, end);
        const QString small = root() + QStringLiteral("/small");
        const SmallFileSystem full(small, bytes);
        if (!full.isMounted())
            QSKIP(qPrintable(full.skipReason()));
        Publication published = publication();
        published.beforeSeal = [](const QString &app) {
            QByteArray large(1 << 20, Qt::Uninitialized);
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(large.data()), large.size() / 4);
            writeFile(app + QStringLiteral("/Contents/Resources/large"), large);
        };
        QVERIFY(publish(published, work(), www()));
        const QString staging = small + QStringLiteral("/Update");
        const QString noSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));
        const UpdatePhase phase = checked(*makeUpdater(staging));
        QCOMPARE(phase.kind(), Kind::failed);
        const auto filled = [&](QString text) {
            return text.replace(QStringLiteral("STAGING"), staging).replace(QStringLiteral("NOSPACE"), noSpace);
        };
        QVERIFY2(phase.message().startsWith(filled(start)) && phase.message().endsWith(filled(end)),
                 qPrintable(phase.message()));
        QCOMPARE(QDir(staging).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // An install that fails at quit is said at the next launch, in the status and once for the
    // banner; the schedule does not download that build again while the app folder stays as it
    // was, but does once it changed, and a check the person asks for always does.
    void failedInstallIsSaidAtTheNextLaunch()
    {
        QVERIFY(publish(publication(), work(), www()));
        m_preferences->setInstallUpdatesAutomatically(true);
        auto quitting = makeUpdater();
        QCOMPARE(checked(*quitting).kind(), Kind::ready);
        QVERIFY(QDir(*quitting->staged()).removeRecursively());
        quitting->installAtQuit();
        const QString reason = quitting->phase().message();
        QVERIFY2(reason.startsWith(QStringLiteral("Could not replace %1: ").arg(running())), qPrintable(reason));
        quitting.reset();

        const QString said = QStringLiteral("Version 11.0 could not be installed: ") + reason;
        const auto launched = makeUpdater();
        launched->start();
        QCOMPARE(launched->phase(), UpdatePhase::failed(said));
        QCOMPARE(launched->takeInstallFailure(), std::optional(said));
        QCOMPARE(launched->takeInstallFailure(), std::nullopt);
        const qsizetype before = m_server->requestedPaths().size();
        QSignalSpy ended(launched.get(), &Updater::lastCheckChanged);
        launched->tick();
        QVERIFY(ended.wait(60000));
        QCOMPARE(launched->phase(), UpdatePhase::failed(said));
        QCOMPARE(m_server->requestedPaths().mid(before), QStringList{QStringLiteral("/latest.json")});
        QCOMPARE(checked(*launched).kind(), Kind::ready);
        QCOMPARE(m_server->requestedPaths().mid(before).size(), 3);

        // The next launch says nothing new, and with the app folder changed it tries again.
        QVERIFY(QFile::setPermissions(running(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const auto changed = makeUpdater();
        changed->start();
        QCOMPARE(changed->takeInstallFailure(), std::nullopt);
        QSignalSpy changedEnded(changed.get(), &Updater::lastCheckChanged);
        changed->tick();
        QVERIFY(changedEnded.wait(60000));
        QCOMPARE(changed->phase().kind(), Kind::ready);
        QVERIFY(changed->replaceApp());
        QCOMPARE(m_preferences->failedInstall(), QString());
        QCOMPARE(makeUpdater()->takeInstallFailure(), std::nullopt);
    }

    // An app folder that cannot be moved out of its place cannot be updated, however writable
    // its parent is.
    void appFolderItselfMustBeReplaceable()
    {
        const bool root = ::geteuid() == 0;
        // Root writes through permission bits, not through the immutable flag.
        const auto run = [](const QString &program, const QStringList &arguments) {
            return QProcess::execute(program, arguments) == 0;
        };
        if (root)
            QVERIFY(run(QStringLiteral("chattr"), {QStringLiteral("+i"), running()}));
        else
            QVERIFY(QFile::setPermissions(running(), QFile::ReadOwner | QFile::ExeOwner));
        const auto restore = qScopeGuard([&] {
            if (root)
                run(QStringLiteral("chattr"), {QStringLiteral("-i"), running()});
            QFile::setPermissions(running(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        QCOMPARE(makeUpdater()->cannotUpdate(),
                 std::optional(QStringLiteral("Cannot write to %1: update by hand").arg(running())));
    }

    // What an earlier attempt left in the build's folder and cannot be removed (a tree deeper than
    // a path can name, a folder without write permission) never stands in the way of staging the
    // genuine build again, however often.
    void stubbornLeftoversDoNotBlockTheBuild()
    {
        QVERIFY(publish(publication(), work(), www()));
        const QString leftover = stagingRoot() + QStringLiteral("/11/Pelorin.app/Contents/Resources");
        QVERIFY(QDir().mkpath(leftover + QStringLiteral("/stuck")));
        QVERIFY(writeFile(leftover + QStringLiteral("/stuck/file"), "left over"));
        QVERIFY(QFile::setPermissions(leftover + QStringLiteral("/stuck"), QFile::ReadOwner | QFile::ExeOwner));
        const auto restore = qScopeGuard([leftover] {
            QFile::setPermissions(leftover + QStringLiteral("/stuck"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        int fd = ::open(QFile::encodeName(leftover).constData(), O_RDONLY | O_DIRECTORY);
        const QByteArray name(200, 'd');
        for (int depth = 0; depth < 25 && fd >= 0; ++depth) {
            QVERIFY(::mkdirat(fd, name.constData(), 0700) == 0);
            const int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY);
            ::close(fd);
            fd = next;
        }
        QVERIFY(fd >= 0);
        ::close(fd);

        for (int launch = 0; launch < 2; ++launch) {
            const auto updater = makeUpdater();
            updater->start();
            QCOMPARE(checked(*updater).kind(), Kind::ready);
            QVERIFY(BundleSeal::verify(*updater->staged(), m_publicKey));
        }
    }

    // A refused archive leaves nothing of its attempt behind, and neither does an install.
    void attemptsLeaveNothingBehind()
    {
        Publication junk = publication();
        junk.afterSeal = [](const QString &app) {
            writeFile(app + QStringLiteral("/Contents/Resources/notes.txt"), "changed");
        };
        QVERIFY(publish(junk, work(), www()));
        const auto refused = makeUpdater();
        QCOMPARE(checked(*refused).kind(), Kind::failed);
        QCOMPARE(stagingEntries(), QStringList());

        QVERIFY(QDir(work()).removeRecursively());
        QVERIFY(publish(publication(), work(), www()));
        const auto updater = makeUpdater();
        QCOMPARE(checked(*updater).kind(), Kind::ready);
        QVERIFY(updater->replaceApp());
        QCOMPARE(sealedBuild(running()), QString::number(newBuild));
        QCOMPARE(stagingEntries(), QStringList());
    }
};

QTEST_GUILESS_MAIN(tst_UpdateInstall)
#include "tst_UpdateInstall.moc"
