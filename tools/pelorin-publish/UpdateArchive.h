#pragma once

#include "core/CoreError.h"
#include "core/UpdatePublicKey.h"

#include <expected>

// What the application will demand of an update archive, checked before a manifest for it is
// signed: a zip of Pelorin.app and nothing else, with the application's bundle identifier, the
// build the manifest announces and a seal that verifies under the update key.
namespace UpdateArchive {

// Reads the zip from the open file descriptor, from where it stands to its end.
std::expected<void, CoreError> check(int fd, qint64 build, const UpdatePublicKey &key);

} // namespace UpdateArchive
