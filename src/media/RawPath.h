#pragma once

#include <QByteArray>
#include <QUrl>

// A local path as the bytes the file system holds. A path text cannot carry a name that is
// not valid UTF-8, but a file URL can (its bytes stay percent-encoded), so such a file can
// still be named, found and reported.
namespace RawPath {

// The bytes of a local file URL's path; empty for a URL that is not a local file, or that names
// a file on another machine ("file://server/share/a.flac" is not "/share/a.flac" here).
QByteArray of(const QUrl &url);

// The URL without its "localhost" host, so that every part reading its local path reads the same
// one; an empty URL for one that is not a file on this machine.
QUrl onThisMachine(const QUrl &url);

// A file URL for these path bytes, whatever they are.
QUrl toUrl(const QByteArray &path);

// True when the bytes read as UTF-8 and come back the same, so a path text can stand for them.
bool isReadable(const QByteArray &path);

} // namespace RawPath
