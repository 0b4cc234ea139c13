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

// Exchanges `staged` and `running` (renameat2 with RENAME_EXCHANGE), holding an exclusive flock
// on the lock file ".<name>.lock" beside `running` throughout; when another process holds it, fails
// at once with the kind installBusy and changes nothing. On one file system `staged` is first moved
// into a fresh folder ".install-XXXXXX" beside it, checked there and exchanged from there. When they
// sit on different file systems, or the file system cannot exchange, it is copied beside `running`
// (links kept as links, modes kept) into ".<name>.update-<uuid>", checked, and that copy is
// exchanged. The old app folder is deleted afterwards; on one file system `staged` is gone
// whatever the outcome. Fails
// with "Could not replace <running>: <reason>", the reason being the system's own (a full disk
// reads "No space left on device"), or with the error of `finalCheck`.
std::expected<void, UpdateError> replace(const QString &running, const QString &staged, const FinalCheck &finalCheck);

// The name of the lock file beside `running`.
QString lockName(const QString &running);

// Deletes what an install that did not finish (a killed process, a power cut) left beside
// `running`: folders named ".<name>.update-<uuid>" that no install in progress holds. Nothing else
// is touched, links included.
void removeLeftovers(const QString &running);

} // namespace BundleReplacement
