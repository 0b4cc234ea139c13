#include "core/PropertyList.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>

#include <plist/plist.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace PropertyList {
namespace {

constexpr qint64 maximumSize = 1024 * 1024;

QString tr(const char *text)
{
    return QCoreApplication::translate("PropertyList", text);
}

struct PlistFree
{
    void operator()(void *node) const { plist_free(static_cast<plist_t>(node)); }
};

std::expected<QByteArray, QString> readSmallFile(const QString &path)
{
    // O_NONBLOCK: a fifo put in the file's place must not hang the reader.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(QString::fromLocal8Bit(std::strerror(errno)));
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat status
    {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return std::unexpected(tr("not a regular file"));
    if (status.st_size > maximumSize)
        return std::unexpected(tr("larger than 1 MiB"));
    QByteArray bytes(qsizetype(status.st_size), Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t count = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::unexpected(QString::fromLocal8Bit(std::strerror(errno)));
        if (count == 0)
            break;
        filled += count;
    }
    bytes.truncate(filled);
    return bytes;
}

} // namespace

std::expected<QHash<QString, QString>, QString> readTextValues(const QString &path)
{
    const auto bytes = readSmallFile(path);
    if (!bytes)
        return std::unexpected(bytes.error());
    plist_t root = nullptr;
    if (!bytes->isEmpty())
        plist_from_memory(bytes->constData(), uint32_t(bytes->size()), &root);
    const std::unique_ptr<void, PlistFree> owner(root);
    if (!root || plist_get_node_type(root) != PLIST_DICT)
        return std::unexpected(tr("not a property list with a dictionary at its top"));

    QHash<QString, QString> values;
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
            values.insert(QString::fromUtf8(key), QString::fromUtf8(text, qsizetype(length)));
        }
        std::free(key);
    }
    std::free(iterator);
    return values;
}

} // namespace PropertyList
