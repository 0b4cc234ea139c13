#pragma once

#include "core/CoreError.h"
#include "core/ManifestError.h"
#include "core/UpdateManifest.h"
#include "core/UpdatePublicKey.h"
#include "core/VerifiedManifest.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <expected>

// What publisher and application agree on: the signed bytes of a manifest, its Ed25519
// signature and the digest of the archive it describes. Keys are raw 32-byte values.
namespace UpdateSignature {

// The largest manifest body accepted; a real one is a few hundred bytes plus its notes.
inline constexpr qsizetype maximumManifestSize = 1024 * 1024;

// The application's bundle identifier, a build setting; part of every signed message.
QString bundleID();

// Eight lines joined by line feeds: the domain tag, bundleID, version, build, size,
// lower-case sha256, minimumSystem and the SHA-256 of the notes.
QByteArray message(const UpdateManifest &manifest);

// The fields that go into the message verbatim (version, minimumSystem) hold no control
// characters, so no line of one can pass for another; the notes, which go in as a digest, may hold
// line breaks and tabs but no other control character; sha256 is 64 hexadecimal digits.
std::expected<void, CoreError> checkFields(const UpdateManifest &manifest);

std::expected<QByteArray, CoreError> newPrivateKey();
std::expected<QByteArray, CoreError> publicKey(QByteArrayView privateKey);
// Refuses a manifest that fails checkFields. Otherwise a copy with sha256 in lower case and
// signature set to the base64 signature of its message.
std::expected<UpdateManifest, CoreError> sign(const UpdateManifest &manifest, QByteArrayView privateKey);
// True only for fields that pass checkFields, a valid 32-byte key and a strict-base64 signature of
// message(manifest); never an error.
bool verify(const UpdateManifest &manifest, QByteArrayView publicKey);

// The one way from a body received from the server to a manifest the application acts on:
// refuses a body over maximumManifestSize, decodes it, checks its fields (checkFields, size and
// build above 0) and verifies its signature, in that order.
std::expected<VerifiedManifest, ManifestError> open(QByteArrayView body, const UpdatePublicKey &key);

// The SHA-256 of the file as 64 lower-case hexadecimal digits, read 1 MiB at a time.
std::expected<QString, CoreError> sha256(const QString &filePath);
// The same over what is left to read of an open device, so that the digest and the size can be
// taken from one open file; name is what an error calls it.
std::expected<QString, CoreError> sha256(QIODevice &device, const QString &name);

} // namespace UpdateSignature
