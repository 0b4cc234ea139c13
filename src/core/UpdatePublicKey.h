#pragma once

#include "core/CoreError.h"

#include <QByteArray>
#include <QByteArrayView>

#include <expected>

// The public half of the update key, checked once where it enters: 32 bytes of a valid Ed25519
// point that is not of small order. A value of this type is always such a key.
class UpdatePublicKey
{
public:
    // Strict base64 (only A-Z, a-z, 0-9, '+', '/', '=', padded, no line breaks) of the 32 bytes.
    static std::expected<UpdatePublicKey, CoreError> fromBase64(QByteArrayView text);
    static std::expected<UpdatePublicKey, CoreError> fromBytes(QByteArrayView bytes);

    QByteArray bytes() const { return m_bytes; }

    friend bool operator==(const UpdatePublicKey &, const UpdatePublicKey &) = default;

private:
    explicit UpdatePublicKey(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {}

    QByteArray m_bytes;
};
