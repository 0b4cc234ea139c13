#include "update/BundleReplacement.h"

#include "base/FileDescriptor.h"
#include "base/FileIo.h"
#include "base/RemoveTree.h"
#include "base/RetryOnInterrupt.h"
#include "base/SystemError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUuid>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#ifndef RENAME_EXCHANGE
// The kernel's flag value, for C library headers that do not define it.
#define RENAME_EXCHANGE (1 << 1)
#endif

namespace BundleReplacement {
namespace {

constexpr size_t copyChunkSize = 1024 * 1024;

// The texts of this file, under the context the translations list them in.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(BundleReplacement)
};

using Posix::systemError;

std::unexpected<QString> lastSystemError()
{
    return std::unexpected(systemError(errno));
}

// Returns 0 or the errno value instead of -1, so that the caller can tell EXDEV and EINVAL from
// other failures. Both paths must exist.
int exchange(const QString &a, const QString &b)
{
    const int result = int(::syscall(SYS_renameat2, AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD,
                                     QFile::encodeName(b).constData(), RENAME_EXCHANGE));
    return result == 0 ? 0 : errno;
}

// For a running folder named "Pelorin.app" this gives ".Pelorin.app.update-". Creation and
// clean-up both build on it, so they must go on sharing it.
QString leftoverPrefix(const QString &running)
{
    return QLatin1Char('.') + QFileInfo(running).fileName() + QStringLiteral(".update-");
}

bool sameFileSystem(const QString &a, const QString &b)
{
    struct stat first
    {};
    struct stat second
    {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
        && ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev;
}

std::expected<void, QString> copyFile(const QByteArray &source, const QByteArray &target, mode_t permissions)
{
    const FileDescriptor in(::open(source.constData(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (!in.isValid())
        return lastSystemError();
    FileDescriptor out(::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, permissions));
    if (!out.isValid())
        return lastSystemError();
    QByteArray chunk(copyChunkSize, Qt::Uninitialized);
    for (;;) {
        const ssize_t count =
            Posix::retryOnInterrupt([&] { return ::read(in.get(), chunk.data(), size_t(chunk.size())); });
        if (count < 0)
            return lastSystemError();
        if (count == 0)
            break;
        if (!Posix::writeAll(out.get(), QByteArrayView(chunk.constData(), count)))
            return lastSystemError();
    }
    // The copy must be on the disk before it is exchanged with the running app.
    if (::fsync(out.get()) != 0)
        return lastSystemError();
    if (::close(out.release()) != 0)
        return lastSystemError();
    return {};
}

// Copies the tree at `source` to the new path `target`, never following a link. When
// `targetExists`, the folder `target` has been made already and only receives the contents.
std::expected<void, QString> copyTree(const QByteArray &source, const QByteArray &target, bool targetExists = false)
{
    struct stat status
    {};
    if (::lstat(source.constData(), &status) != 0)
        return lastSystemError();
    // The mask keeps only the read, write and execute bits; set-uid, set-gid and sticky bits are
    // dropped.
    const mode_t permissions = status.st_mode & 0777;
    if (S_ISLNK(status.st_mode)) {
        QByteArray linkTarget(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(source.constData(), linkTarget.data(), size_t(linkTarget.size()));
        // readlink cuts a long target short without an error, so a completely filled buffer is
        // treated as too long rather than copied as a possibly wrong link.
        if (length < 0 || length >= linkTarget.size())
            return std::unexpected(systemError(length < 0 ? errno : ENAMETOOLONG));
        linkTarget.truncate(length);
        if (::symlink(linkTarget.constData(), target.constData()) != 0)
            return lastSystemError();
        return {};
    }
    if (S_ISDIR(status.st_mode)) {
        // The folder stays writable for its owner while it is filled. Its real mode follows after
        // the contents, since a mode such as 0555 would refuse the new entries.
        if (!targetExists && ::mkdir(target.constData(), 0700) != 0)
            return lastSystemError();
        // QDir leaves out broken links and special files unless System is given; with it they
        // reach the checks in this function instead of vanishing from the copy.
        const QStringList names =
            QDir(QFile::decodeName(source))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &name : names) {
            const QByteArray encoded = QFile::encodeName(name);
            if (auto copied = copyTree(source + '/' + encoded, target + '/' + encoded); !copied)
                return copied;
        }
        if (::chmod(target.constData(), permissions) != 0)
            return lastSystemError();
        return {};
    }
    if (!S_ISREG(status.st_mode))
        return std::unexpected(Texts::tr("%1 is not a regular file").arg(QFile::decodeName(source)));
    return copyFile(source, target, permissions);
}

// Never follows a link: a swapped-in link to a user's folder loses nothing but itself.
void removeTree(const QString &path)
{
    Posix::removeTree(path);
}

// A folder held with an exclusive lock while an install fills it, so that a launch running at
// the same time never takes it for a leftover. The lock ends with the process, however it ends.
FileDescriptor lockedFolder(const QString &path)
{
    FileDescriptor folder(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // LOCK_NB gives up at once when another process holds the folder, so a launch never waits for
    // an install.
    if (folder.isValid() && ::flock(folder.get(), LOCK_EX | LOCK_NB) != 0)
        return FileDescriptor();
    return folder;
}

} // namespace

QString lockName(const QString &running)
{
    return QLatin1Char('.') + QFileInfo(running).fileName() + QStringLiteral(".lock");
}

std::expected<void, UpdateError> replace(const QString &running, const QString &staged, const FinalCheck &finalCheck)
{
    const auto notReplaced = [&running](const QString &reason) {
        return std::unexpected(
            UpdateError{UpdateError::Kind::replaceFailed, Texts::tr("Could not replace %1: %2").arg(running, reason)});
    };

    // One install at a time per app folder: the final check, the exchange and the removal of the
    // old tree happen under this lock, so no other copy's exchange can put a tree back that this
    // one is removing. The lock file stays (removing it would let two holders in).
    const QString parent = QFileInfo(running).absolutePath();
    const QByteArray lockPath = QFile::encodeName(parent + QLatin1Char('/') + lockName(running));
    const FileDescriptor lock(::open(lockPath.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!lock.isValid())
        return notReplaced(systemError(errno));
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return std::unexpected(UpdateError{UpdateError::Kind::installBusy,
                                               Texts::tr("Another copy of Pelorin is installing an update")});
        return notReplaced(systemError(errno));
    }

    // What is checked is what is put in place: the staged app is first moved into a folder that
    // this process has just made, checked there and exchanged from there, so that nothing put at
    // the staged path after the check can be installed instead.
    QString source = staged;
    QString privateFolder;
    const auto removePrivateFolder = qScopeGuard([&privateFolder] {
        if (!privateFolder.isEmpty())
            removeTree(privateFolder);
    });
    if (sameFileSystem(QFileInfo(staged).absolutePath(), parent)) {
        QByteArray pattern = QFile::encodeName(QFileInfo(staged).absolutePath()) + "/.install-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            return notReplaced(systemError(errno));
        privateFolder = QFile::decodeName(pattern);
        source = privateFolder + QLatin1Char('/') + QFileInfo(staged).fileName();
        if (::rename(QFile::encodeName(staged).constData(), QFile::encodeName(source).constData()) != 0)
            return notReplaced(systemError(errno));
        if (auto checked = finalCheck(source); !checked)
            return std::unexpected(checked.error());
        const int direct = exchange(source, running);
        // `source` now names the old app folder, which goes with the private folder.
        if (direct == 0)
            return {};
        if (direct != EXDEV && direct != EINVAL)
            return notReplaced(systemError(direct));
    }

    // Another file system, or one that cannot exchange: a copy beside the running folder can be.
    const QString beside =
        parent + QLatin1Char('/') + leftoverPrefix(running) + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QByteArray besidePath = QFile::encodeName(beside);
    if (::mkdir(besidePath.constData(), 0700) != 0)
        return notReplaced(systemError(errno));
    const FileDescriptor held = lockedFolder(beside);
    if (!held.isValid()) {
        const int error = errno;
        removeTree(beside);
        return notReplaced(systemError(error));
    }
    if (auto copied = copyTree(QFile::encodeName(source), besidePath, true); !copied) {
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
    // `beside` now names the old app folder.
    removeTree(beside);
    removeTree(source);
    return {};
}

void removeLeftovers(const QString &running)
{
    const QString prefix = leftoverPrefix(running);
    // The lower-case, brace-free form that replace() gives its folder names.
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    const QDir parent(QFileInfo(running).absolutePath());
    const QStringList names = parent.entryList({prefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        // The name filter above is a wildcard match that ignores case, so the prefix is compared
        // again exactly and the rest must be a whole UUID.
        if (!name.startsWith(prefix) || !uuid.match(QStringView(name).mid(prefix.size())).hasMatch())
            continue;
        const QString path = parent.filePath(name);
        struct stat status
        {};
        // Looks at the entry itself, so one that is gone or has become a link since the listing is
        // skipped.
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
            continue;
        // Held: an install is filling it right now.
        const FileDescriptor held = lockedFolder(path);
        if (held.isValid())
            removeTree(path);
    }
}

} // namespace BundleReplacement
