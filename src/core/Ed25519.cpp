/*
 * Wraps libsodium's Ed25519 calls so that keys, messages and signatures pass as Qt byte arrays.
 * Each public function first makes sure the library is initialised, and those given keys or
 * signatures test their sizes before handing over bare pointers, because libsodium takes these
 * without a length. publicKey() and sign() expand the seed into a short-lived KeyPair for a single
 * operation.
 */
#include "core/Ed25519.h"

#include <QCoreApplication>

#include <sodium.h>

#include <array>

namespace Ed25519 {
namespace {

// The header states its sizes without including sodium.h; a mismatch with the library stops the
// build here.
static_assert(crypto_sign_SEEDBYTES == privateKeySize);
static_assert(crypto_sign_PUBLICKEYBYTES == publicKeySize);
static_assert(crypto_sign_BYTES == signatureSize);

bool sodiumReady()
{
    // Runs once, even with several threads calling. sodium_init returns 0 the first time, 1 if
    // already initialised and -1 on failure, hence >= 0. A failure is remembered, not retried.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

CoreError unavailable()
{
    return {QCoreApplication::translate("Ed25519", "The cryptography library could not be initialised")};
}

CoreError invalidPrivateKey()
{
    return {QCoreApplication::translate("Ed25519", "The private key is not a raw Ed25519 key of 32 bytes")};
}

const unsigned char *bytes(QByteArrayView view)
{
    return reinterpret_cast<const unsigned char *>(view.data());
}

// The expanded secret key lives only here and is wiped on every way out.
class KeyPair
{
public:
    // Reads 32 bytes without checking, so callers must have tested the seed's size and
    // sodiumReady() before.
    explicit KeyPair(QByteArrayView seed) { crypto_sign_seed_keypair(m_public.data(), m_secret.data(), bytes(seed)); }
    // A plain memset on memory about to go may be optimised away; sodium_memzero is not.
    ~KeyPair() { sodium_memzero(m_secret.data(), m_secret.size()); }
    KeyPair(const KeyPair &) = delete;
    KeyPair &operator=(const KeyPair &) = delete;

    const std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> &publicKey() const { return m_public; }
    // Valid only while the KeyPair lives.
    const unsigned char *secretKey() const { return m_secret.data(); }

private:
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> m_public{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> m_secret{};
};

} // namespace

std::expected<QByteArray, CoreError> newPrivateKey()
{
    if (!sodiumReady())
        return std::unexpected(unavailable());
    // Needs no expansion or correction: any 32 random bytes are a usable Ed25519 seed.
    QByteArray key(privateKeySize, Qt::Uninitialized);
    randombytes_buf(key.data(), size_t(key.size()));
    return key;
}

std::expected<QByteArray, CoreError> publicKey(QByteArrayView privateKey)
{
    if (!sodiumReady())
        return std::unexpected(unavailable());
    if (privateKey.size() != privateKeySize)
        return std::unexpected(invalidPrivateKey());
    const KeyPair pair(privateKey);
    return QByteArray(reinterpret_cast<const char *>(pair.publicKey().data()), publicKeySize);
}

std::expected<QByteArray, CoreError> sign(QByteArrayView message, QByteArrayView privateKey)
{
    if (!sodiumReady())
        return std::unexpected(unavailable());
    if (privateKey.size() != privateKeySize)
        return std::unexpected(invalidPrivateKey());
    const KeyPair pair(privateKey);
    QByteArray signature(signatureSize, Qt::Uninitialized);
    // The length output is left null because a detached signature always has 64 bytes.
    if (crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr, bytes(message),
                             size_t(message.size()), pair.secretKey())
        != 0)
        return std::unexpected(CoreError{QCoreApplication::translate("Ed25519", "Signing failed")});
    return signature;
}

bool isValidPublicKey(QByteArrayView publicKey)
{
    // The order matters: the point test reads 32 bytes, so the size must be known to be right
    // first.
    return sodiumReady() && publicKey.size() == publicKeySize
        && crypto_core_ed25519_is_valid_point(bytes(publicKey)) == 1;
}

bool verify(QByteArrayView message, QByteArrayView signature, QByteArrayView publicKey)
{
    if (!sodiumReady() || signature.size() != signatureSize || publicKey.size() != publicKeySize)
        return false;
    return crypto_sign_verify_detached(bytes(signature), bytes(message), size_t(message.size()), bytes(publicKey)) == 0;
}

} // namespace Ed25519
