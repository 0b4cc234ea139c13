#include "update/Updater.h"

#include "core/SystemVersion.h"
#include "core/UpdateSignature.h"
#include "core/VerifiedManifest.h"
#include "core/VersionNumber.h"
#include "process/Detached.h"
#include "settings/Preferences.h"
#include "update/BundleReplacement.h"
#include "update/FailedInstall.h"
#include "update/ReplyFailure.h"
#include "update/StagingFolder.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <QCoroNetworkReply>

#include <unistd.h>

#include <limits>
#include <memory>

using namespace std::chrono_literals;

namespace {

constexpr auto firstCheckDelay = 10s;
constexpr auto tickInterval = 600s;
// In seconds, to match secsTo(). Ticks come every ten minutes, so a check can start up to that
// much after its interval has passed.
constexpr qint64 intervalAfterFailure = 30 * 60;
constexpr qint64 intervalAfterCheck = 6 * 60 * 60;

std::unexpected<UpdateError> failure(UpdateError::Kind kind, const QString &message)
{
    return std::unexpected(UpdateError{kind, message});
}

// Drops needless decimals: 30000 ms gives "30" and 1500 ms gives "1.5".
QString seconds(std::chrono::milliseconds duration)
{
    return QString::number(double(duration.count()) / 1000.0);
}

// The count that chooses the plural form of a text about `duration`: its whole seconds; a fraction
// of a second takes the form of zero.
int pluralForm(std::chrono::milliseconds duration)
{
    return duration.count() % 1000 == 0 ? int(duration.count() / 1000) : 0;
}

// An optional sign, then the digits both sides read alike.
qint64 parsedBuild(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return 0;
    const bool negative = text->startsWith(u'-');
    const QStringView digits = QStringView(*text).mid(text->startsWith(u'-') || text->startsWith(u'+') ? 1 : 0);
    const std::optional<qint64> value = VersionNumber::decimal(digits);
    if (!value)
        return 0;
    return negative ? -*value : *value;
}

// A key that is not strict base64 of a usable point counts as no key at all.
std::optional<UpdatePublicKey> parsedPublicKey(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    auto key = UpdatePublicKey::fromBase64(text->toUtf8());
    if (!key)
        return std::nullopt;
    return *key;
}

// A reply deleted on the next event-loop pass: the coroutine resumed from its own finished
// signal may end, and the reply must not die inside that emission.
struct DeleteLater
{
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};
using OwnedReply = std::unique_ptr<QNetworkReply, DeleteLater>;

} // namespace

Updater::Updater(Preferences *preferences, UpdaterEnvironment environment, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_environment(std::move(environment))
    , m_network(new QNetworkAccessManager(this))
{
    // Nothing is cached; cookies are neither sent nor kept (see the request attributes too).
    m_network->setCache(nullptr);
    m_network->setCookieJar(nullptr);
    // The bundle is dereferenced unchecked here, as the clock is later, so the environment must
    // supply both.
    const RunningBundle &bundle = *m_environment.bundle;
    m_version = bundle.infoText(QStringLiteral("CFBundleShortVersionString"));
    m_build = parsedBuild(bundle.infoText(QStringLiteral("CFBundleVersion")));
    m_publicKey = parsedPublicKey(bundle.infoText(QStringLiteral("PelorinUpdateKey")));
}

Updater::~Updater() = default;

std::optional<QString> Updater::cannotUpdate() const
{
    if (!m_publicKey)
        return tr("This copy has no key to verify updates");
    const std::optional<QString> bundle = m_environment.bundle->path();
    if (!bundle || QFileInfo(*bundle).suffix() != QStringLiteral("app"))
        return tr("This copy is not an installed app");
    if (bundle->contains(QStringLiteral("/AppTranslocation/")))
        return tr("Move Pelorin to the Applications folder to receive updates");
    const QString folder = QFileInfo(*bundle).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return tr("Cannot write to %1: update by hand").arg(folder);
    // Moving the folder itself out of its parent writes its ".." entry.
    if (::access(QFile::encodeName(*bundle).constData(), W_OK) != 0)
        return tr("Cannot write to %1: update by hand").arg(*bundle);
    return std::nullopt;
}

// The environment variable wins only if it parses strictly and has a scheme; a bare host name
// falls back to the default. Whichever server answers, its manifest must still verify under this
// copy's key.
QUrl Updater::serverAddress() const
{
    if (qEnvironmentVariableIsSet("PELORIN_SERVER")) {
        const QUrl server(qEnvironmentVariable("PELORIN_SERVER"), QUrl::StrictMode);
        if (server.isValid() && !server.scheme().isEmpty())
            return server;
    }
    return m_environment.defaultServer;
}

QUrl Updater::serverFile(const QString &name) const
{
    QUrl url = serverAddress();
    QString path = url.path();
    // Without the slash, a base path "/updates" would give "/updateslatest.json" instead of
    // "/updates/latest.json".
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + name);
    return url;
}

QString Updater::userAgent() const
{
    // The server hears "?" for a version this copy does not know.
    return QStringLiteral("Pelorin/%1 (Linux; build %2)").arg(m_version.value_or(QStringLiteral("?"))).arg(m_build);
}

void Updater::start()
{
    if (m_started)
        return;
    m_started = true;
    StagingFolder::removeUnheld(m_environment.stagingRoot);
    if (const std::optional<QString> bundle = m_environment.bundle->path())
        BundleReplacement::removeLeftovers(*bundle);
    // The last install failed: the status says so from the start.
    if (const auto failure = FailedInstall::fromText(m_preferences->failedInstall()))
        setPhase(Phase::failed(installFailureText(*failure)));
    if (cannotUpdate())
        return;
    UpdateClock &clock = *m_environment.clock;
    clock.callOnce(firstCheckDelay, this, [this] { beginCheck(WhenBusy::ignore, AskedBy::schedule); });
    clock.callEvery(tickInterval, this, [this] { tick(); });
    if (m_environment.wake)
        connect(m_environment.wake.get(), &WakeNotifier::woke, this, &Updater::tick);
}

void Updater::tick()
{
    const qint64 interval = m_phase.kind() == Phase::Kind::failed ? intervalAfterFailure : intervalAfterCheck;
    const qint64 elapsed =
        m_lastCheck.isValid() ? m_lastCheck.secsTo(m_environment.clock->now()) : std::numeric_limits<qint64>::max();
    if (elapsed >= interval)
        beginCheck(WhenBusy::ignore, AskedBy::schedule);
}

void Updater::check()
{
    beginCheck(WhenBusy::runAfterwards, AskedBy::person);
}

void Updater::beginCheck(WhenBusy whenBusy, AskedBy askedBy)
{
    if (cannotUpdate())
        return;
    if (m_phase.kind() == Phase::Kind::ready || m_phase.kind() == Phase::Kind::installing)
        return;
    if (m_checkRunning) {
        // The manifest request ends within its deadline; a check asked for meanwhile then runs.
        // During a download there is nothing newer to ask for.
        if (whenBusy == WhenBusy::runAfterwards && m_phase.kind() == Phase::Kind::checking)
            m_checkAgain = true;
        return;
    }
    setPhase(Phase::checking());
    m_checkRunning = true;
    m_askedBy = askedBy;
    startDetached(runCheck());
}

QCoro::Task<> Updater::runCheck()
{
    QPointer<Updater> self(this);
    const std::expected<void, UpdateError> result = co_await checkAndDownload();
    if (!self)
        co_return;
    const QDateTime now = m_environment.clock->now();
    // Up to date and an older offer count as successful checks too: only an error leaves the
    // stored time alone and sets the failed phase.
    if (result)
        m_preferences->setLastSuccessfulUpdateCheck(now);
    else
        setPhase(Phase::failed(result.error().message));
    // Recorded after failures as well, since tick() measures the shorter retry interval from here.
    setLastCheck(now);
    // Cleared before check(), which would otherwise find a run in progress. The exchange resets
    // the request first, so several requests made during one run lead to a single extra check.
    m_checkRunning = false;
    if (std::exchange(m_checkAgain, false))
        check();
}

QCoro::Task<std::expected<void, UpdateError>> Updater::checkAndDownload()
{
    QPointer<Updater> self(this);
    const auto answer = co_await latestManifest();
    if (!self)
        co_return {};
    if (!answer)
        co_return std::unexpected(answer.error());
    if (!answer->published) {
        setPhase(Phase::upToDate());
        co_return {};
    }
    // Only a verified manifest is looked at, so an unsigned answer can never mean "up to date".
    const auto manifest = verifiedManifest(answer->body);
    if (!manifest)
        co_return std::unexpected(manifest.error());
    const qint64 highestVerified = m_preferences->highestVerifiedBuild();
    // A replayed older manifest stays below the highest build ever verified: never a downgrade,
    // and never reported as being up to date either.
    if (manifest->build < m_build || manifest->build < highestVerified) {
        setPhase(Phase::olderOffered(
            tr("The update server offers an older version (%1) than one already verified: not installing it")
                .arg(manifest->version)));
        co_return {};
    }
    if (manifest->build == m_build) {
        setPhase(Phase::upToDate());
        co_return {};
    }
    if (!VersionNumber::systemSatisfies(manifest->minimumSystem, SystemVersion::running()))
        co_return failure(UpdateError::Kind::systemTooOld,
                          tr("Version %1 requires glibc %2").arg(manifest->version, manifest->minimumSystem));
    // Downloaded again it would only fail again at the quit: the schedule waits for a change.
    if (m_askedBy == AskedBy::schedule && wouldFailAgain(*manifest)) {
        setPhase(Phase::failed(installFailureText(*FailedInstall::fromText(m_preferences->failedInstall()))));
        co_return {};
    }
    setPhase(Phase::downloading(*manifest));
    const UpdateManifest published = *manifest;
    const auto staged = co_await downloadAndStage(published);
    co_return staged;
}

QCoro::Task<std::expected<Updater::ManifestAnswer, UpdateError>> Updater::latestManifest()
{
    QNetworkRequest request(serverFile(QStringLiteral("latest.json")));
    request.setRawHeader("User-Agent", userAgent().toUtf8());
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

    struct Body
    {
        QByteArray bytes;
        bool tooLarge = false;
        bool tooLate = false;
    };
    // Shared with the handlers below: the reply is deleted on a later event-loop pass, so they can
    // outlive this coroutine's frame.
    auto body = std::make_shared<Body>();
    OwnedReply reply(m_network->get(request));
    QNetworkReply *raw = reply.get();
    const auto collect = [raw, body] {
        // An aborted reply is closed and must not be read, and nothing may be added once the body
        // has been rejected.
        if (body->tooLarge || !raw->isOpen())
            return;
        body->bytes += raw->readAll();
        // Bounds the memory a server can make this copy use. A body of exactly the maximum size is
        // accepted.
        if (body->bytes.size() > UpdateSignature::maximumManifestSize) {
            body->tooLarge = true;
            body->bytes.clear();
            raw->abort();
        }
    };
    connect(raw, &QNetworkReply::readyRead, raw, collect);
    // A deadline for the whole answer: an idle timer would wait for ever on a server that sends a
    // byte every few seconds.
    QTimer::singleShot(m_environment.manifestDeadline, raw, [raw, body] {
        // The flag goes up before the abort, because abort() emits the finished signal itself and
        // the coroutine may resume and read the flag inside that call.
        body->tooLate = true;
        raw->abort();
    });
    co_await raw;
    // Picks up bytes that were still unread when the reply finished.
    collect();

    // Both flags are tested before the reply's error, since our own abort also shows up there as a
    // cancelled transfer.
    if (body->tooLarge)
        co_return failure(UpdateError::Kind::invalidResponse, tr("The update server sent an invalid response"));
    if (body->tooLate)
        co_return failure(UpdateError::Kind::serverNotResponding,
                          tr("The update server is not responding: no complete answer within %1 seconds", nullptr,
                             pluralForm(m_environment.manifestDeadline))
                              .arg(seconds(m_environment.manifestDeadline)));
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = raw->error();
    // A failing HTTP status goes on to the switch below. Other errors stop here even if a status
    // arrived, so a connection reset after a 200 header never passes a cut-off body on as an
    // answer.
    if (error != QNetworkReply::NoError && !(status.isValid() && ReplyFailure::isHttpStatus(error)))
        co_return failure(UpdateError::Kind::serverNotResponding,
                          tr("The update server is not responding: %1").arg(raw->errorString()));
    // A transfer can finish without an HTTP status when the address is not an HTTP one, such as a
    // local file.
    if (!status.isValid())
        co_return failure(UpdateError::Kind::serverError, tr("The update server returned an error"));
    switch (status.toInt()) {
    case 200: co_return ManifestAnswer{true, body->bytes};
    case 404: co_return ManifestAnswer{};
    default: co_return failure(UpdateError::Kind::serverError, tr("The update server returned an error"));
    }
}

std::expected<UpdateManifest, UpdateError> Updater::verifiedManifest(const QByteArray &body) const
{
    if (!m_publicKey)
        return failure(UpdateError::Kind::notSigned,
                       tr("The update on the server is not signed with the Pelorin key: not installing it"));
    const auto opened = UpdateSignature::open(body, *m_publicKey);
    if (opened)
        return opened->manifest();
    // There is no default branch, so compilers can warn when a new error kind is not handled here.
    switch (opened.error().kind) {
    case ManifestError::Kind::tooLarge:
    case ManifestError::Kind::malformed:
        return failure(UpdateError::Kind::invalidResponse, tr("The update server sent an invalid response"));
    case ManifestError::Kind::notSigned: break;
    }
    // The manifest's own texts are not shown: nothing vouches for them.
    return failure(UpdateError::Kind::notSigned,
                   tr("The update on the server is not signed with the Pelorin key: not installing it"));
}

void Updater::setPhase(const Phase &phase)
{
    // Payloads are compared too, so a new message or manifest within the same kind still emits the
    // signal.
    if (m_phase == phase)
        return;
    // Stored before the signal, so that slots reading the phase see the new one.
    m_phase = phase;
    Q_EMIT phaseChanged();
}

void Updater::setLastCheck(const QDateTime &time)
{
    if (m_lastCheck == time)
        return;
    m_lastCheck = time;
    Q_EMIT lastCheckChanged();
}
