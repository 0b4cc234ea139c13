#pragma once

#include <QByteArrayView>

#include <sodium.h>

#include <array>
#include <cstring>
#include <optional>

// A raw Ed25519 private key in one fixed buffer that is wiped whenever a copy of it goes away.
// One exists only for exactly 32 bytes: there is no empty or all-zero key to fall back on.
class PrivateKey
{
public:
    static constexpr qsizetype size = 32;

    static std::optional<PrivateKey> fromBytes(QByteArrayView bytes)
    {
        if (bytes.size() != size)
            return std::nullopt;
        PrivateKey key;
        std::memcpy(key.m_bytes.data(), bytes.data(), size);
        return key;
    }

    ~PrivateKey() { sodium_memzero(m_bytes.data(), m_bytes.size()); }
    PrivateKey(PrivateKey &&other) noexcept
        : m_bytes(other.m_bytes)
    {
        sodium_memzero(other.m_bytes.data(), other.m_bytes.size());
    }
    PrivateKey &operator=(PrivateKey &&) = delete;
    PrivateKey(const PrivateKey &) = delete;
    PrivateKey &operator=(const PrivateKey &) = delete;

    QByteArrayView bytes() const { return {reinterpret_cast<const char *>(m_bytes.data()), size}; }

private:
    PrivateKey() = default;

    std::array<unsigned char, size> m_bytes{};
};
