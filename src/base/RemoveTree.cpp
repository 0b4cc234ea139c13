#include "base/RemoveTree.h"

#include "base/FileDescriptor.h"
#include "base/SystemError.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

namespace Posix {

QString TreeRemovalError::description() const
{
    return path + QStringLiteral(": ") + systemError(error);
}

namespace {

// Opens only a real folder: a link in its place, even one to a folder, is refused with ELOOP.
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;

struct Entry
{
    QByteArray name;
    bool folder = false;
};

// The entries of the open folder `fd`, each with whether it is a folder (never a link to one).
std::expected<std::vector<Entry>, int> entriesOf(int fd)
{
    // The listing gets its own descriptor, which closedir() takes with it.
    const int listed = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (listed < 0)
        return std::unexpected(errno);
    DIR *folder = ::fdopendir(listed);
    if (!folder) {
        const int error = errno;
        ::close(listed);
        return std::unexpected(error);
    }
    std::vector<Entry> entries;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(folder);
        if (!entry)
            break;
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat status
            {};
            isFolder = ::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
        }
        entries.push_back({name, isFolder});
    }
    const int error = errno;
    ::closedir(folder);
    if (error != 0)
        return std::unexpected(error);
    return entries;
}

// The walk holds one folder descriptor at a time, however deep the tree: a folder is left for
// its child and found again through the child's "..", which must still be the folder that was
// left (the same device and inode), so a tree moved during the walk never sends it elsewhere.
class Walk
{
public:
    explicit Walk(QByteArray root)
        : m_path(std::move(root))
    {}

    std::expected<void, TreeRemovalError> run(FileDescriptor root)
    {
        if (!enter(std::move(root), {}))
            return failure();
        while (!m_levels.empty()) {
            Level &level = m_levels.back();
            if (level.next == level.entries.size()) {
                if (!leave())
                    return failure();
                continue;
            }
            const Entry entry = level.entries[level.next++];
            removeEntry(level.fd.get(), entry);
        }
        return failure();
    }

private:
    struct Level
    {
        FileDescriptor fd;
        QByteArray name; // in its parent; empty for the root
        dev_t device = 0;
        ino_t inode = 0;
        std::vector<Entry> entries;
        size_t next = 0;
        qsizetype pathLength = 0;
    };

    std::expected<void, TreeRemovalError> failure() const
    {
        if (m_failure)
            return std::unexpected(*m_failure);
        return {};
    }

    // Keeps the first failure: what comes after it (a parent that is not empty) follows from it.
    void fail(int error, QByteArrayView name = {})
    {
        if (m_failure)
            return;
        const QByteArray path = name.isEmpty() ? m_path : m_path + '/' + name.toByteArray();
        m_failure = TreeRemovalError{QFile::decodeName(path), error};
    }

    void removeEntry(int parent, const Entry &entry)
    {
        const char *name = entry.name.constData();
        // Two tries: an entry replaced by the other kind between the listing and its removal.
        bool folder = entry.folder;
        for (int attempt = 0; attempt < 2; ++attempt, folder = !folder) {
            if (folder) {
                FileDescriptor child(::openat(parent, name, folderFlags));
                if (child.isValid()) {
                    enter(std::move(child), entry.name);
                    return;
                }
                const int error = errno;
                if (error == ENOENT)
                    return;
                if (error != ENOTDIR && error != ELOOP) {
                    // A folder that cannot be opened can still go when it is empty.
                    if (::unlinkat(parent, name, AT_REMOVEDIR) != 0)
                        fail(error, entry.name);
                    return;
                }
            } else {
                if (::unlinkat(parent, name, 0) == 0 || errno == ENOENT)
                    return;
                if (errno != EISDIR)
                    return fail(errno, entry.name);
            }
        }
        fail(EBUSY, entry.name);
    }

    // Goes into the folder `fd`, named `name` in the current one. False when it cannot be listed.
    bool enter(FileDescriptor fd, const QByteArray &name)
    {
        Level level;
        struct stat status
        {};
        if (::fstat(fd.get(), &status) != 0) {
            fail(errno, name);
            return false;
        }
        auto entries = entriesOf(fd.get());
        if (!entries) {
            fail(entries.error(), name);
            return false;
        }
        level.fd = std::move(fd);
        level.name = name;
        level.device = status.st_dev;
        level.inode = status.st_ino;
        level.entries = std::move(*entries);
        if (!name.isEmpty()) {
            m_path += '/' + name;
            m_levels.back().fd = FileDescriptor();
        }
        level.pathLength = m_path.size();
        m_levels.push_back(std::move(level));
        return true;
    }

    // Removes the emptied current folder from its parent, which becomes current again. False when
    // the walk cannot go on.
    bool leave()
    {
        Level done = std::move(m_levels.back());
        m_levels.pop_back();
        if (m_levels.empty()) {
            done.fd = FileDescriptor();
            if (::rmdir(m_path.constData()) != 0 && errno != ENOENT)
                fail(errno);
            return true;
        }
        Level &parent = m_levels.back();
        FileDescriptor up(::openat(done.fd.get(), "..", folderFlags));
        struct stat status
        {};
        if (!up.isValid() || ::fstat(up.get(), &status) != 0) {
            fail(errno);
            return false;
        }
        if (status.st_dev != parent.device || status.st_ino != parent.inode) {
            // Moved while it was being emptied: its parent now is not the folder it came from.
            fail(EBUSY);
            return false;
        }
        parent.fd = std::move(up);
        m_path.truncate(parent.pathLength);
        done.fd = FileDescriptor();
        if (::unlinkat(parent.fd.get(), done.name.constData(), AT_REMOVEDIR) != 0 && errno != ENOENT)
            fail(errno, done.name);
        return true;
    }

    QByteArray m_path;
    std::vector<Level> m_levels;
    std::optional<TreeRemovalError> m_failure;
};

std::unexpected<TreeRemovalError> failure(const QByteArray &path, int error)
{
    return std::unexpected(TreeRemovalError{QFile::decodeName(path), error});
}

} // namespace

std::expected<void, TreeRemovalError> removeTree(const QString &path)
{
    QByteArray root = QFile::encodeName(path);
    // "link/" would name the folder the link points to.
    while (root.size() > 1 && root.endsWith('/'))
        root.chop(1);
    if (root.isEmpty() || root == "/")
        return failure(root, EINVAL);

    struct stat status
    {};
    if (::lstat(root.constData(), &status) != 0)
        return errno == ENOENT ? std::expected<void, TreeRemovalError>() : failure(root, errno);
    FileDescriptor folder;
    if (S_ISDIR(status.st_mode)) {
        folder = FileDescriptor(::open(root.constData(), folderFlags));
        if (!folder.isValid() && errno != ENOTDIR && errno != ELOOP)
            return errno == ENOENT ? std::expected<void, TreeRemovalError>() : failure(root, errno);
    }
    // A link, a file, or a folder replaced by one of those since it was looked at.
    if (!folder.isValid()) {
        if (::unlink(root.constData()) == 0 || errno == ENOENT)
            return {};
        return failure(root, errno);
    }
    return Walk(root).run(std::move(folder));
}

} // namespace Posix
