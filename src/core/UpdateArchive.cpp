#include "core/UpdateArchive.h"

#include "core/ZipDirectory.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QFile>
#include <QSet>

#include <archive.h>
#include <archive_entry.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <memory>

namespace UpdateArchive {
namespace {

constexpr size_t readBlockSize = 64 * 1024;
constexpr QByteArrayView bundleName = "Pelorin.app";

// The texts of this file, under the context the translations list them in.
// The count that chooses the plural form of a text about `count` things.
int pluralForm(qint64 count)
{
    return int(std::min<qint64>(count, std::numeric_limits<int>::max()));
}

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(UpdateArchive)
};

std::unexpected<Refusal> refused(const QString &reason, Refusal::Kind kind = Refusal::Kind::unreadable)
{
    return std::unexpected(Refusal{kind, reason});
}

QString archiveError(archive *handle)
{
    const char *text = archive_error_string(handle);
    return text ? QString::fromLocal8Bit(text) : Texts::tr("unknown archive error");
}

// The disk writer reports a failed data write as a mere warning, and a file then stays short; its
// errno says what the disk refused.
bool isDiskFailure(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EIO:
    case EFBIG:
    case EROFS:
    case EACCES:
    case EPERM:
    case ENAMETOOLONG: return true;
    default: return false;
    }
}

std::unexpected<Refusal> notWritten(const QByteArray &name, archive *writer)
{
    const int error = archive_errno(writer) > 0 ? archive_errno(writer) : EIO;
    return std::unexpected(Refusal{Refusal::Kind::cannotWrite,
                                   Texts::tr("%1: %2").arg(QFile::decodeName(name), archiveError(writer)), error});
}

QString shown(const QByteArray &path)
{
    return QFile::decodeName(path);
}

// The name without trailing slashes when it is relative, not empty and has no empty, "." or ".."
// component, so that it stays below the folder by its text; empty otherwise.
QByteArray plainRelativePath(const QByteArray &path)
{
    if (path.startsWith('/'))
        return {};
    QByteArray trimmed = path;
    while (trimmed.endsWith('/'))
        trimmed.chop(1);
    if (trimmed.isEmpty())
        return {};
    for (const QByteArray &component : trimmed.split('/')) {
        if (component.isEmpty() || component == "." || component == "..")
            return {};
    }
    return trimmed;
}

bool isInsideBundle(QByteArrayView name)
{
    return name == bundleName
        || (name.startsWith(bundleName) && name.size() > bundleName.size() && name.at(bundleName.size()) == '/');
}

} // namespace

std::expected<void, Refusal> extract(int fd, const QString &folder, qint64 byteLimit, qint64 entryLimit)
{
    // The folder's own path holds no link, so the writer's link checks can cover the whole path.
    char *resolved = ::realpath(QFile::encodeName(folder).constData(), nullptr);
    if (!resolved)
        return refused(Texts::tr("the folder %1 cannot be used").arg(folder));
    const QByteArray root = QByteArray(resolved) + '/';
    std::free(resolved);

    // Every name is checked against the central directory as the reader meets it, in the order of
    // the local headers, which is the order the reader hands the entries over.
    const auto directory = ZipDirectory::names(fd, entryLimit);
    if (!directory)
        return refused(directory.error());
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return refused(Texts::tr("the archive cannot be read from its start"));
    std::unique_ptr<archive, decltype(&archive_read_free)> reader(archive_read_new(), archive_read_free);
    std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_disk_new(), archive_write_free);
    if (!reader || !writer)
        return refused(Texts::tr("out of memory"));
    archive_read_support_format_zip(reader.get());
    // The entry paths handed to the writer are absolute by construction (the folder's), so the
    // absolute-path refusal happens on the archive's own names below; ".." is refused both there
    // and by the writer, and no write may pass through a symbolic link.
    archive_write_disk_set_options(writer.get(),
                                   ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS
                                       | ARCHIVE_EXTRACT_NO_OVERWRITE | ARCHIVE_EXTRACT_TIME);
    if (archive_read_open_fd(reader.get(), fd, readBlockSize) != ARCHIVE_OK)
        return refused(Texts::tr("not a zip archive: %1").arg(archiveError(reader.get())));

    // A warning of the reader means it had to guess (a name in an unknown encoding, a damaged
    // entry); two readers may guess differently, so nothing short of a clean read is accepted. The
    // writer's warnings are about restoring metadata on this disk and change no content.
    qint64 entries = 0;
    qint64 unpacked = 0;
    const auto tooManyBytes = [byteLimit] {
        return refused(Texts::tr("more than %1 bytes unpacked", nullptr, pluralForm(byteLimit)).arg(byteLimit));
    };
    QSet<QByteArray> names;
    for (;;) {
        archive_entry *entry = nullptr;
        const int header = archive_read_next_header(reader.get(), &entry);
        if (header == ARCHIVE_EOF)
            break;
        if (header != ARCHIVE_OK)
            return refused(archiveError(reader.get()));
        if (++entries > entryLimit)
            return refused(Texts::tr("more than %1 entries", nullptr, pluralForm(entryLimit)).arg(entryLimit));

        const char *rawName = archive_entry_pathname(entry);
        const QByteArray name = rawName ? QByteArray(rawName) : QByteArray();
        if (entries > directory->size() || directory->at(entries - 1) != name)
            return refused(Texts::tr("the entry %1 is not the one the zip directory names there").arg(shown(name)));
        const QByteArray plain = plainRelativePath(name);
        if (plain.isEmpty())
            return refused(Texts::tr("the entry %1 is not a plain relative path").arg(shown(name)));
        if (!isInsideBundle(plain))
            return refused(Texts::tr("the entry %1 is not inside %2").arg(shown(name), QString::fromLatin1(bundleName)),
                           Refusal::Kind::outsideBundle);
        // Readers disagree on which copy of a doubled name wins; neither may.
        if (names.contains(plain))
            return refused(Texts::tr("the archive names %1 more than once").arg(shown(plain)));
        names.insert(plain);
        if (archive_entry_hardlink(entry))
            return refused(Texts::tr("%1 is a hard link").arg(shown(name)));
        const mode_t type = archive_entry_filetype(entry);
        if (type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK)
            return refused(Texts::tr("%1 is neither a folder, a file nor a symbolic link").arg(shown(name)));
        if (archive_entry_mode(entry) & (S_ISUID | S_ISGID))
            return refused(Texts::tr("%1 is set-uid or set-gid").arg(shown(name)));

        // The writer extends a file to the size its entry claims, whatever data follows (a fifo
        // comes as a file with a claim and no data), so the claim counts as unpacked up front.
        const qint64 claimed = archive_entry_size_is_set(entry) ? qint64(archive_entry_size(entry)) : 0;
        if (claimed < 0 || claimed > byteLimit - unpacked)
            return tooManyBytes();
        const qint64 unpackedBefore = unpacked;
        unpacked += claimed;

        archive_entry_copy_pathname(entry, (root + name).constData());
        const int written = archive_write_header(writer.get(), entry);
        if (written != ARCHIVE_OK && isDiskFailure(archive_errno(writer.get())))
            return notWritten(name, writer.get());
        if (written < ARCHIVE_WARN)
            return refused(Texts::tr("%1: %2").arg(shown(name), archiveError(writer.get())));
        if (type == AE_IFREG) {
            qint64 data = 0;
            for (;;) {
                const void *block = nullptr;
                size_t size = 0;
                la_int64_t offset = 0;
                const int read = archive_read_data_block(reader.get(), &block, &size, &offset);
                if (read == ARCHIVE_EOF)
                    break;
                if (read != ARCHIVE_OK)
                    return refused(archiveError(reader.get()));
                data += qint64(size);
                unpacked = unpackedBefore + std::max(claimed, data);
                if (unpacked > byteLimit)
                    return tooManyBytes();
                if (archive_write_data_block(writer.get(), block, size, offset) != ARCHIVE_OK)
                    return notWritten(name, writer.get());
            }
        }
        const int finished = archive_write_finish_entry(writer.get());
        if (finished != ARCHIVE_OK && isDiskFailure(archive_errno(writer.get())))
            return notWritten(name, writer.get());
        if (finished < ARCHIVE_WARN)
            return refused(Texts::tr("%1: %2").arg(shown(name), archiveError(writer.get())));
    }
    if (entries != directory->size())
        return refused(Texts::tr("the zip directory names entries the archive does not hold"));
    const int closed = archive_write_close(writer.get());
    if (closed != ARCHIVE_OK && isDiskFailure(archive_errno(writer.get())))
        return notWritten(QByteArray(), writer.get());
    if (closed != ARCHIVE_OK)
        return refused(archiveError(writer.get()));
    return {};
}

} // namespace UpdateArchive
