#include "update/BundleReplacement.h"
#include "update/FailedInstall.h"
#include "update/StagingFolder.h"
#include "update/Updater.h"

#include "core/UpdateBundle.h"
#include "settings/Preferences.h"

#include <QProcess>

namespace {

// Waits for the old process to end, however long that takes, then starts the new app in its
// place. $1 is the process to wait for, $2 the app folder, which holds the new version by then.
const QString relaunchScript = QStringLiteral("while kill -0 \"$1\" 2>/dev/null; do sleep 0.2; done\n"
                                              "exec \"$2/Contents/MacOS/Pelorin\" </dev/null >/dev/null 2>&1");

} // namespace

bool Updater::replaceApp()
{
    if (m_phase.kind() != Phase::Kind::ready || !m_staged)
        return false;
    if (const std::optional<QString> reason = cannotUpdate()) {
        rememberInstall(std::unexpected(UpdateError{UpdateError::Kind::replaceFailed, *reason}), *m_phase.manifest());
        setPhase(Phase::failed(*reason));
        return false;
    }
    const QString running = *m_environment.bundle->path();
    // A staged app may wait hours for the quit, and any process of this user can change it
    // meanwhile: what is put in place is checked again, in full, against the verified manifest.
    const UpdatePublicKey key = *m_publicKey;
    const qint64 build = m_phase.manifest()->build;
    const auto checkAgain = [key, build](const QString &candidate) -> std::expected<void, UpdateError> {
        if (auto checked = UpdateBundle::check(candidate, build, key); !checked)
            return std::unexpected(bundleFailure(checked.error(), build));
        return {};
    };
    const auto replaced = BundleReplacement::replace(running, *m_staged, checkAgain);
    // Installed or not, the attempt is over: its folder goes now rather than at the next launch.
    if (m_stagingFolder) {
        m_stagingFolder->remove();
        m_stagingFolder.reset();
    }
    rememberInstall(replaced, *m_phase.manifest());
    if (!replaced) {
        setPhase(Phase::failed(replaced.error().message));
        return false;
    }
    setPhase(Phase::installing(*m_phase.manifest()));
    return true;
}

void Updater::rememberInstall(const std::expected<void, UpdateError> &outcome, const UpdateManifest &manifest)
{
    if (outcome) {
        m_preferences->setFailedInstall(QString());
        return;
    }
    // Another copy installing at the same moment is no failure of this install.
    if (outcome.error().kind == UpdateError::Kind::installBusy)
        return;
    const FailedInstall failure{manifest.build, manifest.version, outcome.error().message,
                                FailedInstall::situationOf(*m_environment.bundle->path(), m_build)};
    m_preferences->setFailedInstall(failure.toText());
    // Said at the next launch, which may come only after a crash of the quit path.
    m_preferences->flush();
}

QString Updater::installFailureText(const FailedInstall &failure)
{
    return tr("Version %1 could not be installed: %2").arg(failure.version, failure.reason);
}

bool Updater::wouldFailAgain(const UpdateManifest &manifest) const
{
    const auto failure = FailedInstall::fromText(m_preferences->failedInstall());
    const std::optional<QString> bundle = m_environment.bundle->path();
    return failure && bundle && failure->build == manifest.build
        && failure->situation == FailedInstall::situationOf(*bundle, m_build);
}

std::optional<QString> Updater::takeInstallFailure()
{
    auto failure = FailedInstall::fromText(m_preferences->failedInstall());
    if (!failure || failure->reported)
        return std::nullopt;
    failure->reported = true;
    m_preferences->setFailedInstall(failure->toText());
    return installFailureText(*failure);
}

void Updater::installAndRestart()
{
    if (!replaceApp())
        return;
    QProcess relaunch;
    relaunch.setProgram(QStringLiteral("/bin/sh"));
    relaunch.setArguments({QStringLiteral("-c"), relaunchScript, QStringLiteral("sh"),
                           QString::number(m_environment.processId), *m_environment.bundle->path()});
    relaunch.setStandardInputFile(QProcess::nullDevice());
    relaunch.setStandardOutputFile(QProcess::nullDevice());
    relaunch.setStandardErrorFile(QProcess::nullDevice());
    if (!relaunch.startDetached()) {
        setPhase(Phase::failed(tr("Update installed: reopen Pelorin by hand (%1)").arg(relaunch.errorString())));
        return;
    }
    if (m_environment.requestQuit)
        m_environment.requestQuit();
}

void Updater::installAtQuit()
{
    if (m_preferences->installUpdatesAutomatically())
        replaceApp();
}
