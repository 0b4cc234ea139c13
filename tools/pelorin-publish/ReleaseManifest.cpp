/*
 * Builds the JSON a release announces itself with and proves it before handing it out. A manifest
 * starts with version and build, as fromApp reads them, and goes by value into signedManifest.
 * That function derives the public key from the private one, lets describeArchive test the archive
 * and fill in size and digest, then signs, and last opens its own output again. The order matters:
 * signing needs the finished fields, and both checks use the derived key. Each step that fails
 * ends the run with a CoreError, so no JSON comes back for an archive that was refused.
 */
#include "ReleaseManifest.h"

#include "CommandOutput.h"
#include "base/FileDescriptor.h"
#include "base/RemoveTree.h"
#include "base/SystemError.h"
#include "core/PropertyList.h"
#include "core/UpdateBundle.h"
#include "core/UpdateSignature.h"
#include "core/VersionNumber.h"

#include <QFile>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace ReleaseManifest {
namespace {

using PublishCommands::tr;

// Size, digest and contents all come from one open file, so they describe the same bytes.
std::expected<void, CoreError> describeArchive(const QString &path, qint64 build, const UpdatePublicKey &key,
                                               UpdateManifest &manifest)
{
    // Reads errno when called, so it has to come straight after the system call that failed.
    const auto systemError = [&] {
        return std::unexpected(CoreError{tr("Could not read %1: %2").arg(path, Posix::systemError(errno))});
    };
    const FileDescriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
    if (!fd.isValid())
        return systemError();
    struct stat status
    {};
    if (::fstat(fd.get(), &status) != 0)
        return systemError();
    // A folder also opens with O_RDONLY, so the type is tested here, on the descriptor rather than
    // on the path.
    if (!S_ISREG(status.st_mode) || status.st_size <= 0)
        return std::unexpected(CoreError{tr("%1 is not a file with content").arg(path)});

    QFile file;
    // DontCloseHandle leaves `fd` the owner: the descriptor must outlive `file`, because unpack
    // reads from it further down.
    if (!file.open(fd.get(), QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return std::unexpected(CoreError{tr("Could not read %1: %2").arg(path, file.errorString())});
    const auto digest = UpdateSignature::sha256(file, path);
    if (!digest)
        return std::unexpected(digest.error());
    // The position after hashing is compared with the size from fstat: a file of 1000 bytes that
    // grew and was hashed up to 1200 is refused.
    if (file.pos() != status.st_size)
        return std::unexpected(CoreError{tr("%1 changed while it was being read").arg(path)});
    file.close();

    // Unpacked and checked exactly as every client will, with the same reader, rules and limits.
    QTemporaryDir staging;
    if (!staging.isValid())
        return std::unexpected(CoreError{tr("Could not create a temporary folder: %1").arg(staging.errorString())});
    // Removed without following a link and however deep the archive's tree: a removal by path
    // leaves a tree deeper than PATH_MAX behind.
    staging.setAutoRemove(false);
    // Declared after `staging`, so it runs first on every return below, while the path can still
    // be asked for.
    const auto removeStaging = qScopeGuard([&staging] { Posix::removeTree(staging.path()); });
    if (const auto checked = UpdateBundle::unpack(fd.get(), staging.path(), build, key); !checked) {
        // A full or failing temporary folder is no fault of the archive: said as what it is.
        if (checked.error().kind == UpdateBundleError::Kind::cannotWrite)
            return std::unexpected(CoreError{tr("Could not unpack the update into %1: %2")
                                                 .arg(staging.path(), Posix::systemError(checked.error().error))});
        return std::unexpected(CoreError{tr("%1: %2").arg(path, checked.error().errorDescription())});
    }
    // Set only once everything has passed; after an error the caller's manifest is unchanged.
    manifest.size = status.st_size;
    manifest.sha256 = *digest;
    return {};
}

} // namespace

std::optional<qint64> decimal(const QString &text)
{
    return VersionNumber::decimal(text);
}

bool hasControlCharacter(const QString &text)
{
    // Tab (0x09) and newline (0x0A) count, a space (0x20) does not. Empty text gives false, which
    // is why fromApp tests for emptiness separately.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

std::expected<UpdatePublicKey, CoreError> publicKeyOf(const PrivateKey &key)
{
    const auto bytes = UpdateSignature::publicKey(key.bytes());
    if (!bytes)
        return std::unexpected(bytes.error());
    return UpdatePublicKey::fromBytes(*bytes);
}

std::expected<QString, CoreError> readNotes(const QString &notesPath)
{
    QFile notesFile(notesPath);
    if (!notesFile.open(QIODevice::ReadOnly))
        return std::unexpected(
            CoreError{tr("Could not read the notes %1: %2").arg(notesPath, notesFile.errorString())});
    const QByteArray bytes = notesFile.readAll();
    // readAll returns whatever it got before an error, so without this test cut-off notes could
    // pass as complete.
    if (notesFile.error() != QFileDevice::NoError)
        return std::unexpected(
            CoreError{tr("Could not read the notes %1: %2").arg(notesPath, notesFile.errorString())});
    // Stateless makes a character cut off at the end of the file an error instead of a remainder
    // kept for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens in the conversion to QString; with `auto` here, hasError would be asked
    // before any byte was decoded.
    QString notes = decoder(bytes);
    if (decoder.hasError())
        return std::unexpected(CoreError{tr("The notes %1 are not UTF-8 text").arg(notesPath)});
    return notes;
}

std::expected<UpdateManifest, CoreError> fromApp(const QString &app)
{
    const auto info = PropertyList::readTextValues(app + QStringLiteral("/Contents/Info.plist"));
    if (!info)
        return std::unexpected(
            CoreError{tr("%1 has no Contents/Info.plist that can be read: %2").arg(app, info.error())});
    UpdateManifest manifest;
    manifest.version = info->value(QStringLiteral("CFBundleShortVersionString"));
    if (manifest.version.isEmpty() || hasControlCharacter(manifest.version))
        return std::unexpected(
            CoreError{tr("The Info.plist of %1 has no version (CFBundleShortVersionString) without control characters")
                          .arg(app)});
    const auto build = decimal(info->value(QStringLiteral("CFBundleVersion")));
    // "0" parses but is refused, like text that is no number.
    if (!build || *build <= 0)
        return std::unexpected(
            CoreError{tr("The Info.plist of %1 has no build number (CFBundleVersion) from 1 up").arg(app)});
    manifest.build = *build;
    return manifest;
}

std::expected<QByteArray, CoreError> signedManifest(UpdateManifest manifest, const QString &archivePath,
                                                    const PrivateKey &privateKey)
{
    const auto publicKey = publicKeyOf(privateKey);
    if (!publicKey)
        return std::unexpected(publicKey.error());
    if (const auto described = describeArchive(archivePath, manifest.build, *publicKey, manifest); !described)
        return std::unexpected(described.error());
    const auto signedOne = UpdateSignature::sign(manifest, privateKey.bytes());
    if (!signedOne)
        return std::unexpected(signedOne.error());
    // What the application will do first, done once here before anything is published.
    const QByteArray json = signedOne->toJson();
    // Opens the very bytes that are returned, so the check covers the JSON form as well as the
    // signature.
    if (const auto opened = UpdateSignature::open(json, *publicKey); !opened)
        return std::unexpected(
            CoreError{tr("The signed manifest would be refused: %1").arg(opened.error().errorDescription())});
    return json;
}

} // namespace ReleaseManifest
