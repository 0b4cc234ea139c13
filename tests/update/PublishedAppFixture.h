#pragma once

#include "AppCopyEnvironment.h"
#include "UpdatePublication.h"
#include "UpdateServer.h"

#include "core/BundleSeal.h"
#include "core/Ed25519.h"
#include "core/StrictBase64.h"
#include "settings/Preferences.h"
#include "settings/SettingsFile.h"
#include "update/UpdatePhase.h"
#include "update/Updater.h"

#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

// Shown by QCOMPARE of two phases: the kind's number and the message.
inline char *toString(const UpdatePhase &phase)
{
    const QByteArray text = QByteArray::number(int(phase.kind())) + ' ' + phase.message().toUtf8();
    return qstrdup(text.constData());
}

// What the tests of a real update share: a key pair that seals and signs, a test folder holding a
// sealed running app of build 10, a real update server over its `www` folder, the publisher's
// `work` folder and the preferences an updater keeps there. The test's initTestCase calls
// `makeKeys`, its init `setUp` and its cleanup `tearDown`.
class PublishedAppFixture
{
protected:
    static constexpr qint64 runningBuild = 10;
    static constexpr qint64 newBuild = 11;

    QByteArray m_privateKey;
    QByteArray m_publicKey;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<UpdateServer> m_server;

    QString root() const { return m_dir->path(); }
    QString running() const { return root() + QStringLiteral("/apps/Pelorin.app"); }
    QString www() const { return root() + QStringLiteral("/www"); }
    QString work() const { return root() + QStringLiteral("/work"); }
    QString stagingRoot() const { return root() + QStringLiteral("/data/Pelorin/Update"); }
    // The file the test apps' executables append their build's name to.
    QString marker() const { return root() + QStringLiteral("/relaunched"); }

    // Build 11, sealed and signed with the test key.
    UpdatePublication::Publication publication() const
    {
        UpdatePublication::Publication published;
        published.build = newBuild;
        published.version = QStringLiteral("11.0");
        published.sealKey = m_privateKey;
        published.manifestKey = m_privateKey;
        return published;
    }

    // A sealed app folder of `build` at `path`, carrying the update key.
    bool makeSealedApp(const QString &path, qint64 build) const
    {
        return UpdatePublication::makeApp(
                   path,
                   {{QStringLiteral("CFBundleIdentifier"), UpdateSignature::bundleID()},
                    {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("%1.0").arg(build)},
                    {QStringLiteral("CFBundleVersion"), QString::number(build)},
                    {QStringLiteral("PelorinUpdateKey"), QString::fromLatin1(StrictBase64::encode(m_publicKey))}},
                   "build-" + QByteArray::number(build))
            && BundleSeal::seal(path, m_privateKey);
    }

    // What an updater of the running app needs, staging under `staging` (the staging root when
    // empty), with deadlines short enough for a test.
    UpdaterEnvironment environment(const QString &staging) const
    {
        using namespace std::chrono_literals;
        UpdaterEnvironment environment =
            appCopyEnvironment(running(), staging.isEmpty() ? stagingRoot() : staging, m_server->address());
        environment.manifestDeadline = 1500ms;
        environment.downloadSpeedWindow = 1500ms;
        return environment;
    }

    // The phase a check ends in.
    static UpdatePhase checked(Updater &updater)
    {
        QSignalSpy ended(&updater, &Updater::lastCheckChanged);
        updater.check();
        if (!ended.wait(60000))
            return UpdatePhase::failed(QStringLiteral("the check did not end"));
        return updater.phase();
    }

    void makeKeys()
    {
        qunsetenv("PELORIN_SERVER");
        m_privateKey = Ed25519::newPrivateKey().value();
        m_publicKey = Ed25519::publicKey(m_privateKey).value();
    }

    // A new test folder with the running app, the server and the preferences; false when any of
    // them could not be made.
    bool setUp()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid())
            return false;
        for (const QString &folder : {www(), work(), root() + QStringLiteral("/data/Pelorin")}) {
            if (!QDir().mkpath(folder))
                return false;
        }
        if (!makeSealedApp(running(), runningBuild))
            return false;
        qputenv("PELORIN_TEST_MARKER", QFile::encodeName(marker()));
        m_settings = SettingsFile::open(root() + QStringLiteral("/settings.json"));
        m_preferences = std::make_unique<Preferences>(m_settings.get());
        m_server = std::make_unique<UpdateServer>(www());
        return m_server->isRunning();
    }

    void tearDown()
    {
        m_server.reset();
        m_preferences.reset();
        m_settings.reset();
        m_dir.reset();
    }
};
