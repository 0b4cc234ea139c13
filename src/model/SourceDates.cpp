/*
 * Reads file times with stat() and sets them with utimensat(), reporting failure through the
 * return value.
 */
#include "model/SourceDates.h"

#include "base/SystemError.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

namespace SourceDates {

std::expected<void, QString> copy(const QByteArray &source, const QByteArray &target)
{
    struct stat info;
    if (::stat(source.constData(), &info) != 0)
        return std::unexpected(Posix::systemError(errno));
    // utimensat() expects the access time first and the modification time second; swapping them
    // would exchange the two dates.
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    if (::utimensat(AT_FDCWD, target.constData(), times, 0) != 0)
        return std::unexpected(Posix::systemError(errno));
    return {};
}

std::optional<qint64> modifiedSeconds(const QByteArray &path)
{
    struct stat info;
    if (::stat(path.constData(), &info) != 0)
        return std::nullopt;
    return qint64(info.st_mtim.tv_sec);
}

} // namespace SourceDates
