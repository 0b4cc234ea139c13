#pragma once

#include "base/FileDescriptor.h"
#include "core/CoreError.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QString>

#include <sys/stat.h>

#include <expected>

// How the seal reads an application folder (see BundleSeal.h): by descriptors, one name at a time
// below a folder already open, never following a link, so what is checked is what is read.
namespace BundleFiles {

// Where the seal's own files lie, left out of what it lists.
constexpr QByteArrayView sealFolderPath = "Contents/_CodeSignature";

// A failure described for the user.
std::unexpected<CoreError> failure(const QString &description);
// A path relative to the bundle folder, as a message shows it.
QString shown(QByteArrayView relativePath);

FileDescriptor openFolder(int parentFd, const QByteArray &name);
FileDescriptor openRegularFile(int parentFd, const QByteArray &name);
// `fd` is the object `expected` describes: nothing was swapped in between the look and the open.
bool sameObject(int fd, const struct stat &expected);
// Refuses a mode or link count that has no place in a sealed bundle; `relativePath` empty for the
// bundle folder itself.
std::expected<void, CoreError> checkSafe(const struct stat &status, QByteArrayView relativePath);
// The names in the open folder, sorted by their bytes, without "." and "..".
std::expected<QByteArrayList, CoreError> folderNames(int folderFd, QByteArrayView relativePath);

} // namespace BundleFiles
