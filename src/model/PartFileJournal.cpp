#include "PartFileJournal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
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
    if (m_fd >= 0)
        ::close(m_fd);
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
    append("+", partPath);
}

void PartFileJournal::remove(const QString &partPath)
{
    if (!m_entries.remove(partPath))
        return;
    if (m_entries.isEmpty() && m_fd >= 0) {
        // Nothing in flight: start the journal afresh instead of letting it grow.
        ::close(m_fd);
        m_fd = -1;
        QFile::remove(m_path);
        return;
    }
    append("-", partPath);
}

void PartFileJournal::append(const char *event, const QString &partPath)
{
    if (m_fd < 0) {
        QDir().mkpath(m_directory);
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return; // without a journal the part files are still deleted by this run; only crash recovery is lost
    }
    const QByteArray line =
        QJsonDocument(QJsonArray{QString::fromLatin1(event), partPath}).toJson(QJsonDocument::Compact) + '\n';
    [[maybe_unused]] const ssize_t written = ::write(m_fd, line.constData(), size_t(line.size()));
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
        // Replay the events; a line cut short by the crash is skipped.
        QSet<QString> listed;
        while (!journal.atEnd()) {
            const QJsonArray event = QJsonDocument::fromJson(journal.readLine()).array();
            if (event.size() != 2)
                continue;
            if (event.at(0).toString() == QLatin1String("+"))
                listed.insert(event.at(1).toString());
            else if (event.at(0).toString() == QLatin1String("-"))
                listed.remove(event.at(1).toString());
        }
        journal.close();
        for (const QString &path : std::as_const(listed)) {
            // Only our own hidden part files are ever deleted, whatever the journal says.
            if (!QFileInfo(path).isAbsolute() || !isPartFileName(QFileInfo(path).fileName()))
                continue;
            const QFileInfo info(path);
            if (info.isFile() && !info.isSymLink() && QFile::remove(path))
                deleted.append(path);
        }
        QFile::remove(journal.fileName());
    }
    return deleted;
}
