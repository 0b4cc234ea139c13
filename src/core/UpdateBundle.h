#pragma once

#include "core/UpdateBundleError.h"
#include "core/UpdatePublicKey.h"

#include <QString>

#include <expected>

// What every client demands of an update before it installs it, in one place: the publisher runs
// the same checks before it signs a manifest, so a release it accepts is one every client accepts.
namespace UpdateBundle {

// The app folder `app` is Pelorin build `build`: a real folder whose Contents/Info.plist names the
// application's bundle identifier and exactly `build` in decimal as CFBundleVersion, whose
// Contents/MacOS/Pelorin is an executable regular file, and whose seal verifies under `key`.
std::expected<void, UpdateBundleError> check(const QString &app, qint64 build, const UpdatePublicKey &key);

// Extracts the zip read from `fd` into the existing, empty folder `folder` with the archive
// reader's rules and limits (UpdateArchive), then checks `folder`/Pelorin.app as above.
std::expected<void, UpdateBundleError> unpack(int fd, const QString &folder, qint64 build, const UpdatePublicKey &key);

// Where unpack() leaves the app folder.
QString appIn(const QString &folder);

} // namespace UpdateBundle
