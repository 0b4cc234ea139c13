#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// Base64 with the standard alphabet and padding, read strictly: no line breaks, no spaces,
// no missing padding and no stray bits, so one value has exactly one accepted text.
namespace StrictBase64 {

// True for the 65 bytes a strict text may hold: A-Z, a-z, 0-9, '+', '/' and '='.
bool isAlphabet(char c);

std::optional<QByteArray> decode(QByteArrayView text);
QByteArray encode(QByteArrayView bytes);

} // namespace StrictBase64
