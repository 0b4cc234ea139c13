// Strict base64, as signatures and keys are read: one value has exactly one accepted text.
#include "FuzzSupport.h"

#include "core/StrictBase64.h"
#include "core/UpdatePublicKey.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView text = Fuzz::bytesOf(data, size);
    UpdatePublicKey::fromBase64(text);
    const std::optional<QByteArray> decoded = StrictBase64::decode(text);
    if (decoded)
        Fuzz::require(StrictBase64::encode(*decoded) == text, "an accepted text is the encoding of its value");
    // Every value's encoding is accepted and gives the value back.
    const QByteArray encoded = StrictBase64::encode(text);
    const std::optional<QByteArray> back = StrictBase64::decode(encoded);
    Fuzz::require(back && *back == text, "an encoding decodes to its value");
    return 0;
}
