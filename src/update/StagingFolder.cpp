#include "update/StagingFolder.h"

#include "base/RemoveTree.h"
#include "base/SystemError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// The texts of this file, under the context the translations list them in.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(Updater)
};

std::unexpected<UpdateError> notCreated(const QString &path, int error = errno)
{
    return std::unexpected(UpdateError{UpdateError::Kind::fileSystem,
                                       Texts::tr("Could not create %1: %2").arg(path, Posix::systemError(error))});
}

// Creates `path` and its missing parents, each new one readable by this user only.
std::expected<void, UpdateError> makePrivateFolder(const QString &path)
{
    const QString parent = QFileInfo(path).absolutePath();
    if (parent != path && !QFileInfo::exists(parent)) {
        if (auto made = makePrivateFolder(parent); !made)
            return made;
    }
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        return notCreated(path);
    return {};
}

// The folder open and locked, or an invalid descriptor when it is no folder or held elsewhere.
FileDescriptor lockedFolder(const QByteArray &path)
{
    FileDescriptor folder(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.isValid() && ::flock(folder.get(), LOCK_EX | LOCK_NB) != 0)
        return FileDescriptor();
    return folder;
}

} // namespace

StagingFolder::StagingFolder(QString path, FileDescriptor held)
    : m_path(std::move(path))
    , m_held(std::move(held))
{}

std::expected<std::unique_ptr<StagingFolder>, UpdateError> StagingFolder::create(const QString &root, qint64 build)
{
    if (auto made = makePrivateFolder(root); !made)
        return std::unexpected(made.error());
    // A root that is a link would put the attempt wherever the link points.
    if (!FileDescriptor(::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC))
             .isValid())
        return notCreated(root);
    QByteArray pattern = QFile::encodeName(root + QLatin1Char('/') + QString::number(build)) + ".XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return notCreated(QFile::decodeName(pattern));
    const QString path = QFile::decodeName(pattern);
    // Nobody else knows the name yet, so the lock cannot be held elsewhere.
    FileDescriptor held = lockedFolder(pattern);
    if (!held.isValid()) {
        const int error = errno;
        ::rmdir(pattern.constData());
        return notCreated(path, error);
    }
    return std::unique_ptr<StagingFolder>(new StagingFolder(path, std::move(held)));
}

void StagingFolder::removeUnheld(const QString &root)
{
    // A link in the root's place is removed itself; what it points to is none of the updater's.
    const QByteArray rootPath = QFile::encodeName(root);
    struct stat rootStatus
    {};
    if (::lstat(rootPath.constData(), &rootStatus) != 0)
        return;
    if (!S_ISDIR(rootStatus.st_mode)) {
        ::unlink(rootPath.constData());
        return;
    }
    const QDir folder(root);
    const QStringList names = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        struct stat status
        {};
        if (::lstat(path.constData(), &status) != 0)
            continue;
        if (!S_ISDIR(status.st_mode)) {
            ::unlink(path.constData());
            continue;
        }
        // Held: another copy of Pelorin stages into it or has its update staged there.
        const FileDescriptor held = lockedFolder(path);
        if (held.isValid())
            Posix::removeTree(QFile::decodeName(path));
    }
    // Gone with its content when no other copy holds anything in it.
    ::rmdir(rootPath.constData());
}

void StagingFolder::remove()
{
    Posix::removeTree(m_path);
    m_held = FileDescriptor();
}
