#pragma once

#include "core/UpdateManifest.h"
#include "core/UpdatePublicKey.h"
#include "core/UpdateSignature.h"
#include "update/Updater.h"

#include <QByteArrayView>
#include <QString>

// The update functions the manifest and archive targets drive, named in this one place: when
// their signatures change, the targets are mended here.
namespace UpdateEntryPoints {

// The key the seed manifests and the seed app folder are signed with (fuzz/make-seeds).
UpdatePublicKey fuzzKey();

// Decoding alone, as the publisher's tool reads a manifest.
inline std::expected<UpdateManifest, CoreError> decodeManifest(QByteArrayView json)
{
    return UpdateManifest::fromJson(json);
}

// The application's way from a server's answer to a manifest it acts on.
inline std::optional<UpdateManifest> openManifest(QByteArrayView body, const UpdatePublicKey &key)
{
    const auto opened = UpdateSignature::open(body, key);
    if (!opened)
        return std::nullopt;
    return opened->manifest();
}

// The staging of a downloaded archive: unpacked into `folder` with the real limits, then the
// app folder in it checked (Info.plist, executable, seal).
inline bool stageArchive(int archiveFd, const QString &folder, qint64 build, const UpdatePublicKey &key)
{
    return Updater::prepare(archiveFd, folder, build, key).has_value();
}

} // namespace UpdateEntryPoints
