/*
 * Unpacks an update zip and decides whether the app inside is the expected build, sealed under the
 * given key. unpack() derives a size limit from the archive, extracts it and passes the resulting
 * folder to check(), which also works alone on an app folder. check() stops at the first condition
 * that fails and looks at the seal last. A failure leaves whatever was already extracted in place.
 */
#include "core/UpdateBundle.h"

#include "base/SystemError.h"
#include "core/BundleSeal.h"
#include "core/PropertyList.h"
#include "core/UpdateArchive.h"
#include "core/UpdateSignature.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/stat.h>

namespace UpdateBundle {
namespace {

// The texts of this file, under the context the translations list them in.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(UpdateBundle)
};

std::unexpected<UpdateBundleError> failure(UpdateBundleError::Kind kind, const QString &detail)
{
    return std::unexpected(UpdateBundleError{kind, detail});
}

std::unexpected<UpdateBundleError> notPelorin(const QString &detail)
{
    return failure(UpdateBundleError::Kind::notPelorinBuild, detail);
}

// lstat does not follow a link in the last path component, so a symbolic link to a folder or
// program fails here. A regular file must also have its owner's execute bit set; a path that
// cannot be examined gives false.
bool isKind(const QString &path, mode_t kind)
{
    struct stat status
    {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && (status.st_mode & S_IFMT) == kind
        && (kind != S_IFREG || (status.st_mode & S_IXUSR));
}

} // namespace

QString appIn(const QString &folder)
{
    return folder + QStringLiteral("/Pelorin.app");
}

std::expected<void, UpdateBundleError> check(const QString &app, qint64 build, const UpdatePublicKey &key)
{
    if (!isKind(app, S_IFDIR))
        return notPelorin(Texts::tr("%1 is not a folder").arg(app));
    const auto info = PropertyList::readTextValues(app + QStringLiteral("/Contents/Info.plist"));
    if (!info)
        return notPelorin(Texts::tr("The Contents/Info.plist of %1 cannot be read: %2").arg(app, info.error()));
    const QString identifier = info->value(QStringLiteral("CFBundleIdentifier"));
    if (identifier != UpdateSignature::bundleID())
        return notPelorin(Texts::tr("The bundle identifier of %1 is \"%2\", not \"%3\"")
                              .arg(app, identifier, UpdateSignature::bundleID()));
    const QString version = info->value(QStringLiteral("CFBundleVersion"));
    // Compared as text, so for build 120 only "120" passes, not "0120" or "120.0".
    if (version != QString::number(build))
        return notPelorin(Texts::tr("The build of %1 is \"%2\", not \"%3\"").arg(app, version, QString::number(build)));
    // An app that cannot start would leave the person with nothing after the restart.
    if (!isKind(app + QStringLiteral("/Contents/MacOS/Pelorin"), S_IFREG))
        return notPelorin(Texts::tr("%1 has no program Contents/MacOS/Pelorin").arg(app));
    if (const auto sealed = BundleSeal::check(app, key.bytes()); !sealed)
        return failure(UpdateBundleError::Kind::invalidSeal,
                       Texts::tr("The seal of %1 does not verify: %2").arg(app, sealed.error().errorDescription()));
    return {};
}

std::expected<void, UpdateBundleError> unpack(int fd, const QString &folder, qint64 build, const UpdatePublicKey &key)
{
    struct stat archive
    {};
    // The limit below rests on st_size, which gives the content's length for a regular file but
    // not for a pipe or a device.
    if (::fstat(fd, &archive) != 0 || !S_ISREG(archive.st_mode))
        return failure(UpdateBundleError::Kind::unreadableArchive, Texts::tr("The archive is not a regular file"));
    // A 10 MB archive may unpack to at most 200 MB.
    const qint64 byteLimit = UpdateArchive::maximumExpansion * qint64(archive.st_size);
    if (auto extracted = UpdateArchive::extract(fd, folder, byteLimit); !extracted) {
        // Built here rather than through failure(), which leaves error at 0, so that the errno
        // reaches the caller.
        if (extracted.error().kind == UpdateArchive::Refusal::Kind::cannotWrite)
            return std::unexpected(UpdateBundleError{
                UpdateBundleError::Kind::cannotWrite,
                Texts::tr("Could not unpack the update: %1").arg(Posix::systemError(extracted.error().error)),
                extracted.error().error});
        // An entry outside Pelorin.app means the zip holds something else, so it is reported like
        // a wrong app; the remaining refusals concern the archive itself.
        const bool outside = extracted.error().kind == UpdateArchive::Refusal::Kind::outsideBundle;
        return failure(outside ? UpdateBundleError::Kind::notPelorinBuild : UpdateBundleError::Kind::unreadableArchive,
                       Texts::tr("The archive is refused: %1").arg(extracted.error().reason));
    }
    return check(appIn(folder), build, key);
}

} // namespace UpdateBundle
