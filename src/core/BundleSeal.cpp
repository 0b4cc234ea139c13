/*
 * Seals an application folder by signing a listing of its content, and checks such a seal later.
 * Sealing opens the bundle, its Contents and the seal folder, each below the descriptor before it,
 * then writes the listing and its base64 signature there. Checking opens the same chain, verifies
 * the signature over the stored listing, and only then lists the bundle again and compares the two
 * byte for byte. Both directions take the listing from the same walk, so an unchanged bundle gives
 * equal bytes. A failure travels up as a CoreError whose text is meant for the user.
 */
#include "core/BundleSeal.h"

#include "base/FileDescriptor.h"
#include "base/FileIo.h"
#include "base/SystemError.h"
#include "core/BundleFiles.h"
#include "core/BundleWalk.h"
#include "core/Ed25519.h"
#include "core/StrictBase64.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

namespace BundleSeal {
namespace {

using namespace BundleFiles;
using Posix::systemError;

// Some of these views reach system calls through data(), which needs a closing null byte. Each
// covers a whole string literal, so the byte is there; a view of part of a longer string would not
// do.
constexpr QByteArrayView contentsName = "Contents";
constexpr QByteArrayView sealFolderName = "_CodeSignature";
constexpr QByteArrayView resourcesName = "CodeResources";
constexpr QByteArrayView signatureName = "CodeSignature";
constexpr qint64 maximumResourcesSize = 256 * 1024 * 1024;
// An Ed25519 signature is 64 bytes, 88 characters in padded base64, so this bound leaves ample
// room and still keeps a huge file from being read into memory.
constexpr qint64 maximumSignatureSize = 1024;

// The texts of this file, under the context the translations list them in.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(BundleSeal)
};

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

// The size limit gets a message of its own, because the system's text for EFBIG would not tell the
// user which rule the file broke.
std::expected<QByteArray, CoreError> readContent(int fd, qint64 limit, QByteArrayView relativePath)
{
    auto content = Posix::readAll(fd, limit);
    if (content)
        return std::move(*content);
    if (content.error() == EFBIG)
        return failure(Texts::tr("%1 is too large").arg(shown(relativePath)));
    return failure(Texts::tr("Could not read %1: %2").arg(shown(relativePath), systemError(content.error())));
}

std::expected<FileDescriptor, CoreError> openContents(int rootFd, const QString &appPath)
{
    // A Contents that is a link is refused like a missing one, since openFolder does not follow
    // links.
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
        if (::fstatat(sealFd, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
            return failure(Texts::tr("%1 is not a regular file").arg(shown(sealFolderPath.toByteArray() + '/' + name)));
    }
    // Names in a folder are distinct and the loop let only the two seal names through, so a count
    // of two means both are there. Sealing passes false, as its folder may be new, or hold one or
    // both files of an earlier seal.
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
    // The type is asked of the open descriptor, not of the name again: the entry may have been
    // replaced since checkSealFolder looked at it.
    if (!file.isValid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return failure(Texts::tr("Could not open %1").arg(shown(path)));
    return readContent(file.get(), limit, path);
}

std::expected<void, CoreError> writeSealFile(int sealFd, QByteArrayView name, QByteArrayView content)
{
    // An earlier seal file is emptied and reused, so from here on its old content is gone even if
    // the write fails.
    const FileDescriptor file(
        ::openat(sealFd, name.toByteArray().constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!file.isValid())
        return failure(Texts::tr("Could not write %1: %2").arg(shown(name), systemError(errno)));
    if (auto written = Posix::writeAll(file.get(), content); !written)
        return failure(Texts::tr("Could not write %1: %2").arg(shown(name), systemError(written.error())));
    // A write can succeed while the data is still only in the cache; a disk error that comes later
    // is reported here, before the seal counts as written.
    if (::fsync(file.get()) != 0)
        return failure(Texts::tr("Could not write %1: %2").arg(shown(name), systemError(errno)));
    return {};
}

struct ListedLine
{
    QByteArray path; // unescaped, the order the listing is sorted in
    // Compared whole, so a change in any field of the entry counts, not just one in the path.
    QByteArray line;
};

std::vector<ListedLine> listedLines(const QByteArray &listing)
{
    std::vector<ListedLine> lines;
    for (const QByteArray &line : listing.split('\n')) {
        const QByteArrayList fields = line.split(' ');
        // The second field is the escaped path. Sorting goes by its decoded form because escaping
        // changes the order: "a b" comes before "a!b", but "a%20b" comes after it. A line without
        // a space, such as the empty piece after a final newline, stands as its own path.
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
        // Both lists are sorted, so once the current one has ended or moved past this path, the
        // path cannot turn up later.
        if (c == currentLines.cend() || s->path < c->path || (s->path == c->path && s->line != c->line))
            return {Texts::tr("%1 is missing or differs from the sealed one").arg(shown(s->path))};
        if (c->path < s->path) {
            // Only remembered, since a missing entry further on takes precedence. With a, c sealed
            // and a, b, c present, b is noted here and reported after the loop; with d sealed as
            // well, d is reported instead.
            if (!firstExtra)
                firstExtra = &*c;
            ++c;
            continue;
        }
        ++s;
        ++c;
    }
    // What remains once the sealed lines have run out is extra too, but it comes later in path
    // order than an extra already noted.
    if (!firstExtra && c != currentLines.cend())
        firstExtra = &*c;
    if (firstExtra)
        return {Texts::tr("%1 is not part of the seal").arg(shown(firstExtra->path))};
    // Reached when the sorted lines agree although the bytes differ, for instance when the same
    // lines stand in another order.
    return {Texts::tr("The bundle does not match its seal")};
}

} // namespace

std::expected<QByteArray, CoreError> resources(const QString &appPath)
{
    const auto root = openBundle(appPath);
    if (!root)
        return std::unexpected(root.error());
    return BundleWalk::resources(root->get());
}

std::expected<void, CoreError> seal(const QString &appPath, QByteArrayView privateKey)
{
    // Tested before anything on disk is touched, so a key of the wrong length leaves the bundle as
    // it was.
    if (privateKey.size() != Ed25519::privateKeySize)
        return failure(Texts::tr("The private key is not a raw Ed25519 key of 32 bytes"));
    const auto root = openBundle(appPath);
    if (!root)
        return std::unexpected(root.error());
    const auto contents = openContents(root->get(), appPath);
    if (!contents)
        return std::unexpected(contents.error());

    // Decides what a failure undoes: until writing starts, a seal folder that was already there
    // keeps its old files, while one made here is removed again.
    bool createdSealFolder = false;
    if (::mkdirat(contents->get(), sealFolderName.data(), 0755) == 0)
        createdSealFolder = true;
    else if (errno != EEXIST)
        return failure(Texts::tr("Could not create %1: %2").arg(shown(sealFolderPath), systemError(errno)));
    // EEXIST is also the answer when a file or a link has this name; opening it as a folder
    // without following links refuses both.
    const FileDescriptor sealFolder = openFolder(contents->get(), sealFolderName.toByteArray());
    if (!sealFolder.isValid())
        return failure(Texts::tr("%1 is not a folder").arg(shown(sealFolderPath)));
    // The files go first because AT_REMOVEDIR removes only an empty folder. Results are ignored,
    // as either file may not have been written yet.
    const auto removeSeal = [&] {
        ::unlinkat(sealFolder.get(), resourcesName.data(), 0);
        ::unlinkat(sealFolder.get(), signatureName.data(), 0);
        if (createdSealFolder)
            ::unlinkat(contents->get(), sealFolderName.data(), AT_REMOVEDIR);
    };
    if (const auto checked = checkSealFolder(sealFolder.get(), false); !checked)
        return checked;

    // The seal folder is left out of the listing, so the files written below do not alter what was
    // signed.
    const auto listing = BundleWalk::resources(root->get());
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
    // The signature covers the raw bytes of the listing, so these must be stored exactly as
    // signed. A failed first write skips the second and keeps its error.
    auto written = writeSealFile(sealFolder.get(), resourcesName, *listing);
    if (written)
        written = writeSealFile(sealFolder.get(), signatureName, StrictBase64::encode(*signature));
    if (!written) {
        // Done even in a folder that existed before: its old listing may already be truncated, and
        // a new listing beside an old signature would not verify.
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

    // Read once and kept: the bytes whose signature is verified are the same ones compared with
    // the bundle below.
    const auto sealed = readSealFile(sealFolder.get(), resourcesName, maximumResourcesSize);
    if (!sealed)
        return std::unexpected(sealed.error());
    const auto signatureText = readSealFile(sealFolder.get(), signatureName, maximumSignatureSize);
    if (!signatureText)
        return std::unexpected(signatureText.error());
    const auto signature = StrictBase64::decode(*signatureText);
    if (!signature)
        return failure(Texts::tr("The seal's signature is not base64"));
    // Comes before the walk, so a listing not signed with this key is never used to judge the
    // bundle.
    if (!Ed25519::verify(*sealed, *signature, publicKey))
        return failure(Texts::tr("The seal is not signed with this key"));

    const auto current = BundleWalk::resources(root->get());
    if (!current)
        return std::unexpected(current.error());
    // Equality of the bytes alone decides; difference() only finds the entry to name in the
    // message.
    if (*current != *sealed)
        return std::unexpected(difference(*sealed, *current));
    return {};
}

// For callers that need only yes or no; a bundle that cannot be read gives false, just like one
// that was changed.
bool verify(const QString &appPath, QByteArrayView publicKey)
{
    return check(appPath, publicKey).has_value();
}

} // namespace BundleSeal
