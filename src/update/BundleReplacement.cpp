#include "update/BundleReplacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#ifndef RENAME_EXCHANGE
#define RENAME_EXCHANGE (1 << 1)
#endif

namespace BundleReplacement {
namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("BundleReplacement", text);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

int exchange(const QString &a, const QString &b)
{
    const int result = int(::syscall(SYS_renameat2, AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD,
                                     QFile::encodeName(b).constData(), RENAME_EXCHANGE));
    return result == 0 ? 0 : errno;
}

// Copies the tree at `source` to the new path `target`, never following a link.
std::expected<void, QString> copyTree(const QByteArray &source, const QByteArray &target)
{
    struct stat status
    {};
    if (::lstat(source.constData(), &status) != 0)
        return std::unexpected(systemError(errno));
    const mode_t permissions = status.st_mode & 0777;
    if (S_ISLNK(status.st_mode)) {
        QByteArray linkTarget(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(source.constData(), linkTarget.data(), size_t(linkTarget.size()));
        if (length < 0 || length >= linkTarget.size())
            return std::unexpected(systemError(length < 0 ? errno : ENAMETOOLONG));
        linkTarget.truncate(length);
        if (::symlink(linkTarget.constData(), target.constData()) != 0)
            return std::unexpected(systemError(errno));
        return {};
    }
    if (S_ISDIR(status.st_mode)) {
        if (::mkdir(target.constData(), 0700) != 0)
            return std::unexpected(systemError(errno));
        const QStringList names =
            QDir(QFile::decodeName(source))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &name : names) {
            const QByteArray encoded = QFile::encodeName(name);
            if (auto copied = copyTree(source + '/' + encoded, target + '/' + encoded); !copied)
                return copied;
        }
        if (::chmod(target.constData(), permissions) != 0)
            return std::unexpected(systemError(errno));
        return {};
    }
    if (!S_ISREG(status.st_mode))
        return std::unexpected(tr("%1 is not a regular file").arg(QFile::decodeName(source)));
    QFile in(QFile::decodeName(source));
    QFile out(QFile::decodeName(target));
    if (!in.open(QIODevice::ReadOnly))
        return std::unexpected(in.errorString());
    const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, permissions);
    if (fd < 0)
        return std::unexpected(systemError(errno));
    if (!out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
        return std::unexpected(out.errorString());
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1024 * 1024);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return std::unexpected(in.errorString());
        if (out.write(chunk) != chunk.size())
            return std::unexpected(out.errorString());
    }
    if (!out.flush() || ::fsync(out.handle()) != 0)
        return std::unexpected(out.errorString());
    return {};
}

void removeTree(const QString &path)
{
    QDir(path).removeRecursively();
}

} // namespace

std::expected<void, UpdateError> replace(const QString &running, const QString &staged, const FinalCheck &finalCheck)
{
    const auto notReplaced = [&running](const QString &reason) {
        return std::unexpected(UpdateError{tr("Could not replace %1: %2").arg(running, reason)});
    };

    if (auto checked = finalCheck(staged); !checked)
        return std::unexpected(checked.error());
    const int direct = exchange(staged, running);
    if (direct == 0) {
        removeTree(staged);
        return {};
    }
    if (direct != EXDEV && direct != EINVAL)
        return notReplaced(systemError(direct));

    // Another file system, or one that cannot exchange: a copy beside the running folder can be.
    const QString beside = QFileInfo(running).absolutePath() + QStringLiteral("/.Pelorin.app.update-")
        + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (auto copied = copyTree(QFile::encodeName(staged), QFile::encodeName(beside)); !copied) {
        removeTree(beside);
        return notReplaced(copied.error());
    }
    if (auto checked = finalCheck(beside); !checked) {
        removeTree(beside);
        return std::unexpected(checked.error());
    }
    if (const int error = exchange(beside, running); error != 0) {
        removeTree(beside);
        return notReplaced(systemError(error));
    }
    removeTree(beside);
    removeTree(staged);
    return {};
}

} // namespace BundleReplacement
