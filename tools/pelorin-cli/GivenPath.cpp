/*
 * Turns paths given on the command line or in a list into absolute byte strings, drops those that
 * cannot be used and hands the rest on as URLs. The bytes find the file, while the decoded display
 * text serves messages and the checks of a file's name.
 */
#include "GivenPath.h"

#include "CommandLine.h"

#include "base/SystemError.h"

#include "media/MediaScanner.h"
#include "media/RawPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>
#include <sys/stat.h>

namespace {

// Why a given path cannot be converted before anything looks inside it.
std::optional<QString> unusableReason(const GivenPath &path)
{
    struct stat info;
    // Looks up the bytes, since the display text may hold replacement characters that match no
    // file.
    if (::stat(path.bytes.constData(), &info) != 0) {
        const int error = errno;
        // The usual case in the same words on every system, whatever its language.
        if (error == ENOENT || error == ENOTDIR)
            return QStringLiteral("No such file or directory");
        return Posix::systemError(error);
    }
    // A folder passes whatever its name.
    if (S_ISDIR(info.st_mode) || MediaScanner::isMediaFile(path.display) || MediaScanner::isPlaylist(path.display))
        return std::nullopt;
    return QStringLiteral("not an audio or video file");
}

} // namespace

// In /music, a relative name holding the lone byte E9 cannot go through QString unharmed, so the
// folder and a slash are put before its bytes untouched.
GivenPath givenPath(QByteArray bytes)
{
    if (RawPath::isReadable(bytes))
        bytes = QFile::encodeName(QFileInfo(QFile::decodeName(bytes)).absoluteFilePath());
    else if (!bytes.startsWith('/'))
        bytes = QFile::encodeName(QDir::currentPath()) + '/' + bytes;
    return {bytes, QFile::decodeName(bytes)};
}

QList<GivenPath> givenPaths(const ConvertRequest &request, const QList<QByteArray> &rawArguments)
{
    QList<GivenPath> paths;
    // The indexes fit only if rawArguments lost the command name just as the parsed arguments did.
    for (const qsizetype index : request.pathIndexes)
        paths.append(givenPath(rawArguments.at(index)));
    return paths;
}

QList<GivenPath> usablePaths(const QList<GivenPath> &paths,
                             const std::function<void(const GivenPath &, const QString &)> &fail)
{
    QList<GivenPath> usable;
    for (const GivenPath &path : paths) {
        if (const auto reason = unusableReason(path))
            fail(path, *reason);
        else
            usable << path;
    }
    return usable;
}

QList<QUrl> urlsOf(const QList<GivenPath> &paths)
{
    QList<QUrl> urls;
    for (const GivenPath &path : paths)
        urls << RawPath::toUrl(path.bytes);
    return urls;
}
