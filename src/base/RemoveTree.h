#pragma once

#include <QString>

#include <expected>

namespace Posix {

// What stopped a removal: the first entry that could not be removed, and the errno that said why.
struct TreeRemovalError
{
    QString path;
    int error = 0;

    // The entry and the system's reason, for a message that says what stayed behind.
    QString description() const;
};

// Removes `path` and everything under it, the way `rm -rf` does, and never follows a symbolic
// link: a link named by `path` is itself unlinked, a link met inside is removed, never entered. The
// walk goes from folder descriptor to folder descriptor, so a tree deeper than PATH_MAX is removed
// too. A path that does not exist is no failure. After a failure the walk still removes what it
// can, and reports the first entry that stayed.
std::expected<void, TreeRemovalError> removeTree(const QString &path);

} // namespace Posix
