#include "core/StrictBase64.h"

#include <sodium.h>

#include <algorithm>

namespace StrictBase64 {

bool isAlphabet(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'
        || c == '=';
}

std::optional<QByteArray> decode(QByteArrayView text)
{
    // The decoder reads some bytes above 0x7F as alphabet letters, so they are turned away first.
    if (text.size() % 4 != 0 || !std::all_of(text.begin(), text.end(), isAlphabet))
        return std::nullopt;
    QByteArray bytes(text.size() / 4 * 3, Qt::Uninitialized);
    size_t length = 0;
    // No characters to ignore and no end pointer: the whole text must be valid base64.
    if (sodium_base642bin(reinterpret_cast<unsigned char *>(bytes.data()), size_t(bytes.size()), text.data(),
                          size_t(text.size()), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL)
        != 0)
        return std::nullopt;
    bytes.truncate(qsizetype(length));
    return bytes;
}

QByteArray encode(QByteArrayView bytes)
{
    return QByteArray::fromRawData(bytes.data(), bytes.size()).toBase64();
}

} // namespace StrictBase64
