#pragma once

#include "core/CoreError.h"
#include "core/UpdateManifest.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <expected>

// What publisher and application agree on: the signed bytes of a manifest, its Ed25519
// signature and the digest of the archive it describes. Keys are raw 32-byte values.
namespace UpdateSignature {

// The application's bundle identifier, a build setting; part of every signed message.
QString bundleID();

// Eight lines joined by line feeds: the domain tag, bundleID, version, build, size,
// lower-case sha256, minimumSystem and the SHA-256 of the notes.
QByteArray message(const UpdateManifest &manifest);

std::expected<QByteArray, CoreError> newPrivateKey();
std::expected<QByteArray, CoreError> publicKey(QByteArrayView privateKey);
// A copy with sha256 in lower case and signature set to the base64 signature of its message.
std::expected<UpdateManifest, CoreError> sign(const UpdateManifest &manifest, QByteArrayView privateKey);
// True only for a valid 32-byte key and a strict-base64 signature of message(manifest); never an error.
bool verify(const UpdateManifest &manifest, QByteArrayView publicKey);

// The SHA-256 of the file as 64 lower-case hexadecimal digits, read 1 MiB at a time.
std::expected<QString, CoreError> sha256(const QString &filePath);

} // namespace UpdateSignature
