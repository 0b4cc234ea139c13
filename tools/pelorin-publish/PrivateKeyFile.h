#pragma once

#include "PrivateKey.h"
#include "core/CoreError.h"

#include <QString>

#include <expected>

// The publisher's key file: the base64 of the 32 raw bytes and a line feed, readable by its
// owner only. Its content passes through fixed buffers that are wiped after use.
namespace PrivateKeyFile {

std::expected<PrivateKey, CoreError> read(const QString &path);

// Creates the file with mode 0600 from the start; an existing file is never replaced.
std::expected<void, CoreError> create(const QString &path, const PrivateKey &key);

} // namespace PrivateKeyFile
