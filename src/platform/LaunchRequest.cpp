/*
 * Converts a launch's files and activation token to and from the line-based text sent over the
 * local socket. A request is a verb line, an optional token line, one encoded URI per line and a
 * closing blank line, which tells the reader that it is complete. The two URI filters also serve
 * requests that arrive by other ways.
 */
#include "LaunchRequest.h"

#include <algorithm>

namespace {

constexpr QByteArrayView tokenPrefix = "activation-token ";
constexpr qsizetype tokenLimit = 4096;

bool isPrintableLine(QByteArrayView text)
{
    return !text.isEmpty() && text.size() <= tokenLimit
        && std::all_of(text.cbegin(), text.cend(), [](char c) { return c > ' ' && c < 127; });
}

} // namespace

std::optional<LaunchRequest> LaunchRequest::decode(QByteArrayView received)
{
    if (!received.endsWith("\n\n"))
        return std::nullopt; // more to come
    QList<QByteArray> lines = received.toByteArray().split('\n');
    const QByteArray verb = lines.takeFirst();
    LaunchRequest request;
    // The token line is taken out even when its token is rejected, so it is never read as a URI.
    if (!lines.isEmpty() && lines.first().startsWith(tokenPrefix.toByteArray())) {
        const QByteArray token = lines.takeFirst().mid(tokenPrefix.size());
        if (isPrintableLine(token))
            request.activationToken = QString::fromLatin1(token);
    }
    if (verb == "activate") {
        request.kind = Kind::activate;
    } else if (verb == "open") {
        request.kind = Kind::open;
        QStringList uris;
        for (const QByteArray &line : std::as_const(lines)) {
            if (!line.isEmpty())
                uris.append(QString::fromUtf8(line));
        }
        request.files = localFiles(uris);
        request.addresses = otherAddresses(uris);
    }
    return request;
}

QByteArray LaunchRequest::encode(const QList<QUrl> &files, const QString &activationToken)
{
    QByteArray request = files.isEmpty() ? QByteArrayLiteral("activate\n") : QByteArrayLiteral("open\n");
    if (const QByteArray token = activationToken.toLatin1(); isPrintableLine(token))
        request.append(tokenPrefix).append(token).append('\n');
    for (const QUrl &file : files)
        request += file.toEncoded(QUrl::FullyEncoded) + '\n';
    // Together with the previous line's newline this makes the "\n\n" that decode() waits for;
    // without files or token the request is "activate\n\n".
    request += '\n';
    return request;
}

QList<QUrl> LaunchRequest::localFiles(const QStringList &uris)
{
    QList<QUrl> files;
    for (const QString &uri : uris) {
        const QUrl url(uri, QUrl::StrictMode);
        if (url.isValid() && url.isLocalFile())
            files.append(url);
    }
    return files;
}

QList<QUrl> LaunchRequest::otherAddresses(const QStringList &uris)
{
    QList<QUrl> found;
    for (const QString &uri : uris) {
        const QUrl url(uri, QUrl::StrictMode);
        // Text without a scheme, such as "photo.png", is in neither this list nor that of
        // localFiles().
        if (url.isValid() && !url.scheme().isEmpty() && !url.isLocalFile())
            found.append(url);
    }
    return found;
}
