#pragma once

#include "core/CoreError.h"

#include <QString>

#include <expected>

// Writes the update archive of a release: a zip whose top level holds the app folder as
// "Pelorin.app", whatever the folder is called on disk.
namespace ReleaseArchive {

// Zips the app folder `app` into the open, empty file `fd`: folders, regular files (with their
// permission bits) and symbolic links (as links), in a fixed order; links are never followed.
// Anything else in the folder (a pipe, a device) is refused.
std::expected<void, CoreError> write(const QString &app, int fd);

} // namespace ReleaseArchive
