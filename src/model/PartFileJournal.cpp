#include "PartFileJournal.h"

#include "base/FileIo.h"
#include "base/SystemError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QLatin1String kPartMarker(".pelorin-part-");
const QLatin1String kJournalSuffix(".json");

// The longest file name, in bytes, that Linux file systems take.
constexpr qsizetype kMaxNameBytes = 255;

QByteArray eventLine(const char *event, const QString &partPath)
{
    return QJsonDocument(QJsonArray{QString::fromLatin1(event), partPath}).toJson(QJsonDocument::Compact) + '\n';
}

// The open journal is still the one at `path`: a recovery may have removed the name between
// the open and the lock.
bool refersTo(const QString &path, int fd)
{
    struct stat opened
    {};
    struct stat named
    {};
    return ::fstat(fd, &opened) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0
        && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// A new journal under a random name, locked before anyone can take it for abandoned.
// Returns its descriptor, or -1 when the folder takes no journal (or no lock).
int createLockedJournal(const QString &directory, QString *path)
{
    QDir().mkpath(directory);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString candidate = QDir(directory).filePath(QUuid::createUuid().toString(QUuid::Id128) + kJournalSuffix);
        const int fd =
            ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return -1;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool lockedByAnother = errno == EWOULDBLOCK;
            if (!lockedByAnother) {
                // The file system takes no locks: an unlocked journal would be deleted by the next start.
                ::unlink(QFile::encodeName(candidate).constData());
                ::close(fd);
                return -1;
            }
            ::close(fd);
            continue; // a starting process took the empty file for abandoned
        }
        if (refersTo(candidate, fd)) {
            *path = candidate;
            return fd;
        }
        ::close(fd); // a starting process deleted it before the lock: try another name
    }
    return -1;
}

// The part files a journal still lists: its events replayed, a line cut short by a crash skipped.
QSet<QString> listedIn(int fd)
{
    QFile journal;
    QSet<QString> listed;
    if (!journal.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return listed;
    while (!journal.atEnd()) {
        const QJsonArray event = QJsonDocument::fromJson(journal.readLine()).array();
        if (event.size() != 2)
            continue;
        if (event.at(0).toString() == QLatin1String("+"))
            listed.insert(event.at(1).toString());
        else if (event.at(0).toString() == QLatin1String("-"))
            listed.remove(event.at(1).toString());
    }
    return listed;
}

} // namespace

PartFileJournal::PartFileJournal(const QString &directory)
    : m_directory(directory)
{}

PartFileJournal::~PartFileJournal()
{
    // Entries still listed stay in the journal for the next start.
    if (m_entries.isEmpty())
        close();
    else if (m_fd >= 0)
        ::close(m_fd);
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
    const QString tail = kPartMarker + uniqueTag + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    QByteArray stem = QFile::encodeName(output.completeBaseName());
    const qsizetype room = std::max<qsizetype>(0, kMaxNameBytes - 1 - QFile::encodeName(tail).size());
    if (stem.size() > room) {
        // Cut before a continuation byte never: the stem stays valid UTF-8.
        qsizetype cut = room;
        while (cut > 0 && (quint8(stem.at(cut)) & 0xC0) == 0x80)
            --cut;
        stem.truncate(cut);
    }
    return QDir(output.path()).filePath(QLatin1Char('.') + QFile::decodeName(stem) + tail);
}

bool PartFileJournal::isPartFileName(const QString &fileName)
{
    return fileName.startsWith(QLatin1Char('.')) && fileName.contains(kPartMarker);
}

QString PartFileJournal::namingOutput(QString message, const QString &partPath, const QString &outputPath)
{
    message.replace(partPath, outputPath);
    return message.replace(QFileInfo(partPath).fileName(), QFileInfo(outputPath).fileName());
}

void PartFileJournal::add(const QString &partPath)
{
    m_entries.insert(partPath);
    if (m_fd >= 0) {
        append(eventLine("+", partPath));
        return;
    }
    // Without a journal the part files are still deleted by this run; only crash recovery is
    // lost. The next launch tries again, with every entry in flight.
    if (!create()) {
        if (!m_problemTold && !m_problem)
            m_problem = QCoreApplication::translate("PartFileJournal",
                                                    "The journal folder %1 cannot be written (%2): files left "
                                                    "unfinished by a crash will not be cleaned up at the next start")
                            .arg(m_directory, Posix::systemError(errno));
        return;
    }
    QByteArray lines;
    for (const QString &entry : std::as_const(m_entries))
        lines += eventLine("+", entry);
    append(lines);
}

void PartFileJournal::remove(const QString &partPath)
{
    if (!m_entries.remove(partPath))
        return;
    if (m_entries.isEmpty()) {
        // Nothing in flight: the next launch starts a journal afresh instead of letting this grow.
        close();
        return;
    }
    append(eventLine("-", partPath));
}

std::optional<QString> PartFileJournal::takeProblem()
{
    if (!m_problem)
        return std::nullopt;
    m_problemTold = true;
    return std::exchange(m_problem, std::nullopt);
}

bool PartFileJournal::create()
{
    m_fd = createLockedJournal(m_directory, &m_path);
    return m_fd >= 0;
}

void PartFileJournal::close()
{
    if (m_fd < 0)
        return;
    // The name goes while the lock is held, so nobody reads a journal being deleted.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

void PartFileJournal::append(const QByteArray &lines)
{
    if (m_fd >= 0)
        Posix::writeAll(m_fd, lines);
}

QStringList PartFileJournal::recoverAbandoned()
{
    QStringList deleted;
    const QDir directory(m_directory);
    const QStringList journals = directory.entryList({QLatin1String("*") + kJournalSuffix}, QDir::Files);
    for (const QString &journalName : journals) {
        const QString journalPath = directory.filePath(journalName);
        if (journalPath == m_path)
            continue;
        const int fd = ::open(QFile::encodeName(journalPath).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A journal its process still holds is in use, in whichever namespace that process runs.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !refersTo(journalPath, fd)) {
            ::close(fd);
            continue;
        }
        QStringList kept;
        const QSet<QString> listed = listedIn(fd);
        for (const QString &path : listed) {
            // Only our own hidden part files are ever deleted, whatever the journal says.
            const QFileInfo info(path);
            if (!info.isAbsolute() || !isPartFileName(info.fileName()))
                continue;
            if (!QFileInfo(info.path()).isDir()) {
                kept.append(path); // its drive is not attached: a later start deletes it
                continue;
            }
            if (!info.isFile() || info.isSymLink())
                continue;
            if (QFile::remove(path))
                deleted.append(path);
            else
                kept.append(path); // its folder is read-only for now: a later start tries again
        }
        if (!kept.isEmpty()) {
            // The kept entries move to a journal of their own, locked until complete.
            QString keptPath;
            const int keptFd = createLockedJournal(m_directory, &keptPath);
            QByteArray lines;
            for (const QString &path : std::as_const(kept))
                lines += eventLine("+", path);
            const bool written = keptFd >= 0 && Posix::writeAll(keptFd, lines).has_value();
            if (keptFd >= 0 && !written)
                ::unlink(QFile::encodeName(keptPath).constData());
            if (keptFd >= 0)
                ::close(keptFd);
            if (!written) {
                ::close(fd); // the old journal still lists them
                continue;
            }
        }
        ::unlink(QFile::encodeName(journalPath).constData());
        ::close(fd);
    }
    return deleted;
}
