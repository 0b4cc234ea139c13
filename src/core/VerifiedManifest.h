#pragma once

#include "core/ManifestError.h"
#include "core/UpdateManifest.h"

#include <QByteArrayView>

#include <expected>

class UpdatePublicKey;
class VerifiedManifest;

namespace UpdateSignature {
std::expected<VerifiedManifest, ManifestError> open(QByteArrayView body, const UpdatePublicKey &key);
}

// A manifest whose fields passed every check and whose signature verified under the update key.
// Only UpdateSignature::open makes one, so code that holds one never acts on an unverified field.
class VerifiedManifest
{
public:
    const UpdateManifest &manifest() const { return m_manifest; }

private:
    explicit VerifiedManifest(UpdateManifest manifest);

    friend std::expected<VerifiedManifest, ManifestError> UpdateSignature::open(QByteArrayView body,
                                                                                const UpdatePublicKey &key);

    UpdateManifest m_manifest;
};
