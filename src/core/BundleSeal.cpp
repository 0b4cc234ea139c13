#include "core/BundleSeal.h"

#include "base/FileDescriptor.h"
#include "base/FileIo.h"
#include "base/RetryOnInterrupt.h"
#include "base/SystemError.h"
#include "core/Ed25519.h"
#include "core/StrictBase64.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QHash>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

namespace BundleSeal {
namespace {

using Posix::systemError;

constexpr QByteArrayView header = "pelorin-bundle-seal/1\n";
constexpr QByteArrayView contentsName = "Contents";
constexpr QByteArrayView sealFolderName = "_CodeSignature";
constexpr QByteArrayView sealFolderPath = "Contents/_CodeSignature";
constexpr QByteArrayView resourcesName = "CodeResources";
constexpr QByteArrayView signatureName = "CodeSignature";
constexpr int maximumDepth = 128;
constexpr int maximumLinkHops = 40;
constexpr qint64 maximumResourcesSize = 256 * 1024 * 1024;
constexpr qint64 maximumSignatureSize = 1024;
constexpr qsizetype readChunkSize = 1024 * 1024;

// The texts of this file, under the context the translations list them in.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(BundleSeal)
};

std::unexpected<CoreError> failure(const QString &description)
{
    return std::unexpected(CoreError{description});
}

QString shown(QByteArrayView relativePath)
{
    return QFile::decodeName(relativePath.toByteArray());
}

const char *cName(const QByteArray &name)
{
    return name.constData();
}

FileDescriptor openFolder(int parentFd, const QByteArray &name)
{
    return FileDescriptor(::openat(parentFd, cName(name), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// O_NONBLOCK keeps a fifo swapped in after the type check from blocking the open.
FileDescriptor openRegularFile(int parentFd, const QByteArray &name)
{
    return FileDescriptor(::openat(parentFd, cName(name), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

bool sameObject(int fd, const struct stat &expected)
{
    struct stat actual
    {};
    return ::fstat(fd, &actual) == 0 && actual.st_dev == expected.st_dev && actual.st_ino == expected.st_ino
        && (actual.st_mode & S_IFMT) == (expected.st_mode & S_IFMT);
}

// Set-uid and set-gid bits would hand a file's owner or group to whoever runs it, and a
// world-writable entry can be changed by anyone after it was checked; a second hard link lets
// a file outside the bundle change it. None of them has a place in a sealed bundle.
std::expected<void, CoreError> checkSafe(const struct stat &status, QByteArrayView relativePath)
{
    if (S_ISLNK(status.st_mode))
        return {}; // a link's own mode means nothing; its target is checked where it lies
    const QString shownPath = relativePath.isEmpty() ? Texts::tr("The bundle folder") : shown(relativePath);
    if (status.st_mode & (S_ISUID | S_ISGID))
        return failure(Texts::tr("%1 has the set-uid or set-gid bit").arg(shownPath));
    if (status.st_mode & S_IWOTH)
        return failure(Texts::tr("%1 can be written by anyone").arg(shownPath));
    if (S_ISREG(status.st_mode) && status.st_nlink > 1)
        return failure(Texts::tr("%1 has another hard link").arg(shownPath));
    return {};
}

// The path is opened as given: the kernel resolves "..", through whatever links come before
// it, and the seal is checked on the very folder that is read.
std::expected<FileDescriptor, CoreError> openBundle(const QString &appPath)
{
    FileDescriptor root(
        ::open(QFile::encodeName(appPath).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!root.isValid())
        return failure(Texts::tr("%1 is not a folder that can be read: %2").arg(appPath, systemError(errno)));
    struct stat status
    {};
    if (::fstat(root.get(), &status) != 0)
        return failure(Texts::tr("Could not examine %1: %2").arg(appPath, systemError(errno)));
    if (const auto safe = checkSafe(status, {}); !safe)
        return std::unexpected(safe.error());
    return root;
}

std::expected<QByteArrayList, CoreError> folderNames(int folderFd, QByteArrayView relativePath)
{
    // fdopendir takes over the descriptor it is given, so it gets a duplicate.
    const int duplicate = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    DIR *folder = duplicate >= 0 ? ::fdopendir(duplicate) : nullptr;
    if (!folder) {
        const QString reason = systemError(errno);
        if (duplicate >= 0)
            ::close(duplicate);
        return failure(Texts::tr("Could not list %1: %2").arg(shown(relativePath), reason));
    }
    ::rewinddir(folder);
    QByteArrayList names;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(folder);
        if (!entry)
            break;
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    const int readError = errno;
    ::closedir(folder);
    if (readError != 0) {
        errno = readError;
        return failure(Texts::tr("Could not list %1: %2").arg(shown(relativePath), systemError(errno)));
    }
    std::sort(names.begin(), names.end());
    return names;
}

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

std::expected<QByteArray, CoreError> readContent(int fd, qint64 limit, QByteArrayView relativePath)
{
    auto content = Posix::readAll(fd, limit);
    if (content)
        return std::move(*content);
    if (content.error() == EFBIG)
        return failure(Texts::tr("%1 is too large").arg(shown(relativePath)));
    return failure(Texts::tr("Could not read %1: %2").arg(shown(relativePath), systemError(content.error())));
}

// A name may hold any byte but '/' and NUL; escaping keeps every entry on one line.
QByteArray escaped(QByteArrayView bytes)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    QByteArray text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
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

enum class Kind { directory, file, executable, link };

QByteArrayView kindWord(Kind kind)
{
    switch (kind) {
    case Kind::directory: return "dir";
    case Kind::file: return "file";
    case Kind::executable: return "exec";
    case Kind::link: return "link";
    }
    return "?";
}

struct Entry
{
    QByteArray path;
    Kind kind;
    QByteArray value; // hexadecimal digest of a file, raw target of a link
};

class BundleWalk
{
public:
    std::expected<void, CoreError> walk(int folderFd, const QByteArray &prefix, int depth)
    {
        if (depth > maximumDepth)
            return failure(Texts::tr("%1 is nested too deeply").arg(shown(prefix)));
        const auto names = folderNames(folderFd, prefix);
        if (!names)
            return std::unexpected(names.error());
        for (const QByteArray &name : *names) {
            const QByteArray path = prefix.isEmpty() ? name : prefix + '/' + name;
            if (path == sealFolderPath)
                continue; // the seal is checked on its own
            const auto added = add(folderFd, name, path, depth);
            if (!added)
                return added;
        }
        return {};
    }

    // Resolves every link the way the kernel would, through other links of the bundle,
    // and refuses any that climbs above the bundle's folder at some step.
    std::expected<void, CoreError> checkLinks() const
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

    QByteArray resources()
    {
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

private:
    std::expected<void, CoreError> add(int folderFd, const QByteArray &name, const QByteArray &path, int depth)
    {
        struct stat status
        {};
        if (::fstatat(folderFd, cName(name), &status, AT_SYMLINK_NOFOLLOW) != 0)
            return failure(Texts::tr("Could not examine %1: %2").arg(shown(path), systemError(errno)));
        const auto changed = [&] { return failure(Texts::tr("%1 changed while it was being read").arg(shown(path))); };
        if (const auto safe = checkSafe(status, path); !safe)
            return safe;

        if (S_ISDIR(status.st_mode)) {
            const FileDescriptor folder = openFolder(folderFd, name);
            if (!folder.isValid())
                return failure(Texts::tr("Could not open %1: %2").arg(shown(path), systemError(errno)));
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
            const bool executable = (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
            m_entries.push_back({path, executable ? Kind::executable : Kind::file, *digest});
            return {};
        }
        if (S_ISLNK(status.st_mode)) {
            QByteArray target(qsizetype(std::max<off_t>(status.st_size, 0)) + 1, Qt::Uninitialized);
            const ssize_t length = ::readlinkat(folderFd, cName(name), target.data(), size_t(target.size()));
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

    static bool staysInside(const QByteArray &linkPath, const QHash<QByteArray, QByteArray> &targets)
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
            position.removeLast();
            pending = link->split('/') + pending;
        }
        return true;
    }

    std::vector<Entry> m_entries;
};

std::expected<QByteArray, CoreError> resourcesOf(int rootFd)
{
    BundleWalk walk;
    if (const auto walked = walk.walk(rootFd, {}, 0); !walked)
        return std::unexpected(walked.error());
    if (const auto links = walk.checkLinks(); !links)
        return std::unexpected(links.error());
    return walk.resources();
}

std::expected<FileDescriptor, CoreError> openContents(int rootFd, const QString &appPath)
{
    FileDescriptor contents = openFolder(rootFd, contentsName.toByteArray());
    if (!contents.isValid())
        return failure(Texts::tr("%1 is not an application bundle: it has no Contents folder").arg(appPath));
    return contents;
}

// The seal folder may hold the two seal files, as regular files, and nothing else.
std::expected<void, CoreError> checkSealFolder(int sealFd, bool requireBoth)
{
    const auto names = folderNames(sealFd, sealFolderPath);
    if (!names)
        return std::unexpected(names.error());
    for (const QByteArray &name : *names) {
        if (name != resourcesName && name != signatureName)
            return failure(
                Texts::tr("%1 is not part of the seal").arg(shown(sealFolderPath.toByteArray() + '/' + name)));
        struct stat status
        {};
        if (::fstatat(sealFd, cName(name), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
            return failure(Texts::tr("%1 is not a regular file").arg(shown(sealFolderPath.toByteArray() + '/' + name)));
    }
    if (requireBoth && names->size() != 2)
        return failure(Texts::tr("The seal is incomplete"));
    return {};
}

std::expected<QByteArray, CoreError> readSealFile(int sealFd, QByteArrayView name, qint64 limit)
{
    const QByteArray path = sealFolderPath.toByteArray() + '/' + name.toByteArray();
    const FileDescriptor file = openRegularFile(sealFd, name.toByteArray());
    struct stat status
    {};
    if (!file.isValid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return failure(Texts::tr("Could not open %1").arg(shown(path)));
    return readContent(file.get(), limit, path);
}

std::expected<void, CoreError> writeSealFile(int sealFd, QByteArrayView name, QByteArrayView content)
{
    const FileDescriptor file(
        ::openat(sealFd, cName(name.toByteArray()), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!file.isValid())
        return failure(Texts::tr("Could not write %1: %2").arg(shown(name), systemError(errno)));
    if (auto written = Posix::writeAll(file.get(), content); !written)
        return failure(Texts::tr("Could not write %1: %2").arg(shown(name), systemError(written.error())));
    if (::fsync(file.get()) != 0)
        return failure(Texts::tr("Could not write %1: %2").arg(shown(name), systemError(errno)));
    return {};
}

struct ListedLine
{
    QByteArray path; // unescaped, the order the listing is sorted in
    QByteArray line;
};

std::vector<ListedLine> listedLines(const QByteArray &listing)
{
    std::vector<ListedLine> lines;
    for (const QByteArray &line : listing.split('\n')) {
        const QByteArrayList fields = line.split(' ');
        lines.push_back({fields.size() > 1 ? QByteArray::fromPercentEncoding(fields.at(1)) : line, line});
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const ListedLine &a, const ListedLine &b) { return a.path < b.path; });
    return lines;
}

// What the seal lists but the bundle lacks (or has otherwise) is told first, else what the
// bundle has beyond the seal. Both listings are walked together in path order, once.
CoreError difference(const QByteArray &sealed, const QByteArray &current)
{
    const std::vector<ListedLine> sealedLines = listedLines(sealed);
    const std::vector<ListedLine> currentLines = listedLines(current);
    const ListedLine *firstExtra = nullptr;
    auto s = sealedLines.cbegin();
    auto c = currentLines.cbegin();
    while (s != sealedLines.cend()) {
        if (c == currentLines.cend() || s->path < c->path || (s->path == c->path && s->line != c->line))
            return {Texts::tr("%1 is missing or differs from the sealed one").arg(shown(s->path))};
        if (c->path < s->path) {
            if (!firstExtra)
                firstExtra = &*c;
            ++c;
            continue;
        }
        ++s;
        ++c;
    }
    if (!firstExtra && c != currentLines.cend())
        firstExtra = &*c;
    if (firstExtra)
        return {Texts::tr("%1 is not part of the seal").arg(shown(firstExtra->path))};
    return {Texts::tr("The bundle does not match its seal")};
}

} // namespace

std::expected<QByteArray, CoreError> resources(const QString &appPath)
{
    const auto root = openBundle(appPath);
    if (!root)
        return std::unexpected(root.error());
    return resourcesOf(root->get());
}

std::expected<void, CoreError> seal(const QString &appPath, QByteArrayView privateKey)
{
    if (privateKey.size() != Ed25519::privateKeySize)
        return failure(Texts::tr("The private key is not a raw Ed25519 key of 32 bytes"));
    const auto root = openBundle(appPath);
    if (!root)
        return std::unexpected(root.error());
    const auto contents = openContents(root->get(), appPath);
    if (!contents)
        return std::unexpected(contents.error());

    bool createdSealFolder = false;
    if (::mkdirat(contents->get(), sealFolderName.data(), 0755) == 0)
        createdSealFolder = true;
    else if (errno != EEXIST)
        return failure(Texts::tr("Could not create %1: %2").arg(shown(sealFolderPath), systemError(errno)));
    const FileDescriptor sealFolder = openFolder(contents->get(), sealFolderName.toByteArray());
    if (!sealFolder.isValid())
        return failure(Texts::tr("%1 is not a folder").arg(shown(sealFolderPath)));
    const auto removeSeal = [&] {
        ::unlinkat(sealFolder.get(), resourcesName.data(), 0);
        ::unlinkat(sealFolder.get(), signatureName.data(), 0);
        if (createdSealFolder)
            ::unlinkat(contents->get(), sealFolderName.data(), AT_REMOVEDIR);
    };
    if (const auto checked = checkSealFolder(sealFolder.get(), false); !checked)
        return checked;

    const auto listing = resourcesOf(root->get());
    if (!listing) {
        if (createdSealFolder)
            removeSeal();
        return std::unexpected(listing.error());
    }
    const auto signature = Ed25519::sign(*listing, privateKey);
    if (!signature) {
        if (createdSealFolder)
            removeSeal();
        return std::unexpected(signature.error());
    }
    auto written = writeSealFile(sealFolder.get(), resourcesName, *listing);
    if (written)
        written = writeSealFile(sealFolder.get(), signatureName, StrictBase64::encode(*signature));
    if (!written) {
        removeSeal();
        return written;
    }
    return {};
}

std::expected<void, CoreError> check(const QString &appPath, QByteArrayView publicKey)
{
    const auto root = openBundle(appPath);
    if (!root)
        return std::unexpected(root.error());
    const auto contents = openContents(root->get(), appPath);
    if (!contents)
        return std::unexpected(contents.error());
    const FileDescriptor sealFolder = openFolder(contents->get(), sealFolderName.toByteArray());
    if (!sealFolder.isValid())
        return failure(Texts::tr("%1 has no seal").arg(appPath));
    if (const auto checked = checkSealFolder(sealFolder.get(), true); !checked)
        return checked;

    const auto sealed = readSealFile(sealFolder.get(), resourcesName, maximumResourcesSize);
    if (!sealed)
        return std::unexpected(sealed.error());
    const auto signatureText = readSealFile(sealFolder.get(), signatureName, maximumSignatureSize);
    if (!signatureText)
        return std::unexpected(signatureText.error());
    const auto signature = StrictBase64::decode(*signatureText);
    if (!signature)
        return failure(Texts::tr("The seal's signature is not base64"));
    if (!Ed25519::verify(*sealed, *signature, publicKey))
        return failure(Texts::tr("The seal is not signed with this key"));

    const auto current = resourcesOf(root->get());
    if (!current)
        return std::unexpected(current.error());
    if (*current != *sealed)
        return std::unexpected(difference(*sealed, *current));
    return {};
}

bool verify(const QString &appPath, QByteArrayView publicKey)
{
    return check(appPath, publicKey).has_value();
}

} // namespace BundleSeal
