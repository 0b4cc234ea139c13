/*
 * Builds output names and returns the first that neither the disk nor a claim holds. The search
 * reserves nothing: without a claim in between, asking again can give the same path.
 */
#include "OutputNaming.h"

#include "model/PatternedName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

QString OutputNaming::baseName(const QUrl &source)
{
    const QString fileName = QFileInfo(source.toLocalFile()).fileName();
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A leading dot starts no extension: ".flac" stays whole.
    const QString name = dot > 0 ? fileName.left(dot) : fileName;
    // A track of an album file: "Album 03".
    return source.hasFragment() ? name + QLatin1Char(' ') + source.fragment() : name;
}

bool OutputNaming::isFree(const QString &path) const
{
    const QFileInfo info(path);
    // exists() follows links, so a dangling one shows only through isSymLink().
    if (info.exists() || info.isSymLink())
        return false;
    return !m_claimed.contains(path);
}

QString OutputNaming::fileName(const QString &name, qint64 n, const QString &extension, std::optional<qsizetype> limit)
{
    QString end = n == 0 ? QString() : QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
    if (!extension.isEmpty())
        end += QLatin1Char('.') + extension;
    if (!limit)
        return name + end;
    // The ending is counted first, in UTF-8 bytes: of 255, " (1).mp3" takes 8 and leaves 247.
    return PatternedName::cutToBytes(name, *limit - end.toUtf8().size()) + end;
}

qsizetype OutputNaming::nameLimit(const QString &folder)
{
    constexpr qsizetype usual = 255;
    QString at = QDir::cleanPath(folder);
    // The root is its own parent, so without the last test a failing root would loop forever.
    while (!at.isEmpty() && !QFileInfo(at).isDir() && at != QDir::rootPath())
        at = QFileInfo(at).path();
    const long limit = ::pathconf(QFile::encodeName(at).constData(), _PC_NAME_MAX);
    return limit > 0 ? qsizetype(limit) : usual;
}

QString OutputNaming::nextFreeName(const QString &folder, const QString &name, const QString &extension, bool fit) const
{
    const QDir directory(folder);
    const std::optional<qsizetype> limit = fit ? std::optional(nameLimit(folder)) : std::nullopt;
    QString candidate = directory.filePath(fileName(name, 0, extension, limit));
    // Each try cuts the name afresh, as " (10)" takes a byte more than " (9)".
    for (qint64 n = 1; !isFree(candidate); ++n)
        candidate = directory.filePath(fileName(name, n, extension, limit));
    return candidate;
}
