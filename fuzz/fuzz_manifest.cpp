// The update manifest from the server: decoded, field-checked and signature-checked as the
// application does, then the version and system checks that follow a verified one.
#include "FuzzSupport.h"
#include "UpdateEntryPoints.h"

#include "core/SystemVersion.h"
#include "core/VersionNumber.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv);
    return 0;
}

namespace {

void compareVersions(const UpdateManifest &manifest)
{
    VersionNumber::compare(manifest.version, QStringLiteral("0.1.0"));
    VersionNumber::compare(manifest.minimumSystem, manifest.version);
    VersionNumber::systemSatisfies(manifest.minimumSystem, SystemVersion::running());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const UpdatePublicKey key = UpdateEntryPoints::fuzzKey();
    const QByteArrayView body = Fuzz::bytesOf(data, size);

    if (const auto verified = UpdateEntryPoints::openManifest(body, key)) {
        Fuzz::require(UpdateSignature::verify(*verified, key.bytes()), "an opened manifest verifies");
        compareVersions(*verified);
    }

    // The decoder and the field checks on their own, as the publisher's tool reads a manifest;
    // a decoded manifest written out again reads back the same.
    const auto decoded = UpdateEntryPoints::decodeManifest(body);
    if (!decoded)
        return 0;
    compareVersions(*decoded);
    if (UpdateSignature::checkFields(*decoded))
        UpdateSignature::message(*decoded);
    const auto again = UpdateEntryPoints::decodeManifest(decoded->toJson());
    Fuzz::require(again.has_value() && *again == *decoded, "a decoded manifest survives writing and reading");
    return 0;
}
