#pragma once

#include "PrivateKey.h"
#include "core/CoreError.h"
#include "core/UpdateManifest.h"
#include "core/UpdatePublicKey.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>

// The signed manifest (latest.json) of a release: its version and build, read from the app folder
// or given, its notes, and the size and digest of an archive that passed every check a client makes.
namespace ReleaseManifest {

// Whole numbers as the publisher types them, read by the parser the application uses.
std::optional<qint64> decimal(const QString &text);
bool hasControlCharacter(const QString &text);
std::expected<UpdatePublicKey, CoreError> publicKeyOf(const PrivateKey &key);
// The release notes in the UTF-8 file at `path`.
std::expected<QString, CoreError> readNotes(const QString &path);
// Version and build of a release come from the app folder itself, so they cannot disagree with it.
std::expected<UpdateManifest, CoreError> fromApp(const QString &app);
// The signed manifest for the archive at `archivePath`, whose size and digest it takes, after the
// archive passed every check a client makes.
std::expected<QByteArray, CoreError> signedManifest(UpdateManifest manifest, const QString &archivePath,
                                                    const PrivateKey &privateKey);

} // namespace ReleaseManifest
