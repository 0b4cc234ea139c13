#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

struct stat;

// What tells a file left at a path from one put there later: its device and inode, its size
// and its modification time. The journal keeps it, so a later start acts only on a file that
// is still the one a crashed run left.
struct FileIdentity
{
    // Absent where only the time and size were known (a placeholder not created yet).
    std::optional<quint64> device;
    std::optional<quint64> inode;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    static FileIdentity of(const struct stat &status);
    // A regular file or a folder at `path` itself, never one a link points to.
    static std::optional<FileIdentity> at(const QString &path);

    QJsonObject toJson() const;
    // Strict: anything but the fields `toJson` writes, each a decimal number, is none.
    static std::optional<FileIdentity> fromJson(const QJsonValue &value);

    // `current` is the file this one describes, unchanged: the same size and time, and the same
    // device and inode where both were known and the file system keeps its inode numbers (FUSE
    // hands them out while a file is cached, so they do not survive a remount or a busy cache).
    bool isUnchanged(const FileIdentity &current, const QString &path) const;
    // `current` is the folder this one describes (a folder's size and time follow its entries).
    bool isSameFolder(const FileIdentity &current, const QString &path) const;

    // Whether the file system holding `path` keeps inode numbers from one mount to the next.
    static bool keepsInodeNumbers(const QString &path);

    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};
