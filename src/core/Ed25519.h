#pragma once

#include "core/CoreError.h"

#include <QByteArray>
#include <QByteArrayView>

#include <expected>

// Ed25519 over raw keys: the 32-byte private key is the seed, the public key its 32-byte point.
namespace Ed25519 {

inline constexpr qsizetype privateKeySize = 32;
inline constexpr qsizetype publicKeySize = 32;
inline constexpr qsizetype signatureSize = 64;

std::expected<QByteArray, CoreError> newPrivateKey();
std::expected<QByteArray, CoreError> publicKey(QByteArrayView privateKey);
std::expected<QByteArray, CoreError> sign(QByteArrayView message, QByteArrayView privateKey);
// True for a canonical point of the main subgroup: not a small-order point that would let
// one signature pass for many messages.
bool isValidPublicKey(QByteArrayView publicKey);
// False for any failure: wrong sizes, an invalid key or a signature that does not match.
bool verify(QByteArrayView message, QByteArrayView signature, QByteArrayView publicKey);

} // namespace Ed25519
