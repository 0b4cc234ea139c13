#pragma once

#include <QStringList>

namespace MediaTypes {

// The media types, in the shared MIME database, of every extension the scanner takes as media
// (its own sets, and those the database files under audio or video), sorted: where an extension has several, only the
// audio and video ones (".ts" is also a translation catalogue), else whatever the database calls it (".mxf" is
// application/mxf). An extension the database does not know has no type to name, and a type whose first extension the
// scanner refuses (a playlist's) is not named.
QStringList ofScannedExtensions();

} // namespace MediaTypes
