#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The cue sheet a WavPack or Monkey's Audio file keeps in its APE tag (a `Cuesheet` text item), read
// from the tag at the end of the file (before an ID3v1 tag, when one follows it) without decoding
// anything, as its bytes (UTF-8 by the format's rules). Absent for a file without such a tag or
// item, or one that cannot be read.
namespace ApeTagCueSheet {

std::optional<QByteArray> read(const QString &path);

} // namespace ApeTagCueSheet
