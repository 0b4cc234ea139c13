#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

struct ConvertRequest;

// A path the user gave, by its bytes: a name that is not valid UTF-8 must still be found.
struct GivenPath
{
    QByteArray bytes; // absolute
    QString display; // replacement characters where the bytes are not UTF-8
};

GivenPath givenPath(QByteArray bytes);
// The request's paths, each from the bytes of the argument it was parsed from.
QList<GivenPath> givenPaths(const ConvertRequest &request, const QList<QByteArray> &rawArguments);
// The given paths worth scanning; each of the others gets its line through `fail` at once: one
// that cannot be looked at, or a file whose name says it is no media (a playlist is named by the
// scan instead).
QList<GivenPath> usablePaths(const QList<GivenPath> &paths,
                             const std::function<void(const GivenPath &, const QString &)> &fail);
QList<QUrl> urlsOf(const QList<GivenPath> &paths);
