/*
 * Writes an app folder as a zip to a descriptor the caller has opened, with Pelorin.app as the top
 * name whatever the folder is called. write sets up libarchive and ZipWriter walks the tree: add
 * looks at one path and hands it to the function for its type, and addFolder calls add again for
 * its children. The first failure travels back up as a CoreError and ends the walk; what was
 * written by then is left for the caller to discard.
 */
#include "ReleaseArchive.h"

#include "base/FileDescriptor.h"
#include "base/RetryOnInterrupt.h"
#include "base/SystemError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>

namespace ReleaseArchive {
namespace {

constexpr qsizetype chunkSize = 1024 * 1024;

QString tr(const char *text)
{
    return QCoreApplication::translate("ReleaseArchive", text);
}

std::unexpected<CoreError> failure(const QString &description)
{
    return std::unexpected(CoreError{description});
}

// Reads errno itself, so it has to be called right after the call that failed.
std::unexpected<CoreError> systemFailure(const QByteArray &path)
{
    return failure(tr("%1: %2").arg(QFile::decodeName(path), Posix::systemError(errno)));
}

QString archiveError(archive *handle)
{
    const char *text = archive_error_string(handle);
    return text ? QString::fromLocal8Bit(text) : tr("unknown archive error");
}

struct EntryFree
{
    void operator()(archive_entry *entry) const { archive_entry_free(entry); }
};

// What could not be written where: the system's words when the disk refused, else libarchive's.
std::unexpected<CoreError> notWritten(archive *handle, const QString &archivePath)
{
    const int error = archive_errno(handle);
    // Errors of libarchive's own, such as ARCHIVE_ERRNO_MISC, which is -1, are no system numbers
    // and take its text.
    const QString reason = error > 0 ? Posix::systemError(error) : archiveError(handle);
    return failure(tr("Could not write %1: %2").arg(archivePath, reason));
}

// Borrows the handle: write owns it and frees it after this object is gone.
class ZipWriter
{
public:
    ZipWriter(archive *handle, QString archivePath)
        : m_archive(handle)
        , m_archivePath(std::move(archivePath))
    {}

    // Adds `path` on disk as `name` in the archive, and a folder's contents after it.
    std::expected<void, CoreError> add(const QByteArray &path, const QByteArray &name)
    {
        struct stat status
        {};
        // lstat, so a link is stored as a link and its target is not walked.
        if (::lstat(path.constData(), &status) != 0)
            return systemFailure(path);
        const std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
        archive_entry_set_pathname(entry.get(), name.constData());
        // The set-user-ID, set-group-ID and sticky bits are dropped.
        archive_entry_set_perm(entry.get(), status.st_mode & 0777);
        archive_entry_set_mtime(entry.get(), status.st_mtim.tv_sec, 0);
        if (S_ISDIR(status.st_mode))
            return addFolder(entry.get(), path, name);
        if (S_ISLNK(status.st_mode))
            return addLink(entry.get(), path);
        if (S_ISREG(status.st_mode))
            return addFile(entry.get(), path, status.st_size);
        return failure(tr("%1 is neither a folder, a file nor a symbolic link").arg(QFile::decodeName(path)));
    }

private:
    std::expected<void, CoreError> header(archive_entry *entry)
    {
        // Anything but ARCHIVE_OK counts as a failure, so even a warning ends the archive.
        if (archive_write_header(m_archive, entry) != ARCHIVE_OK)
            return notWritten(m_archive, m_archivePath);
        return {};
    }

    std::expected<void, CoreError> addFolder(archive_entry *entry, const QByteArray &path, const QByteArray &name)
    {
        archive_entry_set_filetype(entry, AE_IFDIR);
        archive_entry_set_size(entry, 0);
        if (auto written = header(entry); !written)
            return written;
        // QDir::System lets broken links and special files into the list, so that add sees them:
        // it stores the first and refuses the second instead of leaving them out unnoticed.
        QStringList children = QDir(QFile::decodeName(path))
                                   .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // By bytes, so the same folder always gives the same archive.
        std::sort(children.begin(), children.end(),
                  [](const QString &a, const QString &b) { return QFile::encodeName(a) < QFile::encodeName(b); });
        for (const QString &child : children) {
            const QByteArray encoded = QFile::encodeName(child);
            // Disk path and archive name grow side by side: Contents under Pelorin.app becomes
            // Pelorin.app/Contents.
            if (auto added = add(path + '/' + encoded, name + '/' + encoded); !added)
                return added;
        }
        return {};
    }

    std::expected<void, CoreError> addLink(archive_entry *entry, const QByteArray &path)
    {
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (length < 0)
            return systemFailure(path);
        // readlink writes no NUL; truncate cuts the buffer to the length and puts one there, which
        // the C string below needs.
        target.truncate(length);
        archive_entry_set_filetype(entry, AE_IFLNK);
        archive_entry_set_symlink(entry, target.constData());
        archive_entry_set_size(entry, 0);
        return header(entry);
    }

    std::expected<void, CoreError> addFile(archive_entry *entry, const QByteArray &path, qint64 size)
    {
        const FileDescriptor file(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
        if (!file.isValid())
            return systemFailure(path);
        archive_entry_set_filetype(entry, AE_IFREG);
        // The header with this size goes out before the data, so the bytes copied must come to
        // just this many.
        archive_entry_set_size(entry, size);
        if (auto written = header(entry); !written)
            return written;
        QByteArray chunk(chunkSize, Qt::Uninitialized);
        qint64 copied = 0;
        for (;;) {
            const ssize_t count =
                Posix::retryOnInterrupt([&] { return ::read(file.get(), chunk.data(), size_t(chunk.size())); });
            if (count < 0)
                return systemFailure(path);
            if (count == 0)
                break;
            copied += count;
            // Catches a file that grew: with size 10 and 12 bytes read, it stops before the
            // surplus is written. One that shrank to 8 passes here and fails at the test after the
            // loop.
            if (copied > size)
                return failure(tr("%1 changed while it was read").arg(QFile::decodeName(path)));
            if (archive_write_data(m_archive, chunk.constData(), size_t(count)) != count)
                return notWritten(m_archive, m_archivePath);
        }
        if (copied != size)
            return failure(tr("%1 changed while it was read").arg(QFile::decodeName(path)));
        return {};
    }

    archive *m_archive;
    QString m_archivePath;
};

} // namespace

// archivePath serves the messages only; the bytes go to fd, which libarchive does not close, so
// the caller can still sync it.
std::expected<void, CoreError> write(const QString &app, int fd, const QString &archivePath)
{
    const std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_new(), archive_write_free);
    if (!writer)
        return failure(tr("Could not write the archive: out of memory"));
    if (archive_write_set_format_zip(writer.get()) != ARCHIVE_OK
        || archive_write_open_fd(writer.get(), fd) != ARCHIVE_OK)
        return notWritten(writer.get(), archivePath);
    ZipWriter zip(writer.get(), archivePath);
    if (auto added = zip.add(QFile::encodeName(QDir::cleanPath(app)), "Pelorin.app"); !added)
        return added;
    // Closing writes the zip's central directory. Left to archive_write_free in the deleter, a
    // failure there would go unnoticed.
    if (archive_write_close(writer.get()) != ARCHIVE_OK)
        return notWritten(writer.get(), archivePath);
    return {};
}

} // namespace ReleaseArchive
