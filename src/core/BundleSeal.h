#pragma once

#include "core/CoreError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <expected>

// The seal of an application folder (X.app), checked before an update is installed.
//
// Contents/_CodeSignature/CodeResources lists, one line each and sorted by path bytes, every
// directory, regular file and symbolic link under X.app except that _CodeSignature folder:
//   pelorin-bundle-seal/1
//   dir Contents
//   file Contents/Info.plist <sha256>
//   exec Contents/MacOS/Pelorin <sha256>
//   link Contents/lib/libx.so <target>
// Paths and link targets are written with every byte outside '!'..'~', and '%' itself, as %XX,
// so no name can add or end a line. Contents/_CodeSignature/CodeSignature holds the base64
// Ed25519 signature of the exact bytes of CodeResources.
//
// The walk never follows links. Special files, absolute link targets and links that lead
// out of the bundle (also by way of other links) make sealing and checking fail.
namespace BundleSeal {

// The CodeResources text of the bundle as it is now.
std::expected<QByteArray, CoreError> resources(const QString &appPath);

// Writes both seal files; refuses a _CodeSignature folder that holds anything else.
std::expected<void, CoreError> seal(const QString &appPath, QByteArrayView privateKey);

// Strict and deep: a valid signature under the key, every listed entry present with the same
// kind and digest or target, nothing unlisted. The error says what did not match.
std::expected<void, CoreError> check(const QString &appPath, QByteArrayView publicKey);

// check() folded into a plain answer.
bool verify(const QString &appPath, QByteArrayView publicKey);

} // namespace BundleSeal
