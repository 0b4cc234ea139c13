#include "update/ArchiveExtraction.h"
#include "update/FileDescriptor.h"
#include "update/ReplyFailure.h"
#include "update/Updater.h"

#include "core/BundleSeal.h"
#include "core/UpdateSignature.h"
#include "platform/PropertyList.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroNetworkReply>
#include <qcoro/qcorofuture.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// More unpacked bytes than this many times the archive's size is not an app but a bomb.
constexpr qint64 maximumExpansion = 20;
constexpr qsizetype digestChunkSize = 1024 * 1024;

std::unexpected<UpdateError> failure(const QString &message)
{
    return std::unexpected(UpdateError{message});
}

QString systemError(int error = errno)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Creates `path` and its missing parents, each new one readable by this user only.
std::expected<void, UpdateError> makePrivateFolder(const QString &path)
{
    const QString parent = QFileInfo(path).absolutePath();
    if (parent != path && !QFileInfo::exists(parent)) {
        if (auto made = makePrivateFolder(parent); !made)
            return made;
    }
    if (::mkdir(encoded(path).constData(), 0700) != 0 && errno != EEXIST)
        return failure(Updater::tr("Could not create %1: %2").arg(path, systemError()));
    return {};
}

// The digest of everything readable from `fd`, from its start, as lower-case hexadecimal.
std::expected<QString, UpdateError> sha256(int fd)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return failure(systemError());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk(digestChunkSize, Qt::Uninitialized);
    for (;;) {
        const ssize_t count = ::read(fd, chunk.data(), size_t(chunk.size()));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return failure(systemError());
        if (count == 0)
            break;
        hash.addData(QByteArrayView(chunk.constData(), count));
    }
    return QString::fromLatin1(hash.result().toHex());
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        written += count;
    }
    return true;
}

using Prepared = std::expected<void, UpdateError>;

} // namespace

QCoro::Task<std::expected<void, UpdateError>> Updater::downloadAndStage(UpdateManifest manifest)
{
    QPointer<Updater> self(this);
    const QString buildFolder = m_environment.stagingRoot + QLatin1Char('/') + QString::number(manifest.build);
    const QString archivePath = buildFolder + QStringLiteral("/Pelorin.zip");
    const QString app = buildFolder + QStringLiteral("/Pelorin.app");
    const QString mismatch = tr("The downloaded update does not match the signed one: discarding it");

    QDir(buildFolder).removeRecursively();
    if (auto made = makePrivateFolder(buildFolder); !made)
        co_return std::unexpected(made.error());
    // The archive is written, measured, hashed and unpacked through this one descriptor.
    FileDescriptor archive(
        ::open(encoded(archivePath).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!archive.isValid())
        co_return failure(tr("Could not create %1: %2").arg(archivePath, systemError()));

    // Arguments and awaiters of co_await are named locals: g++ 12 may destroy temporaries of a
    // co_await expression twice.
    const QUrl archiveUrl = serverFile(QStringLiteral("Pelorin-%1.zip").arg(manifest.build));
    const qint64 size = manifest.size;
    const int fd = archive.get();
    const auto downloaded = co_await download(archiveUrl, fd, size);
    if (!self)
        co_return {};
    // Nothing but the open descriptor needs the archive's name from here on.
    ::unlink(encoded(archivePath).constData());
    if (!downloaded)
        co_return std::unexpected(downloaded.error());

    struct stat status
    {};
    if (::fstat(archive.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size != manifest.size)
        co_return failure(mismatch);
    const auto digest = sha256(archive.get());
    if (!digest)
        co_return std::unexpected(digest.error());
    if (digest->compare(manifest.sha256, Qt::CaseInsensitive) != 0)
        co_return failure(mismatch);

    auto shared = std::make_shared<FileDescriptor>(std::move(archive));
    const UpdatePublicKey key = *m_publicKey;
    const qint64 build = manifest.build;
    // g++ 12 destroys temporaries of a co_await expression twice: build the future first.
    QFuture<Prepared> preparing = QtConcurrent::run(
        [shared, buildFolder, app, build, key] { return prepare(shared->get(), buildFolder, app, build, key); });
    const Prepared prepared = co_await preparing;
    if (!self)
        co_return {};
    if (!prepared)
        co_return std::unexpected(prepared.error());
    m_staged = app;
    setPhase(Phase::ready(manifest));
    co_return {};
}

QCoro::Task<std::expected<void, UpdateError>> Updater::download(QUrl url, int fd, qint64 size)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(int(m_environment.downloadStallTimeout.count()));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

    struct Transfer
    {
        qint64 received = 0;
        bool tooLong = false;
        int writeError = 0;
    };
    auto transfer = std::make_shared<Transfer>();
    QNetworkReply *reply = m_network->get(request);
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
        if (!writeAll(fd, chunk)) {
            transfer->writeError = errno;
            reply->abort();
        }
    };
    connect(reply, &QNetworkReply::readyRead, reply, store);
    co_await reply;
    store();

    if (transfer->tooLong)
        co_return failure(tr("The downloaded update does not match the signed one: discarding it"));
    if (transfer->writeError)
        co_return failure(systemError(transfer->writeError));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    if (error != QNetworkReply::NoError && !(status.isValid() && ReplyFailure::isHttpStatus(error)))
        co_return failure(tr("Could not download the update: %1")
                              .arg(ReplyFailure::description(*reply, m_environment.downloadStallTimeout)));
    if (!status.isValid() || status.toInt() != 200)
        co_return failure(tr("The server did not provide the update"));
    co_return {};
}

std::expected<void, UpdateError> Updater::prepare(int archiveFd, const QString &folder, const QString &app,
                                                  qint64 build, const UpdatePublicKey &publicKey)
{
    struct stat archiveStatus
    {};
    if (::fstat(archiveFd, &archiveStatus) != 0)
        return failure(tr("Could not extract the update"));
    if (!ArchiveExtraction::extract(archiveFd, folder, maximumExpansion * qint64(archiveStatus.st_size)))
        return failure(tr("Could not extract the update"));

    const QString notPelorin = tr("The update does not contain Pelorin build %1").arg(build);
    struct stat appStatus
    {};
    if (::lstat(encoded(app).constData(), &appStatus) != 0 || !S_ISDIR(appStatus.st_mode))
        return failure(notPelorin);
    const auto info = PropertyList::readTextValues(app + QStringLiteral("/Contents/Info.plist"));
    if (!info || info->value(QStringLiteral("CFBundleIdentifier")) != UpdateSignature::bundleID()
        || info->value(QStringLiteral("CFBundleVersion")) != QString::number(build))
        return failure(notPelorin);
    // An app that cannot start would leave the person with nothing after the restart.
    struct stat executable
    {};
    if (::lstat(encoded(app + QStringLiteral("/Contents/MacOS/Pelorin")).constData(), &executable) != 0
        || !S_ISREG(executable.st_mode) || !(executable.st_mode & S_IXUSR))
        return failure(notPelorin);

    if (!BundleSeal::verify(app, publicKey.bytes()))
        return failure(tr("The app in the update is damaged (invalid code signature)"));
    return {};
}
