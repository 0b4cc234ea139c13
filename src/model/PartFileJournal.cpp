#include "PartFileJournal.h"

#include "base/FileIo.h"
#include "base/SystemError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

} // namespace

// The open journal is still the one at `path`: a recovery may have removed the name between
// the open and the lock.
bool PartFileJournal::refersTo(const QString &path, int fd)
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
int PartFileJournal::createLockedJournal(const QString &directory, QString *path)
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

PartFileJournal::PartFileJournal(const QString &directory)
    : m_directory(directory)
{}

PartFileJournal::~PartFileJournal()
{
    // Entries still listed stay in the journal for the next start.
    if (m_state.isEmpty())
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
    m_state.parts.insert(partPath, {});
    if (m_fd >= 0) {
        append(JournalState::added(partPath));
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
    append(m_state.lines());
}

void PartFileJournal::remove(const QString &partPath)
{
    if (!m_state.parts.remove(partPath))
        return;
    if (!closeWhenEmpty())
        append(JournalState::removed(partPath));
}

void PartFileJournal::noteComplete(const QString &partPath, const QString &outputPath, const FileIdentity &identity)
{
    const auto part = m_state.parts.find(partPath);
    if (part == m_state.parts.end())
        return;
    part->commit = JournalState::Commit{outputPath, identity, std::nullopt};
    append(JournalState::complete(partPath, outputPath, identity));
}

void PartFileJournal::notePlaceholder(const QString &partPath, const FileIdentity &identity)
{
    const auto part = m_state.parts.find(partPath);
    if (part == m_state.parts.end() || !part->commit)
        return;
    part->commit->placeholder = identity;
    append(JournalState::placeholder(partPath, identity));
}

void PartFileJournal::addFolder(const QString &folder, const FileIdentity &identity)
{
    m_state.folders.insert(folder, identity);
    if (m_fd >= 0)
        append(JournalState::folder(folder, identity));
    else if (create()) // a journal that could not be made stays unmade: the part files say so
        append(m_state.lines());
}

void PartFileJournal::removeFolder(const QString &folder)
{
    if (!m_state.folders.remove(folder))
        return;
    if (!closeWhenEmpty())
        append(JournalState::folderDone(folder));
}

bool PartFileJournal::closeWhenEmpty()
{
    // Nothing in flight: the next launch starts a journal afresh instead of letting this grow.
    if (!m_state.isEmpty())
        return false;
    close();
    return true;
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
