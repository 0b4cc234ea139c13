#include "OutputFile.h"

#include "base/SystemError.h"
#include "model/FileIdentity.h"
#include "model/PartFileJournal.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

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

// The time a placeholder is given: an even second (what FAT and exFAT keep exactly) picked at
// random between 2000 and 2008, which no file written now carries, so a later start can tell
// an empty file left at the name from one another program made there.
qint64 placeholderSeconds()
{
    constexpr qint64 from = 946684800; // 2000-01-01
    return from + 2 * qint64(QRandomGenerator::global()->bounded(1 << 27));
}

// A folder of the path, for the calls that follow to find the names without walking the path
// again. -1 when it cannot be opened.
int openFolderOf(const char *path)
{
    return ::open(QFile::encodeName(QFileInfo(QFile::decodeName(path)).path()).constData(),
                  O_PATH | O_DIRECTORY | O_CLOEXEC);
}

QByteArray nameOf(const char *path)
{
    return QFile::encodeName(QFileInfo(QFile::decodeName(path)).fileName());
}

// The name is ours once an exclusive create made it; the rename then replaces only that empty
// file. Should anything else have taken its place meanwhile, it is left alone. The journal
// hears of the placeholder before it exists (by the time it will carry) and once it does (by
// its node), so a crash before the rename leaves nothing a later start cannot tell its own.
std::expected<void, OutputFileError> moveOverPlaceholder(const char *from, const char *to, PartFileJournal *journal)
{
    const QString part = QFile::decodeName(from);
    const qint64 seconds = placeholderSeconds();
    if (journal)
        journal->notePlaceholder(part, FileIdentity{std::nullopt, std::nullopt, 0, seconds * 1000000000});
    const int fd = ::open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return std::unexpected(failure(errno));
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}}; // both: exFAT through FUSE drops a lone one
    (void)::futimens(fd, times); // a file system that keeps no times is told by the node below
    struct stat placeholder
    {};
    const bool described = ::fstat(fd, &placeholder) == 0;
    const int describeError = errno;
    ::close(fd);
    if (!described) {
        ::unlink(to);
        return std::unexpected(OutputFileError::moveFailure(Posix::systemError(describeError)));
    }
    if (journal)
        journal->notePlaceholder(part, FileIdentity::of(placeholder));

    const int fromFolder = openFolderOf(from);
    const int toFolder = openFolderOf(to);
    const QByteArray fromName = nameOf(from);
    const QByteArray toName = nameOf(to);
    const auto closeFolders = [&] {
        if (fromFolder >= 0)
            ::close(fromFolder);
        if (toFolder >= 0)
            ::close(toFolder);
    };
    if (fromFolder < 0 || toFolder < 0) {
        const int error = errno;
        closeFolders();
        struct stat current
        {};
        if (::lstat(to, &current) == 0 && FileIdentity::of(current) == FileIdentity::of(placeholder))
            ::unlink(to);
        return std::unexpected(OutputFileError::moveFailure(Posix::systemError(error)));
    }
    const auto stillOurs = [&] {
        struct stat current
        {};
        return ::fstatat(toFolder, toName.constData(), &current, AT_SYMLINK_NOFOLLOW) == 0
            && FileIdentity::of(current) == FileIdentity::of(placeholder);
    };
    // From this check to the rename, two calls on folders already open, a file another program
    // puts at the name would be replaced: no call of these file systems closes that gap.
    if (!stillOurs()) {
        closeFolders();
        return std::unexpected(OutputFileError::nameTakenByAnother());
    }
    if (::renameat(fromFolder, fromName.constData(), toFolder, toName.constData()) == 0) {
        closeFolders();
        return {};
    }
    const int error = errno;
    if (stillOurs())
        ::unlinkat(toFolder, toName.constData(), 0);
    closeFolders();
    return std::unexpected(OutputFileError::moveFailure(Posix::systemError(error)));
}

} // namespace

SystemCalls systemCalls()
{
    return {renameNoReplace, hardLink};
}

std::expected<void, OutputFileError> moveWithoutReplacing(const QString &from, const QString &to,
                                                          PartFileJournal *journal, const SystemCalls &calls)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // Finished and checked: a crash from here on finishes the move instead of deleting the output.
    if (journal)
        if (const std::optional<FileIdentity> identity = FileIdentity::at(from))
            journal->noteComplete(from, to, *identity);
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
    return moveOverPlaceholder(source.constData(), target.constData(), journal);
}

} // namespace OutputFile
