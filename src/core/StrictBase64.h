#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// Base64 with the standard alphabet and padding, read strictly: no line breaks, no spaces,
// no missing padding and no stray bits, so one value has exactly one accepted text.
namespace StrictBase64 {

std::optional<QByteArray> decode(QByteArrayView text);
QByteArray encode(QByteArrayView bytes);

} // namespace StrictBase64
