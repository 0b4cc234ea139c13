/*
 * Takes a file's identity from its stat data, turns it into JSON and back, and compares a recorded
 * identity with a current one. Both comparisons go through sameNode(), which lets device and inode
 * decide only where they were recorded and the file system keeps them.
 */
#include "model/FileIdentity.h"

#include <QFile>
#include <QJsonValue>

#include <sys/stat.h>
#include <sys/vfs.h>

namespace {

// statfs(2)'s type of every FUSE mount, fuseblk ones too.
constexpr decltype(statfs::f_type) kFuseMagic = 0x65735546;

// Refuses a JSON number, text with anything after the digits, such as "12x", and a value too large
// for 64 bits.
std::optional<qint64> decimal(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    const qint64 number = value.toString().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

std::optional<quint64> unsignedDecimal(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    const quint64 number = value.toString().toULongLong(&ok);
    return ok ? std::optional<quint64>(number) : std::nullopt;
}

bool sameNode(const FileIdentity &recorded, const FileIdentity &current, const QString &path)
{
    // Only the recorded side may lack its node. If the current one does, the comparison below
    // finds them different.
    if (!recorded.device || !recorded.inode || !FileIdentity::keepsInodeNumbers(path))
        return true;
    return recorded.device == current.device && recorded.inode == current.inode;
}

} // namespace

FileIdentity FileIdentity::of(const struct stat &status)
{
    // 5 s and 20 ns become 5000000020. Signed 64 bits hold such times until the year 2262.
    return {quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

std::optional<FileIdentity> FileIdentity::at(const QString &path)
{
    struct stat status
    {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    // lstat() describes a link itself, so a link ends here, whatever it points to.
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        return std::nullopt;
    return of(status);
}

QJsonObject FileIdentity::toJson() const
{
    // As text: inode numbers and nanoseconds pass the 53 bits a JSON number keeps exactly.
    QJsonObject object{{QStringLiteral("size"), QString::number(size)},
                       {QStringLiteral("mtime"), QString::number(modifiedNs)}};
    // Written as a pair or not at all, as fromJson() refuses one without the other.
    if (device && inode) {
        object.insert(QStringLiteral("dev"), QString::number(*device));
        object.insert(QStringLiteral("ino"), QString::number(*inode));
    }
    return object;
}

std::optional<FileIdentity> FileIdentity::fromJson(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    const std::optional<qint64> size = decimal(object.value(QStringLiteral("size")));
    const std::optional<qint64> modified = decimal(object.value(QStringLiteral("mtime")));
    if (!value.isObject() || !size || !modified || *size < 0)
        return std::nullopt;
    FileIdentity identity{std::nullopt, std::nullopt, *size, *modified};
    // Either key is enough to ask for both: a lone "dev" fails at the missing "ino".
    const bool hasNode = object.contains(QStringLiteral("dev")) || object.contains(QStringLiteral("ino"));
    if (hasNode) {
        identity.device = unsignedDecimal(object.value(QStringLiteral("dev")));
        identity.inode = unsignedDecimal(object.value(QStringLiteral("ino")));
        if (!identity.device || !identity.inode)
            return std::nullopt;
    }
    // The expected keys are known to be there by now, so a different count means a key that
    // toJson() does not write.
    if (object.size() != (hasNode ? 4 : 2))
        return std::nullopt;
    return identity;
}

bool FileIdentity::isUnchanged(const FileIdentity &current, const QString &path) const
{
    return size == current.size && modifiedNs == current.modifiedNs && sameNode(*this, current, path);
}

bool FileIdentity::isSameFolder(const FileIdentity &current, const QString &path) const
{
    // A folder is known by its node alone: one recorded without it is nobody's.
    return device && inode && sameNode(*this, current, path);
}

bool FileIdentity::keepsInodeNumbers(const QString &path)
{
    struct statfs system
    {};
    // When the file system cannot be asked, inode numbers count as kept, which leaves the
    // comparison strict.
    if (::statfs(QFile::encodeName(path).constData(), &system) != 0)
        return true;
    return system.f_type != kFuseMagic;
}
