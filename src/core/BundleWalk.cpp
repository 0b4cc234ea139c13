/*
 * Builds the text that a bundle seal signs: it descends from one open folder descriptor, collects
 * an entry for what it finds, checks the links among the entries and prints them sorted. The
 * object add() examines or opens is named relative to its parent's descriptor, while full paths
 * serve for messages, comparisons and the listing. Links are judged only after the walk, because
 * one may pass through another that is recorded later. The first failure ends the run, and no
 * partial listing is returned.
 */
#include "core/BundleWalk.h"

#include "base/FileDescriptor.h"
#include "base/RetryOnInterrupt.h"
#include "base/SystemError.h"
#include "core/BundleFiles.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QCryptographicHash>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

using namespace BundleFiles;

namespace {

using Posix::systemError;

constexpr QByteArrayView header = "pelorin-bundle-seal/1\n";
// Bounds the recursion and the folder descriptors held open with it, since each level keeps its
// own until its subtree is done. The root has depth 0, so a folder 128 components deep is still
// walked and one at 129 fails.
constexpr int maximumDepth = 128;
// Counted over the whole resolution of one link. This is also what ends a circle: with a -> b and
// b -> a the 41st replacement gives up.
constexpr int maximumLinkHops = 40;
constexpr qsizetype readChunkSize = 1024 * 1024;

// The texts of this file, under the context the translations list them in.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(BundleSeal)
};

std::expected<QByteArray, CoreError> sha256(int fd, QByteArrayView relativePath)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk(readChunkSize, Qt::Uninitialized);
    for (;;) {
        const ssize_t count = Posix::retryOnInterrupt([&] { return ::read(fd, chunk.data(), size_t(chunk.size())); });
        if (count < 0)
            return failure(Texts::tr("Could not read %1: %2").arg(shown(relativePath), systemError(errno)));
        if (count == 0)
            break;
        hash.addData(QByteArrayView(chunk.constData(), count));
    }
    return hash.result().toHex();
}

// A name may hold any byte but '/' and NUL; escaping keeps every entry on one line.
QByteArray escaped(QByteArrayView bytes)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    QByteArray text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0xC3 would be negative and the shift below would
        // index before the digit table.
        const auto byte = static_cast<unsigned char>(c);
        // The space is escaped because it separates the fields of a line, and '%' so that the text
        // reads back one way only: "a b%" becomes "a%20b%25".
        if (byte > ' ' && byte < 0x7F && byte != '%') {
            text.append(c);
        } else {
            text.append('%');
            text.append(hexDigits[byte >> 4]);
            text.append(hexDigits[byte & 0x0F]);
        }
    }
    return text;
}

} // namespace

std::expected<QByteArray, CoreError> BundleWalk::resources(int rootFd)
{
    BundleWalk walk;
    if (const auto walked = walk.walk(rootFd, {}, 0); !walked)
        return std::unexpected(walked.error());
    if (const auto links = walk.checkLinks(); !links)
        return std::unexpected(links.error());
    return walk.listing();
}

std::expected<void, CoreError> BundleWalk::walk(int folderFd, const QByteArray &prefix, int depth)
{
    if (depth > maximumDepth)
        return failure(Texts::tr("%1 is nested too deeply").arg(shown(prefix)));
    const auto names = folderNames(folderFd, prefix);
    if (!names)
        return std::unexpected(names.error());
    for (const QByteArray &name : *names) {
        const QByteArray path = prefix.isEmpty() ? name : prefix + '/' + name;
        // The full path is compared, so a folder of the same name elsewhere in the bundle is still
        // listed.
        if (path == sealFolderPath)
            continue; // the seal is checked on its own
        const auto added = add(folderFd, name, path, depth);
        if (!added)
            return added;
    }
    return {};
}

std::expected<void, CoreError> BundleWalk::add(int folderFd, const QByteArray &name, const QByteArray &path, int depth)
{
    struct stat status
    {};
    if (::fstatat(folderFd, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return failure(Texts::tr("Could not examine %1: %2").arg(shown(path), systemError(errno)));
    const auto changed = [&] { return failure(Texts::tr("%1 changed while it was being read").arg(shown(path))); };
    if (const auto safe = checkSafe(status, path); !safe)
        return safe;

    if (S_ISDIR(status.st_mode)) {
        const FileDescriptor folder = openFolder(folderFd, name);
        if (!folder.isValid())
            return failure(Texts::tr("Could not open %1: %2").arg(shown(path), systemError(errno)));
        // The name can come to mean another object between fstatat and the open, and the kind and
        // mode used here come from the earlier status.
        if (!sameObject(folder.get(), status))
            return changed();
        m_entries.push_back({path, Kind::directory, {}});
        return walk(folder.get(), path, depth + 1);
    }
    if (S_ISREG(status.st_mode)) {
        const FileDescriptor file = openRegularFile(folderFd, name);
        if (!file.isValid())
            return failure(Texts::tr("Could not open %1: %2").arg(shown(path), systemError(errno)));
        if (!sameObject(file.get(), status))
            return changed();
        const auto digest = sha256(file.get(), path);
        if (!digest)
            return std::unexpected(digest.error());
        // One execute bit of the three is enough: 0744 gives exec, 0644 gives file. No other
        // permission bit reaches the listing.
        const bool executable = (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
        m_entries.push_back({path, executable ? Kind::executable : Kind::file, *digest});
        return {};
    }
    if (S_ISLNK(status.st_mode)) {
        // readlinkat cuts a long target short without an error. The spare byte reveals this: for a
        // reported size of 10 the buffer holds 11, and a result of 11 means the target has grown.
        QByteArray target(qsizetype(std::max<off_t>(status.st_size, 0)) + 1, Qt::Uninitialized);
        const ssize_t length = ::readlinkat(folderFd, name.constData(), target.data(), size_t(target.size()));
        if (length < 0)
            return failure(Texts::tr("Could not read the link %1: %2").arg(shown(path), systemError(errno)));
        if (length >= target.size())
            return changed();
        target.truncate(length);
        if (target.isEmpty() || target.startsWith('/'))
            return failure(Texts::tr("The link %1 points to an absolute path").arg(shown(path)));
        m_entries.push_back({path, Kind::link, target});
        return {};
    }
    return failure(Texts::tr("%1 is neither a file, a folder nor a link").arg(shown(path)));
}

// Resolves every link the way the kernel would, through other links of the bundle,
// and refuses any that climbs above the bundle's folder at some step.
std::expected<void, CoreError> BundleWalk::checkLinks() const
{
    QHash<QByteArray, QByteArray> targets;
    for (const Entry &entry : m_entries) {
        if (entry.kind == Kind::link)
            targets.insert(entry.path, entry.value);
    }
    for (const Entry &entry : m_entries) {
        if (entry.kind == Kind::link && !staysInside(entry.path, targets))
            return failure(
                Texts::tr("The link %1 leads out of the bundle or round in a circle").arg(shown(entry.path)));
    }
    return {};
}

QByteArray BundleWalk::listing()
{
    // Raw paths are compared, before escaping. The order differs from that of a walk: "a",
    // "a.txt", "a/b", because '.' is 0x2E and '/' is 0x2F.
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) { return a.path < b.path; });
    QByteArray text(header.data(), header.size());
    for (const Entry &entry : m_entries) {
        text += kindWord(entry.kind);
        text += ' ';
        text += escaped(entry.path);
        if (entry.kind == Kind::file || entry.kind == Kind::executable) {
            text += ' ';
            text += entry.value;
        } else if (entry.kind == Kind::link) {
            text += ' ';
            text += escaped(entry.value);
        }
        text += '\n';
    }
    return text;
}

QByteArrayView BundleWalk::kindWord(Kind kind)
{
    switch (kind) {
    case Kind::directory: return "dir";
    case Kind::file: return "file";
    case Kind::executable: return "exec";
    case Kind::link: return "link";
    }
    return "?";
}

// Works on text alone: `position` is the place reached, empty at the bundle's root, and `pending`
// the components still to follow. From Contents/lib/x, "../../y" ends at y, while "../../../y"
// meets an empty position and fails. A name without an entry in `targets` counts as an ordinary
// component, so a dangling link inside the bundle passes.
bool BundleWalk::staysInside(const QByteArray &linkPath, const QHash<QByteArray, QByteArray> &targets)
{
    QByteArrayList position = linkPath.split('/');
    position.removeLast();
    QByteArrayList pending = targets.value(linkPath).split('/');
    int hops = 0;
    while (!pending.isEmpty()) {
        const QByteArray step = pending.takeFirst();
        if (step.isEmpty() || step == ".")
            continue;
        if (step == "..") {
            if (position.isEmpty())
                return false;
            position.removeLast();
            continue;
        }
        position.append(step);
        const auto link = targets.constFind(position.join('/'));
        if (link == targets.constEnd())
            continue;
        if (++hops > maximumLinkHops)
            return false;
        // A target is relative to the folder holding the link, so the link's own name goes and the
        // target's components come before the rest. With d -> sub/e, the path d/f continues as
        // sub, e, f, and a later ".." leaves the target's folder, not the link's.
        position.removeLast();
        pending = link->split('/') + pending;
    }
    return true;
}
