#pragma once

#include <QByteArrayView>

#include <sodium.h>

#include <array>
#include <cstring>

// A raw Ed25519 private key in one fixed buffer that is wiped whenever a copy of it goes away.
class PrivateKey
{
public:
    static constexpr qsizetype size = 32;

    PrivateKey() = default;
    explicit PrivateKey(QByteArrayView bytes)
    {
        if (bytes.size() == size)
            std::memcpy(m_bytes.data(), bytes.data(), size);
    }
    ~PrivateKey() { sodium_memzero(m_bytes.data(), m_bytes.size()); }
    PrivateKey(PrivateKey &&other) noexcept : m_bytes(other.m_bytes)
    {
        sodium_memzero(other.m_bytes.data(), other.m_bytes.size());
    }
    PrivateKey &operator=(PrivateKey &&) = delete;
    PrivateKey(const PrivateKey &) = delete;
    PrivateKey &operator=(const PrivateKey &) = delete;

    QByteArrayView bytes() const { return {reinterpret_cast<const char *>(m_bytes.data()), size}; }
    unsigned char *data() { return m_bytes.data(); }

private:
    std::array<unsigned char, size> m_bytes{};
};
