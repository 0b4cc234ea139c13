#include "update/DownloadPace.h"
#include "update/ReplyFailure.h"
#include "update/StagingFolder.h"
#include "update/Updater.h"

#include "base/FileDescriptor.h"
#include "base/FileIo.h"
#include "base/RetryOnInterrupt.h"
#include "base/SystemError.h"
#include "core/UpdateBundle.h"
#include "core/UpdateSignature.h"
#include "process/ThreadHandOver.h"
#include "settings/Preferences.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

#include <QCoroNetworkReply>
#include <qcoro/qcorofuture.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace {

constexpr qint64 downloadBufferSize = 1024 * 1024;

std::unexpected<UpdateError> failure(UpdateError::Kind kind, const QString &message)
{
    return std::unexpected(UpdateError{kind, message});
}

std::unexpected<UpdateError> fileSystemFailure(const QString &message)
{
    return failure(UpdateError::Kind::fileSystem, message);
}

using Posix::systemError;

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

using Prepared = std::expected<void, UpdateError>;

} // namespace

QCoro::Task<std::expected<void, UpdateError>> Updater::downloadAndStage(UpdateManifest manifest)
{
    QPointer<Updater> self(this);
    auto made = StagingFolder::create(m_environment.stagingRoot, manifest.build);
    if (!made)
        co_return std::unexpected(made.error());
    // Shared, so that the folder outlives this coroutine when the updater goes first.
    const std::shared_ptr<StagingFolder> folder = std::move(*made);
    // Whatever ends the attempt short of a staged app takes its folder with it.
    auto removeFolder = qScopeGuard([folder] { folder->remove(); });
    const QString buildFolder = folder->path();
    const QString archivePath = buildFolder + QStringLiteral("/Pelorin.zip");
    const QString app = UpdateBundle::appIn(buildFolder);
    const QString mismatch = tr("The downloaded update does not match the signed one: discarding it");

    // The archive is written, measured, hashed and unpacked through this one descriptor.
    FileDescriptor archive(
        ::open(encoded(archivePath).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!archive.isValid())
        co_return fileSystemFailure(tr("Could not create %1: %2").arg(archivePath, systemError(errno)));

    // Arguments and awaiters of co_await are named locals: g++ 12 may destroy temporaries of a
    // co_await expression twice.
    const QUrl archiveUrl = serverFile(QStringLiteral("Pelorin-%1.zip").arg(manifest.build));
    const qint64 size = manifest.size;
    const int fd = archive.get();
    const auto downloaded = co_await download(archiveUrl, fd, size, archivePath);
    if (!self)
        co_return {};
    // Nothing but the open descriptor needs the archive's name from here on.
    ::unlink(encoded(archivePath).constData());
    if (!downloaded)
        co_return std::unexpected(downloaded.error());

    struct stat status
    {};
    if (::fstat(archive.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size != manifest.size)
        co_return failure(UpdateError::Kind::mismatch, mismatch);
    if (*downloaded != manifest.sha256)
        co_return failure(UpdateError::Kind::mismatch, mismatch);

    auto shared = std::make_shared<FileDescriptor>(std::move(archive));
    const UpdatePublicKey key = *m_publicKey;
    const qint64 build = manifest.build;
    // The outcome comes back in a place of our own rather than as the future's result, so that
    // its hand-back can be marked for the thread sanitizer as well as the hand-over.
    auto outcome = std::make_shared<Prepared>();
    // g++ 12 destroys temporaries of a co_await expression twice: build the future first.
    QFuture<void> preparing = ThreadHandOver::run([shared, buildFolder, build, key, outcome] {
        *outcome = prepare(shared->get(), buildFolder, build, key);
        ThreadHandOver::release(outcome.get());
    });
    co_await preparing;
    ThreadHandOver::acquire(outcome.get());
    if (!self)
        co_return {};
    const Prepared prepared = *outcome;
    if (!prepared)
        co_return std::unexpected(prepared.error());
    removeFolder.dismiss();
    m_stagingFolder = folder;
    m_staged = app;
    // Only a build whose archive proved to be what its manifest says raises the floor: a signed
    // manifest alone (with a junk archive, or for a system this copy does not have) never does.
    if (manifest.build > m_preferences->highestVerifiedBuild())
        m_preferences->setHighestVerifiedBuild(manifest.build);
    setPhase(Phase::ready(manifest));
    co_return {};
}

QCoro::Task<std::expected<QString, UpdateError>> Updater::download(QUrl url, int fd, qint64 size, QString path)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

    struct Transfer
    {
        qint64 received = 0;
        bool tooLong = false;
        bool tooSlow = false;
        int writeError = 0;
        DownloadPace pace;
        // Of every byte written, as it is written: the archive is not read a second time.
        QCryptographicHash hash{QCryptographicHash::Sha256};
    };
    auto transfer = std::make_shared<Transfer>();
    transfer->pace = DownloadPace(m_environment.downloadSpeedWindow, m_environment.minimumDownloadSpeed);
    QNetworkReply *reply = m_network->get(request);
    // Without a limit the network thread reads as fast as the server sends and queues it all for
    // this thread; with one it reads no further ahead than this, so memory stays flat for any
    // archive size.
    reply->setReadBufferSize(downloadBufferSize);
    const auto deleteReply = qScopeGuard([reply] { reply->deleteLater(); });
    // Stops as soon as more arrives than the signed size: an endless answer fills no disk.
    const auto store = [reply, fd, size, transfer] {
        if (transfer->tooLong || transfer->writeError || !reply->isOpen())
            return;
        const QByteArray chunk = reply->readAll();
        transfer->received += chunk.size();
        if (transfer->received > size) {
            transfer->tooLong = true;
            reply->abort();
            return;
        }
        if (auto written = Posix::writeAll(fd, chunk); !written) {
            transfer->writeError = written.error();
            reply->abort();
            return;
        }
        transfer->hash.addData(chunk);
    };
    connect(reply, &QNetworkReply::readyRead, reply, store);
    // A server that keeps sending, but too little to ever finish, is given up as well as one
    // that went quiet.
    auto *paceTimer = new QTimer(reply);
    paceTimer->setInterval(std::max(m_environment.downloadSpeedWindow / 10, std::chrono::milliseconds(100)));
    connect(paceTimer, &QTimer::timeout, reply, [reply, transfer] {
        if (transfer->tooLong || transfer->writeError || transfer->tooSlow)
            return;
        if (!transfer->pace.record(std::chrono::steady_clock::now(), transfer->received)) {
            transfer->tooSlow = true;
            reply->abort();
        }
    });
    transfer->pace.record(std::chrono::steady_clock::now(), 0);
    paceTimer->start();
    co_await reply;
    store();

    if (transfer->tooLong)
        co_return failure(UpdateError::Kind::mismatch,
                          tr("The downloaded update does not match the signed one: discarding it"));
    if (transfer->writeError)
        co_return fileSystemFailure(tr("Could not write %1: %2").arg(path, systemError(transfer->writeError)));
    if (transfer->tooSlow)
        co_return failure(UpdateError::Kind::downloadFailed,
                          tr("Could not download the update: the update server is too slow (less than %1 bytes a "
                             "second over %2 seconds)",
                             nullptr, int(m_environment.downloadSpeedWindow.count() / 1000))
                              .arg(m_environment.minimumDownloadSpeed)
                              .arg(double(m_environment.downloadSpeedWindow.count()) / 1000.0));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    if (error != QNetworkReply::NoError && !(status.isValid() && ReplyFailure::isHttpStatus(error)))
        co_return failure(UpdateError::Kind::downloadFailed,
                          tr("Could not download the update: %1").arg(reply->errorString()));
    if (!status.isValid() || status.toInt() != 200)
        co_return failure(UpdateError::Kind::downloadFailed, tr("The server did not provide the update"));
    co_return QString::fromLatin1(transfer->hash.result().toHex());
}

// Static, so the job can finish after the updater is gone.
std::expected<void, UpdateError> Updater::prepare(int archiveFd, const QString &folder, qint64 build,
                                                  const UpdatePublicKey &publicKey)
{
    const auto unpacked = UpdateBundle::unpack(archiveFd, folder, build, publicKey);
    if (unpacked)
        return {};
    return std::unexpected(bundleFailure(unpacked.error(), build));
}

UpdateError Updater::bundleFailure(const UpdateBundleError &error, qint64 build)
{
    switch (error.kind) {
    case UpdateBundleError::Kind::unreadableArchive: break;
    case UpdateBundleError::Kind::notPelorinBuild:
        return {UpdateError::Kind::notPelorinBuild, tr("The update does not contain Pelorin build %1").arg(build)};
    case UpdateBundleError::Kind::invalidSeal:
        return {UpdateError::Kind::invalidSeal, tr("The app in the update is damaged (invalid code signature)")};
    case UpdateBundleError::Kind::cannotWrite:
        return {UpdateError::Kind::fileSystem, tr("Could not unpack the update: %1").arg(systemError(error.error))};
    }
    return {UpdateError::Kind::unreadableArchive, tr("Could not extract the update")};
}
