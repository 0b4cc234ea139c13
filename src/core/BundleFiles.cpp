#include "core/BundleFiles.h"

#include "base/SystemError.h"

#include <QCoreApplication>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace BundleFiles {
namespace {

using Posix::systemError;

// The texts of this file, under the context the translations list them in.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(BundleSeal)
};

} // namespace

std::unexpected<CoreError> failure(const QString &description)
{
    return std::unexpected(CoreError{description});
}

QString shown(QByteArrayView relativePath)
{
    return QFile::decodeName(relativePath.toByteArray());
}

FileDescriptor openFolder(int parentFd, const QByteArray &name)
{
    return FileDescriptor(::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// O_NONBLOCK keeps a fifo swapped in after the type check from blocking the open.
FileDescriptor openRegularFile(int parentFd, const QByteArray &name)
{
    return FileDescriptor(
        ::openat(parentFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

bool sameObject(int fd, const struct stat &expected)
{
    struct stat actual
    {};
    return ::fstat(fd, &actual) == 0 && actual.st_dev == expected.st_dev && actual.st_ino == expected.st_ino
        && (actual.st_mode & S_IFMT) == (expected.st_mode & S_IFMT);
}

// Set-uid and set-gid bits would hand a file's owner or group to whoever runs it, and a
// world-writable entry can be changed by anyone after it was checked; a second hard link lets
// a file outside the bundle change it. None of them has a place in a sealed bundle.
std::expected<void, CoreError> checkSafe(const struct stat &status, QByteArrayView relativePath)
{
    if (S_ISLNK(status.st_mode))
        return {}; // a link's own mode means nothing; its target is checked where it lies
    const QString shownPath = relativePath.isEmpty() ? Texts::tr("The bundle folder") : shown(relativePath);
    if (status.st_mode & (S_ISUID | S_ISGID))
        return failure(Texts::tr("%1 has the set-uid or set-gid bit").arg(shownPath));
    if (status.st_mode & S_IWOTH)
        return failure(Texts::tr("%1 can be written by anyone").arg(shownPath));
    if (S_ISREG(status.st_mode) && status.st_nlink > 1)
        return failure(Texts::tr("%1 has another hard link").arg(shownPath));
    return {};
}

std::expected<QByteArrayList, CoreError> folderNames(int folderFd, QByteArrayView relativePath)
{
    // fdopendir takes over the descriptor it is given, so it gets a duplicate.
    const int duplicate = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    DIR *folder = duplicate >= 0 ? ::fdopendir(duplicate) : nullptr;
    if (!folder) {
        const QString reason = systemError(errno);
        if (duplicate >= 0)
            ::close(duplicate);
        return failure(Texts::tr("Could not list %1: %2").arg(shown(relativePath), reason));
    }
    ::rewinddir(folder);
    QByteArrayList names;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(folder);
        if (!entry)
            break;
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    const int readError = errno;
    ::closedir(folder);
    if (readError != 0) {
        errno = readError;
        return failure(Texts::tr("Could not list %1: %2").arg(shown(relativePath), systemError(errno)));
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace BundleFiles
