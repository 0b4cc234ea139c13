#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

// Every file under `folder`, hidden ones too, relative to it and sorted.
inline QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The whole file, or nothing when it cannot be read.
inline QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The part files (being written, or left by a killed run) under `folder`, relative to it.
inline QStringList partFilesUnder(const QString &folder)
{
    QStringList parts;
    for (const QString &file : filesUnder(folder))
        if (QFileInfo(file).fileName().contains(QLatin1String(".pelorin-part-")))
            parts << file;
    return parts;
}
