#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <expected>

namespace Posix {

// Writes all of `bytes` to `fd`, carrying on after short writes and interruptions, so that a full
// disk ends in the errno of the write that could not go on. The failure is that errno, which is
// also left in errno.
std::expected<void, int> writeAll(int fd, QByteArrayView bytes);

// Everything readable from `fd` until its end, carrying on after interruptions. Fails with the
// errno of a read that failed, or with EFBIG once there is more than `limit` bytes.
std::expected<QByteArray, int> readAll(int fd, qint64 limit);

} // namespace Posix
