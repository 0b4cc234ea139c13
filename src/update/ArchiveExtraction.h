#pragma once

#include <QString>

#include <expected>

// Unpacks an update archive (zip) without ever writing outside the target folder.
namespace ArchiveExtraction {

inline constexpr qint64 maximumEntries = 100000;

// Extracts the archive read from `fd` (from its start) into the existing folder `folder`.
// Refused, with the reason: absolute paths and ".." anywhere in a path, writes through a link,
// hard links, anything but folders, regular files and symbolic links, set-uid and set-gid
// bits, a name given twice, more than `entryLimit` entries and more than `byteLimit` bytes
// unpacked. What was written before a refusal stays in `folder`.
std::expected<void, QString> extract(int fd, const QString &folder, qint64 byteLimit,
                                     qint64 entryLimit = maximumEntries);

} // namespace ArchiveExtraction
