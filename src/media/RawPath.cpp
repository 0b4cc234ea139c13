#include "media/RawPath.h"

#include <QFile>

#include <algorithm>

namespace RawPath {

QByteArray of(const QUrl &url)
{
    if (!url.isLocalFile())
        return {};
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

QUrl toUrl(const QByteArray &path)
{
    if (isReadable(path))
        return QUrl::fromLocalFile(QFile::decodeName(path));
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + path.toPercentEncoding("/"));
}

bool isReadable(const QByteArray &path)
{
    const bool ascii =
        std::all_of(path.cbegin(), path.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii || QFile::encodeName(QFile::decodeName(path)) == path;
}

} // namespace RawPath
