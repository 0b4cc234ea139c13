#include "media/ProbeCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What tells one state of a file from another. The change time moves with every write and
// every rename onto the path, and cannot be set back from user space, so a file rewritten
// with its old modification time restored still differs.
std::optional<QByteArray> identity(const QString &path, std::chrono::milliseconds settle)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status
    {};
    if (path.isEmpty() || ::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    const auto changed = std::chrono::seconds(status.st_ctim.tv_sec) + std::chrono::nanoseconds(status.st_ctim.tv_nsec);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    if (now - changed < settle)
        return std::nullopt;
    // Paths never hold a NUL byte, so it separates the fields unambiguously.
    QByteArray fields = name;
    for (const auto number :
         {qint64(status.st_dev), qint64(status.st_ino), qint64(status.st_size), qint64(status.st_mtim.tv_sec),
          qint64(status.st_mtim.tv_nsec), qint64(status.st_ctim.tv_sec), qint64(status.st_ctim.tv_nsec)}) {
        fields += '\0';
        fields += QByteArray::number(number);
    }
    return fields;
}

} // namespace

ProbeCache::ProbeCache(QString folder, std::chrono::milliseconds settle)
    : m_folder(std::move(folder))
    , m_settle(settle)
{}

QString ProbeCache::defaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(QStringLiteral("Pelorin/analyses"));
}

std::optional<QByteArray> ProbeCache::key(const QString &file, const QString &ffprobe) const
{
    const auto fileIdentity = identity(QFileInfo(file).absoluteFilePath(), m_settle);
    const auto toolIdentity = identity(ffprobe, std::chrono::milliseconds(0));
    if (!fileIdentity || !toolIdentity)
        return std::nullopt;
    QCryptographicHash digest(QCryptographicHash::Sha256);
    // The format's own version: a change in what is kept or how invalidates every old entry.
    digest.addData("analysis 1");
    digest.addData(QByteArrayView("\0\0", 2));
    digest.addData(*fileIdentity);
    digest.addData(QByteArrayView("\0\0", 2));
    digest.addData(*toolIdentity);
    return digest.result().toHex();
}

QString ProbeCache::slotPath(const QByteArray &key) const
{
    const int slot = int(key.left(4).toUInt(nullptr, 16) % slotCount);
    return m_folder + QStringLiteral("/%1.json").arg(slot, 4, 16, QLatin1Char('0'));
}

namespace {

// Starts a kept failure; no JSON report starts with a control character.
constexpr QByteArrayView failureMark("\x01"
                                     "failed\n");

} // namespace

std::optional<QByteArray> ProbeCache::find(const QByteArray &key) const
{
    std::optional<QByteArray> entry = findEntry(key);
    if (!entry || entry->startsWith(failureMark))
        return std::nullopt;
    return entry;
}

std::optional<QString> ProbeCache::findFailure(const QByteArray &key) const
{
    const std::optional<QByteArray> entry = findEntry(key);
    if (!entry || !entry->startsWith(failureMark))
        return std::nullopt;
    return QString::fromUtf8(entry->sliced(failureMark.size()));
}

void ProbeCache::keep(const QByteArray &key, const QByteArray &report) const
{
    keepEntry(key, report);
}

void ProbeCache::keepFailure(const QByteArray &key, const QString &message) const
{
    keepEntry(key, failureMark.toByteArray() + message.toUtf8());
}

std::optional<QByteArray> ProbeCache::findEntry(const QByteArray &key) const
{
    QFile file(slotPath(key));
    if (!file.open(QIODevice::ReadOnly) || file.size() > key.size() + 1 + largestReport)
        return std::nullopt;
    const QByteArray contents = file.readAll();
    // Each entry starts with its whole key on a line of its own; the slot may hold another's.
    if (contents.size() <= key.size() || !contents.startsWith(key) || contents.at(key.size()) != '\n')
        return std::nullopt;
    return contents.mid(key.size() + 1);
}

void ProbeCache::keepEntry(const QByteArray &key, const QByteArray &report) const
{
    if (report.size() > largestReport)
        return;
    // The reports name what is in the user's files: the folder is made the user's alone.
    if (!QFileInfo(m_folder).isDir()) {
        if (!QDir().mkpath(m_folder))
            return;
        QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Written aside and renamed into place, so a reader, in this program or another, sees
    // either the old entry or the new one, never half of one. Not synced to disk: an entry lost
    // or cut short by a crash only fails to match, and the file is analysed again.
    const QByteArray target = QFile::encodeName(slotPath(key));
    const QByteArray aside = target + '.' + QByteArray::number(::getpid()) + '.' + key.left(8);
    const int descriptor = ::open(aside.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return;
    const QByteArray entry = key + '\n' + report;
    const bool written = ::write(descriptor, entry.constData(), size_t(entry.size())) == entry.size();
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed || ::rename(aside.constData(), target.constData()) != 0)
        ::unlink(aside.constData());
}
