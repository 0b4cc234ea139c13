#include "UpdateEntryPoints.h"

#include "FuzzSupport.h"

namespace UpdateEntryPoints {

UpdatePublicKey fuzzKey()
{
    // Private seed 00 01 02 … 1f; make-seeds writes the same one to its key file.
    QByteArray seed(32, Qt::Uninitialized);
    for (int i = 0; i < seed.size(); ++i)
        seed[i] = char(i);
    const auto publicBytes = UpdateSignature::publicKey(seed);
    Fuzz::require(publicBytes.has_value(), "the fuzz key's public half");
    const auto key = UpdatePublicKey::fromBytes(*publicBytes);
    Fuzz::require(key.has_value(), "a valid fuzz key");
    return *key;
}

} // namespace UpdateEntryPoints
