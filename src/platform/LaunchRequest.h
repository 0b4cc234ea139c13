#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <optional>

// What a later launch asks of the copy that serves the session over the local socket:
// "open" or "activate" on the first line, then "activation-token TOKEN" when the launch has one,
// one encoded URL per line after it, an empty line at the end. (An older copy takes the token
// line for a URL that is not a local file, and drops it.) The bytes come from whichever process
// of this user connects, so decoding trusts none.
struct LaunchRequest
{
    enum class Kind { activate, open, unknown };

    Kind kind = Kind::unknown;
    // Only the local files among the URLs, in the order given.
    QList<QUrl> files;
    // The other addresses among them (`otherAddresses`), in the order given.
    QList<QUrl> addresses;
    // The desktop's token that lets the serving copy raise its window; empty when none came.
    QString activationToken;

    // The request in `received`, or nothing while its closing empty line has not arrived.
    static std::optional<LaunchRequest> decode(QByteArrayView received);
    // The request that asks for `files`, or only for the window when there are none, passing on
    // `activationToken` when it is one line of printable text.
    static QByteArray encode(const QList<QUrl> &files, const QString &activationToken = {});
    // The local file URLs among `uris`, strictly parsed: all a drop could have brought.
    static QList<QUrl> localFiles(const QStringList &uris);
    // The URLs among `uris` of another scheme than file (sftp://, https://), strictly parsed: never
    // read, only named to the user as not added.
    static QList<QUrl> otherAddresses(const QStringList &uris);
};
