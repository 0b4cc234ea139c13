#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The cue sheet a FLAC file keeps in its CUESHEET tag (a Vorbis comment), read from the file's
// metadata blocks without decoding anything, as its bytes (UTF-8 by the format's rules, though
// taggers have written others). Absent for another kind of file, a file without the tag, or one
// that cannot be read.
namespace FlacCueSheet {

std::optional<QByteArray> read(const QString &path);

} // namespace FlacCueSheet
