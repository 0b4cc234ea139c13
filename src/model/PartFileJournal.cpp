#include "PartFileJournal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <unistd.h>

namespace {

const QLatin1String kPartMarker(".pelorin-part-");

bool processIsAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

PartFileJournal::PartFileJournal(const QString &directory)
    : m_directory(directory)
    , m_path(QDir(directory).filePath(QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".json")))
{
}

PartFileJournal::~PartFileJournal()
{
    if (m_entries.isEmpty())
        QFile::remove(m_path);
}

QString PartFileJournal::defaultDirectory()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Pelorin/journal"));
}

QString PartFileJournal::partPathFor(const QString &outputPath, const QString &uniqueTag)
{
    const QFileInfo output(outputPath);
    const QString suffix = output.suffix();
    const QString name = QLatin1Char('.') + output.completeBaseName() + kPartMarker + uniqueTag
        + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    return QDir(output.path()).filePath(name);
}

bool PartFileJournal::isPartFileName(const QString &fileName)
{
    return fileName.startsWith(QLatin1Char('.')) && fileName.contains(kPartMarker);
}

void PartFileJournal::add(const QString &partPath)
{
    m_entries.insert(partPath);
    write();
}

void PartFileJournal::remove(const QString &partPath)
{
    if (m_entries.remove(partPath))
        write();
}

void PartFileJournal::write()
{
    if (m_entries.isEmpty()) {
        QFile::remove(m_path);
        return;
    }
    QDir().mkpath(m_directory);
    QJsonArray paths;
    for (const QString &path : m_entries)
        paths.append(path);
    // Replaced by a rename, so a reader never sees half a journal; not synced to disk, since
    // a launch must stay cheap and only a power cut could lose the newest entry.
    const QString temporary = m_path + QStringLiteral(".new");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return; // without a journal the part files are still deleted by this run; only crash recovery is lost
    const QByteArray bytes = QJsonDocument(paths).toJson(QJsonDocument::Compact);
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    if (!written || ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(m_path).constData()) != 0)
        QFile::remove(temporary);
}

QStringList PartFileJournal::recoverAbandoned()
{
    QStringList deleted;
    const QDir directory(m_directory);
    const QStringList journals = directory.entryList({QStringLiteral("*.json")}, QDir::Files);
    for (const QString &journalName : journals) {
        bool numeric = false;
        const qint64 pid = QFileInfo(journalName).completeBaseName().toLongLong(&numeric);
        if (!numeric || pid == QCoreApplication::applicationPid() || processIsAlive(pid))
            continue;
        QFile journal(directory.filePath(journalName));
        if (!journal.open(QIODevice::ReadOnly))
            continue;
        const QJsonArray paths = QJsonDocument::fromJson(journal.readAll()).array();
        journal.close();
        for (const QJsonValue &value : paths) {
            const QString path = value.toString();
            // Only our own hidden part files are ever deleted, whatever the journal says.
            if (!QFileInfo(path).isAbsolute() || !isPartFileName(QFileInfo(path).fileName()))
                continue;
            const QFileInfo info(path);
            if (info.isFile() && !info.isSymLink() && QFile::remove(path))
                deleted.append(path);
        }
        QFile::remove(journal.fileName());
        QFile::remove(journal.fileName() + QStringLiteral(".new"));
    }
    return deleted;
}
