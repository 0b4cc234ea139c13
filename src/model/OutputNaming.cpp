/*
 * Tests candidate names against both the disk and the claimed set, reserving nothing, so a caller
 * must claim the result before asking again.
 */
#include "OutputNaming.h"

#include <QDir>
#include <QFileInfo>

QString OutputNaming::baseName(const QUrl &source)
{
    const QString fileName = QFileInfo(source.toLocalFile()).fileName();
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot at index 0 starts a hidden name, not an extension: ".flac" stays ".flac".
    return dot > 0 ? fileName.left(dot) : fileName;
}

bool OutputNaming::isFree(const QString &path) const
{
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, hence the second test.
    if (info.exists() || info.isSymLink())
        return false;
    return !m_claimed.contains(path);
}

QString OutputNaming::nextFreeName(const QString &folder, const QString &name, const QString &extension) const
{
    const QDir directory(folder);
    const QString dotExtension = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    QString candidate = directory.filePath(name + dotExtension);
    for (qint64 n = 1; !isFree(candidate); ++n)
        candidate =
            directory.filePath(name + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')') + dotExtension);
    return candidate;
}
