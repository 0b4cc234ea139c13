/*
 * Moves bytes through raw descriptors, looping because one read or write may handle only part of
 * them. Both functions return the errno of the call that failed and leave it in errno for callers
 * that look there.
 */
#include "base/FileIo.h"

#include "base/RetryOnInterrupt.h"

#include <unistd.h>

#include <cerrno>

namespace Posix {

std::expected<void, int> writeAll(int fd, QByteArrayView bytes)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t count = retryOnInterrupt([&] { return ::write(fd, data, size_t(left)); });
        if (count < 0)
            return std::unexpected(errno);
        // A write that takes nothing and says no reason would be tried for ever.
        if (count == 0) {
            errno = EIO;
            return std::unexpected(EIO);
        }
        data += count;
        left -= count;
    }
    return {};
}

std::expected<QByteArray, int> readAll(int fd, qint64 limit)
{
    QByteArray content;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = retryOnInterrupt([&] { return ::read(fd, buffer, sizeof buffer); });
        if (count < 0)
            return std::unexpected(errno);
        if (count == 0)
            return content;
        // Checked before appending, so the content never grows past the limit. With a limit of 10,
        // ten bytes pass and an eleventh fails.
        if (content.size() + count > limit) {
            errno = EFBIG;
            return std::unexpected(EFBIG);
        }
        content.append(buffer, count);
    }
}

} // namespace Posix
