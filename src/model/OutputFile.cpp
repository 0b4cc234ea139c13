#include "OutputFile.h"

#include "base/SystemError.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace OutputFile {

namespace {

int renameNoReplace(const char *from, const char *to)
{
    return int(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
}

int hardLink(const char *from, const char *to)
{
    return ::link(from, to);
}

// The file system does not know the flag (EINVAL from FUSE and older kernels, ENOSYS before
// renameat2 existed).
bool exclusiveRenameUnsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// The file system has no hard links (EPERM is what link(2) documents for that).
bool hardLinksUnsupported(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

OutputFileError failure(int error)
{
    if (error == EEXIST)
        return OutputFileError::nameTakenByAnother();
    return OutputFileError::moveFailure(Posix::systemError(error));
}

bool isSameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The name is ours once an exclusive create made it; the rename then replaces only that empty
// file. Should anything else have taken its place meanwhile, it is left alone.
std::expected<void, OutputFileError> moveOverPlaceholder(const char *from, const char *to)
{
    const int fd = ::open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return std::unexpected(failure(errno));
    struct stat placeholder
    {};
    const bool described = ::fstat(fd, &placeholder) == 0;
    const int describeError = errno;
    ::close(fd);
    if (!described) {
        ::unlink(to);
        return std::unexpected(OutputFileError::moveFailure(Posix::systemError(describeError)));
    }
    const auto stillOurs = [&] {
        struct stat current
        {};
        return ::lstat(to, &current) == 0 && isSameFile(current, placeholder) && current.st_size == 0;
    };
    if (!stillOurs())
        return std::unexpected(OutputFileError::nameTakenByAnother());
    if (::rename(from, to) == 0)
        return {};
    const int error = errno;
    if (stillOurs())
        ::unlink(to);
    return std::unexpected(OutputFileError::moveFailure(Posix::systemError(error)));
}

} // namespace

SystemCalls systemCalls()
{
    return {renameNoReplace, hardLink};
}

std::expected<void, OutputFileError> moveWithoutReplacing(const QString &from, const QString &to,
                                                          const SystemCalls &calls)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (calls.renameNoReplace(source.constData(), target.constData()) == 0)
        return {};
    if (!exclusiveRenameUnsupported(errno))
        return std::unexpected(failure(errno));
    if (calls.link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return {};
    }
    if (!hardLinksUnsupported(errno))
        return std::unexpected(failure(errno));
    return moveOverPlaceholder(source.constData(), target.constData());
}

} // namespace OutputFile
