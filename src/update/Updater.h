#pragma once

#include "core/UpdateBundleError.h"
#include "core/UpdateManifest.h"
#include "core/UpdatePublicKey.h"
#include "update/UpdateError.h"
#include "update/UpdatePhase.h"
#include "update/UpdaterEnvironment.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <expected>
#include <memory>
#include <optional>

class Preferences;
class QNetworkAccessManager;
class StagingFolder;
struct FailedInstall;

// Keeps this copy of Pelorin up to date: decides whether it can update itself, checks the update
// server shortly after launch, on a timer and after every wake, downloads a newer signed build,
// proves it is the one the manifest describes, stages it, and puts it in place of the running app
// folder when asked to (or at quit). Lives on the GUI thread for the life of the process.
class Updater : public QObject
{
    Q_OBJECT
    Q_PROPERTY(UpdatePhase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QDateTime lastCheck READ lastCheck NOTIFY lastCheckChanged)

public:
    using Phase = UpdatePhase;

    // `preferences` is shared with the rest of the application and must outlive the updater.
    // Construction schedules nothing.
    Updater(Preferences *preferences, UpdaterEnvironment environment, QObject *parent = nullptr);
    ~Updater() override;

    Phase phase() const { return m_phase; }
    // When the last check ended, successfully or not; invalid before the first one.
    QDateTime lastCheck() const { return m_lastCheck; }
    Preferences *preferences() const { return m_preferences; }

    // From the running app's Info.plist, read once: none and 0 when missing or unusable.
    std::optional<QString> version() const { return m_version; }
    qint64 build() const { return m_build; }

    // Why this copy cannot update itself, or none when it can. Computed afresh at every call.
    std::optional<QString> cannotUpdate() const;

    // The validated app folder waiting to be installed.
    std::optional<QString> staged() const { return m_staged; }

    // The update server: PELORIN_SERVER when it holds an address, else the built-in one.
    QUrl serverAddress() const;

    // Called once when the application has finished launching: deletes the staging root and,
    // when this copy can update itself, checks 10 s later, ticks every 600 s and after every wake.
    void start();
    // Checks when the last check is old enough: 30 minutes after a failure, 6 hours otherwise.
    void tick();
    // Starts a check unless this copy cannot update, or an update is being downloaded, is staged
    // or installed. Asked while a check waits for the manifest, it runs once that one has ended.
    void check();

    // Puts the staged app folder in place of the running one. True when it did. A failure is
    // remembered across launches (see installFailure()).
    bool replaceApp();
    // replaceApp(), then a relaunch once this process has ended, then a quit.
    void installAndRestart();
    // For the application's quit path: installs a staged update when the person allows it.
    void installAtQuit();

    // "Version X could not be installed: reason" once for the last failed install, for the
    // window's banner at the next launch; none afterwards, and none when nothing failed. The
    // status says it as well (start() makes it the failed phase), and the schedule does not
    // download that build again while the app folder stays as it was; a check the person asks
    // for does.
    std::optional<QString> takeInstallFailure();

    // Extracts the verified archive open at `archiveFd` into `folder`, then checks that
    // `folder`/Pelorin.app is Pelorin build `build` sealed under `publicKey`, as the publisher
    // did before signing. Uses no updater state; runs on any thread.
    static std::expected<void, UpdateError> prepare(int archiveFd, const QString &folder, qint64 build,
                                                    const UpdatePublicKey &publicKey);
    // The failure, and the sentence shown, for a bundle that fails the checks.
    static UpdateError bundleFailure(const UpdateBundleError &error, qint64 build);

Q_SIGNALS:
    void phaseChanged();
    void lastCheckChanged();

private:
    enum class WhenBusy { ignore, runAfterwards };
    enum class AskedBy { schedule, person };
    void beginCheck(WhenBusy whenBusy, AskedBy askedBy);
    // The sentence for a failed install, and whether the same install would fail again now.
    static QString installFailureText(const FailedInstall &failure);
    bool wouldFailAgain(const UpdateManifest &manifest) const;
    void rememberInstall(const std::expected<void, UpdateError> &outcome, const UpdateManifest &manifest);
    QCoro::Task<> runCheck();
    QCoro::Task<std::expected<void, UpdateError>> checkAndDownload();
    // The body of "latest.json"; published is false when the server publishes no update.
    struct ManifestAnswer
    {
        bool published = false;
        QByteArray body;
    };
    QCoro::Task<std::expected<ManifestAnswer, UpdateError>> latestManifest();
    std::expected<UpdateManifest, UpdateError> verifiedManifest(const QByteArray &body) const;
    QCoro::Task<std::expected<void, UpdateError>> downloadAndStage(UpdateManifest manifest);
    // Writes the archive at `url` to `fd`, the file `path`, as it arrives, and gives the SHA-256
    // of what it wrote, as lower-case hexadecimal.
    QCoro::Task<std::expected<QString, UpdateError>> download(QUrl url, int fd, qint64 size, QString path);

    void setPhase(const Phase &phase);
    void setLastCheck(const QDateTime &time);
    // The server address with one path component appended.
    QUrl serverFile(const QString &name) const;
    QString userAgent() const;

    Preferences *m_preferences;
    UpdaterEnvironment m_environment;
    QNetworkAccessManager *m_network;
    Phase m_phase;
    QDateTime m_lastCheck;
    std::optional<QString> m_staged;
    // The attempt folder that holds the staged app, locked while this copy keeps it.
    std::shared_ptr<StagingFolder> m_stagingFolder;
    bool m_checkRunning = false;
    bool m_checkAgain = false;
    AskedBy m_askedBy = AskedBy::schedule;
    bool m_started = false;

    std::optional<QString> m_version;
    qint64 m_build = 0;
    std::optional<UpdatePublicKey> m_publicKey;
};
