/*
 * Reads and creates the file that holds a private key as base64. Reading opens the file first and
 * judges the open descriptor, then goes from text to trimmed text to decoded bytes, in buffers
 * that wipe themselves on every return. Creating works the other way and removes the file again if
 * it could not be written whole. Both report through CoreError and leave printing to the caller.
 */
#include "PrivateKeyFile.h"

#include "base/FileIo.h"
#include "base/RetryOnInterrupt.h"
#include "base/SystemError.h"
#include "core/StrictBase64.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace PrivateKeyFile {
namespace {

constexpr size_t maximumFileSize = 1024;
// libsodium counts the closing NUL: 32 bytes make 44 characters, so this is 45.
constexpr size_t encodedSize = sodium_base64_ENCODED_LEN(PrivateKey::size, sodium_base64_VARIANT_ORIGINAL);

QString tr(const char *text)
{
    return QCoreApplication::translate("PrivateKeyFile", text);
}

// std::unexpected converts to either result type, so read and create can both return it.
std::unexpected<CoreError> failure(const QString &description)
{
    return std::unexpected(CoreError{description});
}

using Posix::systemError;

template<size_t N>
class WipedBuffer
{
public:
    // sodium_memzero, because a plain memset on an object about to die may be optimised away.
    ~WipedBuffer() { sodium_memzero(bytes.data(), bytes.size()); }
    std::array<char, N> bytes{};
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

std::expected<PrivateKey, CoreError> read(const QString &path)
{
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; the file type
    // test then refuses it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failure(tr("Could not open the key file %1: %2").arg(path, systemError(errno)));
    struct stat status
    {};
    // Asked of the descriptor, not the path, so the file judged is the file read.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return failure(tr("The key file %1 is not a regular file").arg(path));
    }
    // A key others could read may already be known; one they could write may have been swapped.
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        ::close(fd);
        return failure(tr("The key file %1 can be read or written by others than its owner; "
                          "make it private with: chmod 600 %1")
                           .arg(path));
    }

    // One byte more than allowed tells an oversized file from one that just fits.
    WipedBuffer<maximumFileSize + 1> text;
    size_t length = 0;
    while (length < text.bytes.size()) {
        // read may return fewer bytes than asked for, so the loop goes on until the end of the
        // file or a full buffer.
        const ssize_t count =
            Posix::retryOnInterrupt([&] { return ::read(fd, text.bytes.data() + length, text.bytes.size() - length); });
        if (count < 0) {
            const int error = errno;
            ::close(fd);
            return failure(tr("Could not read the key file %1: %2").arg(path, systemError(error)));
        }
        if (count == 0)
            break;
        length += size_t(count);
    }
    ::close(fd);
    if (length > maximumFileSize)
        return failure(tr("The key file %1 does not hold a private key").arg(path));

    size_t begin = 0;
    while (begin < length && isSpace(text.bytes[begin]))
        ++begin;
    // From here length is the end index, not a count: 44 characters and a line feed go from 45 to
    // 44. A file of nothing but spaces ends with begin equal to length and fails further down as 0
    // bytes.
    while (length > begin && isSpace(text.bytes[length - 1]))
        --length;

    // The decoder underneath reads some bytes above 0x7F as base64 letters.
    if (!std::all_of(text.bytes.data() + begin, text.bytes.data() + length, StrictBase64::isAlphabet))
        return failure(tr("The key file %1 does not hold base64 text").arg(path));

    // Room for more than a key, so that a wrong length is told apart from bad base64.
    WipedBuffer<maximumFileSize> decoded;
    size_t decodedLength = 0;
    // No characters to ignore and no end pointer: a space or line feed inside the text would make
    // the decoder fail instead of stopping early.
    if (sodium_base642bin(reinterpret_cast<unsigned char *>(decoded.bytes.data()), decoded.bytes.size(),
                          text.bytes.data() + begin, length - begin, nullptr, &decodedLength, nullptr,
                          sodium_base64_VARIANT_ORIGINAL)
        != 0)
        return failure(tr("The key file %1 does not hold base64 text").arg(path));
    if (decodedLength != size_t(PrivateKey::size))
        return failure(tr("The key file %1 holds %2 bytes, not the %3 of a private key")
                           .arg(path)
                           .arg(decodedLength)
                           .arg(PrivateKey::size));
    return *PrivateKey::fromBytes(QByteArrayView(decoded.bytes.data(), PrivateKey::size));
}

std::expected<void, CoreError> create(const QString &path, const PrivateKey &key)
{
    const QByteArray nativePath = QFile::encodeName(path);
    // O_EXCL: never replace a file; 0600 at creation: never readable by others, not even briefly.
    const int fd = ::open(nativePath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return failure(tr("%1 already exists; not overwriting it").arg(path));
        return failure(tr("Could not create the key file %1: %2").arg(path, systemError(errno)));
    }

    WipedBuffer<encodedSize + 1> text;
    sodium_bin2base64(text.bytes.data(), encodedSize, reinterpret_cast<const unsigned char *>(key.bytes().data()),
                      size_t(key.bytes().size()), sodium_base64_VARIANT_ORIGINAL);
    const size_t length = std::strlen(text.bytes.data());
    // The line feed takes the place of the NUL; with the 44 characters it makes the 45 bytes
    // written.
    text.bytes[length] = '\n';

    // The umask may have narrowed the mode further; the owner still needs to read the file.
    const bool written = ::fchmod(fd, 0600) == 0
        && Posix::writeAll(fd, QByteArrayView(text.bytes.data(), qsizetype(length + 1))) && ::fsync(fd) == 0;
    // Saved before close and unlink, which may replace errno.
    const int error = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(nativePath.constData());
        return failure(tr("Could not write the key file %1: %2").arg(path, systemError(written ? errno : error)));
    }
    return {};
}

} // namespace PrivateKeyFile
