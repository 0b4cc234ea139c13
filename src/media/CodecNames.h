#pragma once

#include <QString>

// Display names of the tool's codec identifiers.
namespace CodecNames {

// "PCM" for every raw PCM variant, the table's name for a known codec, otherwise the
// identifier in upper case.
QString label(const QString &codec);

} // namespace CodecNames
