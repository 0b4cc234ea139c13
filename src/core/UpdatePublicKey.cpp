/*
 * Both ways to a key end in fromBytes, which checks the length, then has Ed25519 judge the bytes,
 * and only then calls the private constructor. fromBase64 puts strict decoding in front, so valid
 * base64 of 31 bytes fails with the length error, not the base64 one.
 */
#include "core/UpdatePublicKey.h"

#include "core/Ed25519.h"
#include "core/StrictBase64.h"

#include <QCoreApplication>

std::expected<UpdatePublicKey, CoreError> UpdatePublicKey::fromBase64(QByteArrayView text)
{
    const auto bytes = StrictBase64::decode(text);
    if (!bytes)
        return std::unexpected(
            CoreError{QCoreApplication::translate("UpdatePublicKey", "The public key is not base64 text")});
    return fromBytes(*bytes);
}

std::expected<UpdatePublicKey, CoreError> UpdatePublicKey::fromBytes(QByteArrayView bytes)
{
    if (bytes.size() != Ed25519::publicKeySize)
        return std::unexpected(
            CoreError{QCoreApplication::translate("UpdatePublicKey", "The public key is not 32 bytes long")});
    if (!Ed25519::isValidPublicKey(bytes))
        return std::unexpected(
            CoreError{QCoreApplication::translate("UpdatePublicKey", "The public key is not a valid Ed25519 key")});
    return UpdatePublicKey(bytes.toByteArray());
}
