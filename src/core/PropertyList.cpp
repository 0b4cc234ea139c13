#include "core/PropertyList.h"

#include "base/FileIo.h"
#include "base/RetryOnInterrupt.h"
#include "base/SystemError.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>

#include <plist/plist.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

namespace PropertyList {
namespace {

constexpr qint64 maximumSize = 1024 * 1024;

// The texts of this file, under the context the translations list them in.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(PropertyList)
};

struct PlistFree
{
    void operator()(void *node) const { plist_free(static_cast<plist_t>(node)); }
};

std::expected<QByteArray, QString> readSmallFile(const QString &path)
{
    // O_NONBLOCK: a fifo put in the file's place must not hang the reader.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(Posix::systemError(errno));
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat status
    {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return std::unexpected(Texts::tr("not a regular file"));
    if (status.st_size > maximumSize)
        return std::unexpected(Texts::tr("larger than 1 MiB"));
    auto bytes = Posix::readAll(fd, maximumSize);
    if (!bytes && bytes.error() == EFBIG)
        return std::unexpected(Texts::tr("larger than 1 MiB"));
    if (!bytes)
        return std::unexpected(Posix::systemError(bytes.error()));
    return std::move(*bytes);
}

// The text values of the dictionary at the top of `bytes`, each key and value as a 32-bit length
// and its UTF-8 bytes; nothing when the bytes hold no such dictionary.
std::optional<QByteArray> parseTextValues(const QByteArray &bytes)
{
    plist_t root = nullptr;
    if (!bytes.isEmpty())
        plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &root);
    const std::unique_ptr<void, PlistFree> owner(root);
    if (!root || plist_get_node_type(root) != PLIST_DICT)
        return std::nullopt;
    QByteArray packed;
    const auto pack = [&packed](const char *text, quint32 length) {
        packed.append(reinterpret_cast<const char *>(&length), sizeof length);
        packed.append(text, length);
    };
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(root, &iterator);
    for (;;) {
        char *key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(root, iterator, &key, &value);
        if (!key)
            break;
        if (plist_get_node_type(value) == PLIST_STRING) {
            uint64_t length = 0;
            const char *text = plist_get_string_ptr(value, &length);
            pack(key, quint32(std::strlen(key)));
            pack(text, quint32(length));
        }
        std::free(key);
    }
    std::free(iterator);
    return packed;
}

// libplist stops the whole process on some malformed input (an assertion on a dictionary key
// whose bytes are not what its length says), so the bytes are parsed in a child process: a
// parser that aborts takes only the child with it. The child only parses and writes to a pipe.
std::optional<QByteArray> parseIsolated(const QByteArray &bytes)
{
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        // The parent's crash handlers are not the child's: a parser that fails dies of its signal.
        for (const int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
            ::signal(signal, SIG_DFL);
        ::close(channel[0]);
        const std::optional<QByteArray> packed = parseTextValues(bytes);
        ::_exit(packed && Posix::writeAll(channel[1], *packed) ? 0 : 1);
    }
    ::close(channel[1]);
    // Whatever the child wrote; a read that fails leaves a short result its exit status refuses.
    std::expected<QByteArray, int> packed;
    if (child > 0)
        packed = Posix::readAll(channel[0], std::numeric_limits<qint64>::max());
    ::close(channel[0]);
    if (child < 0)
        return std::nullopt;
    int status = 0;
    Posix::retryOnInterrupt([&] { return ::waitpid(child, &status, 0); });
    if (!packed || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return std::move(*packed);
}

QHash<QString, QString> unpack(const QByteArray &packed)
{
    QHash<QString, QString> values;
    qsizetype at = 0;
    const auto next = [&]() -> std::optional<QString> {
        quint32 length = 0;
        if (packed.size() - at < qsizetype(sizeof length))
            return std::nullopt;
        std::memcpy(&length, packed.constData() + at, sizeof length);
        at += sizeof length;
        if (packed.size() - at < qsizetype(length))
            return std::nullopt;
        const QString text = QString::fromUtf8(packed.constData() + at, qsizetype(length));
        at += length;
        return text;
    };
    for (;;) {
        const std::optional<QString> key = next();
        const std::optional<QString> value = next();
        if (!key || !value)
            break;
        values.insert(*key, *value);
    }
    return values;
}

} // namespace

std::expected<QHash<QString, QString>, QString> readTextValues(const QString &path)
{
    const auto bytes = readSmallFile(path);
    if (!bytes)
        return std::unexpected(bytes.error());
    const std::optional<QByteArray> packed = parseIsolated(*bytes);
    if (!packed)
        return std::unexpected(Texts::tr("not a property list with a dictionary at its top"));
    return unpack(*packed);
}

} // namespace PropertyList
