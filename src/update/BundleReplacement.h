#pragma once

#include "update/UpdateError.h"

#include <QString>

#include <expected>
#include <functional>

// Puts a new app folder in the place of the running one in a single step, so that the running
// folder's path names a complete app at every moment.
namespace BundleReplacement {

// Checks the folder that is about to take the running folder's place, right before it does.
using FinalCheck = std::function<std::expected<void, UpdateError>(const QString &candidate)>;

// Exchanges `staged` and `running` (renameat2 with RENAME_EXCHANGE). When they sit on different
// file systems, or the file system cannot exchange, `staged` is first copied beside `running` (links
// kept as links, modes kept) and that copy is exchanged. The old app folder is deleted afterwards.
// Fails with "Could not replace <running>: <reason>", or with the error of `finalCheck`.
std::expected<void, UpdateError> replace(const QString &running, const QString &staged, const FinalCheck &finalCheck);

} // namespace BundleReplacement
