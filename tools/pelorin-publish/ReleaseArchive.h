#pragma once

#include "core/CoreError.h"

#include <QString>

#include <expected>

// Writes the update archive of a release: a zip whose top level holds the app folder as
// "Pelorin.app", whatever the folder is called on disk.
namespace ReleaseArchive {

// Zips the app folder `app` into the open, empty file `fd`: folders, regular files (with their
// permission bits) and symbolic links (as links), in a fixed order; links are never followed.
// Anything else in the folder (a pipe, a device) is refused. A failed write names `archivePath`
// (the file open at `fd`) and the system's reason: "Could not write PATH: No space left on device".
std::expected<void, CoreError> write(const QString &app, int fd, const QString &archivePath);

} // namespace ReleaseArchive
