#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <expected>

// The names a zip's central directory gives, each checked against the local header it points to.
// libarchive takes every name from the local headers, while other readers take it from the
// central directory; an archive whose two disagree would unpack differently in each, so the
// update reader accepts only an archive in which they agree.
namespace ZipDirectory {

// The central directory's names in the order of their local headers (zip64 included). Fails
// with the reason when the end record or the directory cannot be read, when there are more than
// `entryLimit` entries, or when a local header names its file otherwise than the directory does.
std::expected<QList<QByteArray>, QString> names(int fd, qint64 entryLimit);

} // namespace ZipDirectory
