#pragma once

#include "base/FileDescriptor.h"
#include "update/UpdateError.h"

#include <QString>

#include <expected>
#include <memory>

// The private folder of one staging attempt: "<root>/<build>.XXXXXX", made fresh (mkdtemp, mode
// 700) for every attempt, so that no leftover of an earlier attempt or of another copy of Pelorin
// can be in it, and held with an exclusive lock for as long as this object lives, so that another
// copy's launch never takes it for a leftover. Removed when asked to, or by the next launch.
class StagingFolder
{
public:
    // Makes the staging root (private, with its missing parents) and a fresh folder in it.
    static std::expected<std::unique_ptr<StagingFolder>, UpdateError> create(const QString &root, qint64 build);

    // Removes everything in `root` that no live attempt holds; what cannot be removed stays and
    // never stands in the way, since every attempt stages into a folder of its own.
    static void removeUnheld(const QString &root);

    StagingFolder(const StagingFolder &) = delete;
    StagingFolder &operator=(const StagingFolder &) = delete;
    ~StagingFolder() = default;

    const QString &path() const { return m_path; }
    // Removes the folder with everything in it, as far as it can; the lock goes with it.
    void remove();

private:
    StagingFolder(QString path, FileDescriptor held);

    QString m_path;
    FileDescriptor m_held;
};
