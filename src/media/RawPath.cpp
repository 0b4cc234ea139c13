/*
 * Converts between file URLs and raw path bytes by way of percent-encoding, so a name that is not
 * valid UTF-8 survives the trip. Both functions that take a URL first check its host, and
 * isReadable picks which of two ways toUrl builds one.
 */
#include "media/RawPath.h"

#include <QFile>

#include <algorithm>

namespace RawPath {

namespace {
bool namesThisMachine(const QUrl &url)
{
    return url.isLocalFile()
        && (url.host().isEmpty() || url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0);
}
} // namespace

QByteArray of(const QUrl &url)
{
    if (!namesThisMachine(url))
        return {};
    // Fully encoded text is plain ASCII, so toLatin1 loses nothing: "%FF" in the URL comes back as
    // the single byte 0xFF.
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

QUrl onThisMachine(const QUrl &url)
{
    if (!namesThisMachine(url))
        return {};
    QUrl local = url;
    local.setHost(QString());
    return local;
}

QUrl toUrl(const QByteArray &givenPath)
{
    // "//music/a.flac" is "/music/a.flac" to the system, but a URL would read "music" as a host.
    QByteArray path = givenPath;
    while (path.startsWith("//"))
        path.remove(0, 1);
    if (isReadable(path))
        return QUrl::fromLocalFile(QFile::decodeName(path));
    // Slashes stay unencoded so that they still separate folders.
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + path.toPercentEncoding("/"));
}

bool isReadable(const QByteArray &path)
{
    const bool ascii =
        std::all_of(path.cbegin(), path.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii || QFile::encodeName(QFile::decodeName(path)) == path;
}

} // namespace RawPath
