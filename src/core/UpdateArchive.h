#pragma once

#include <QString>

#include <expected>

// Unpacks an update archive (a zip of Pelorin.app) without ever writing outside the target
// folder. The publisher and the application both read archives through here, so an archive the
// one accepts is one the other accepts.
namespace UpdateArchive {

inline constexpr qint64 maximumEntries = 100000;
// More unpacked bytes than this many times the archive's size is not an app but a bomb.
inline constexpr qint64 maximumExpansion = 20;

// Why an archive was refused.
struct Refusal
{
    enum class Kind {
        unreadable, // not a zip, damaged, or against the reader's rules
        outsideBundle, // an entry that is not Pelorin.app or inside it
        cannotWrite, // the disk refused what was read (full, read-only, an I/O error): `error`
    };
    Kind kind = Kind::unreadable;
    QString reason;
    // The errno of cannotWrite.
    int error = 0;
};

// Extracts the archive read from `fd` (from its start) into the existing folder `folder`.
// Refused, with the reason: a name that is not Pelorin.app or below it, absolute paths and ".."
// anywhere in a path, writes through a link, hard links, anything but folders, regular files and
// symbolic links, set-uid and set-gid bits, a name given twice (also as a folder and a file),
// more than `entryLimit` entries and more than `byteLimit` bytes unpacked, and any warning of
// the zip reader. A write the disk refuses (libarchive only warns about a failed data write) ends
// in cannotWrite with its errno. What was written before a refusal stays in `folder`.
std::expected<void, Refusal> extract(int fd, const QString &folder, qint64 byteLimit,
                                     qint64 entryLimit = maximumEntries);

} // namespace UpdateArchive
