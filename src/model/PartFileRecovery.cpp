// What a start does with the journals of runs that died: `PartFileJournal::recoverAbandoned`.
#include "model/PartFileJournal.h"

#include "base/FileIo.h"
#include "model/OutputFile.h"
#include "model/OutputNaming.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// An empty file at the output name that is still the placeholder the journal noted: the same
// time (one no file made now has), and the same node where the file system keeps those.
bool isOwnPlaceholder(const QString &output, const JournalState::Commit &commit)
{
    const std::optional<FileIdentity> current = FileIdentity::at(output);
    return commit.placeholder && current && current->size == 0 && QFileInfo(output).isFile()
        && commit.placeholder->isUnchanged(*current, output);
}

// A commit whose output is a plain name beside its part file, as the journal's writer makes
// them: nothing a damaged journal says moves a file anywhere else.
bool isPlausible(const QString &partPath, const JournalState::Commit &commit)
{
    const QFileInfo part(partPath);
    const QFileInfo output(commit.output);
    return output.isAbsolute() && output.path() == part.path() && !output.fileName().isEmpty()
        && !PartFileJournal::isPartFileName(output.fileName());
}

// "song (2).mp3" gives "song": the name the next free " (n)" is made from.
QString plainStem(const QString &output)
{
    static const QRegularExpression numbered(QStringLiteral(" \\(\\d+\\)$"));
    return QFileInfo(output).completeBaseName().remove(numbered);
}

} // namespace

void PartFileJournal::finishAbandoned(const QString &partPath, const JournalState::Commit &commit)
{
    const QString &output = commit.output;
    if (isOwnPlaceholder(output, commit)) {
        // Asked again right before the rename: the window is this one call.
        if (isOwnPlaceholder(output, commit)
            && ::rename(QFile::encodeName(partPath).constData(), QFile::encodeName(output).constData()) == 0) {
            m_recoveredOutputs.append(output);
            return;
        }
    }
    // The name is free, or someone else's: moved as a commit is, through this process's journal,
    // so a crash now is recovered the same way at the next start.
    add(partPath);
    const QFileInfo named(output);
    const QString stem = plainStem(output);
    QString target = output;
    for (qint64 n = 1;; ++n) {
        const auto moved = OutputFile::moveWithoutReplacing(partPath, target, this);
        if (moved) {
            remove(partPath);
            m_recoveredOutputs.append(target);
            return;
        }
        if (!moved.error().is(OutputFileError::nameTaken) || n > 10000)
            break;
        target = named.dir().filePath(OutputNaming::fileName(stem, n, named.suffix()));
    }
    // It stays listed here for a later start; the journal it came from goes.
}

QStringList PartFileJournal::recoverAbandoned()
{
    QStringList deleted;
    m_recoveredOutputs.clear();
    const QDir directory(m_directory);
    const QStringList journals = directory.entryList({QStringLiteral("*.json")}, QDir::Files);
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
        JournalState listed;
        {
            QFile journal;
            if (journal.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
                listed = JournalState::read(journal);
        }
        JournalState kept;
        for (auto entry = listed.parts.cbegin(); entry != listed.parts.cend(); ++entry) {
            const QString &path = entry.key();
            // Only our own hidden part files are ever deleted or moved, whatever the journal says.
            const QFileInfo info(path);
            if (!info.isAbsolute() || !isPartFileName(info.fileName()))
                continue;
            if (!QFileInfo(info.path()).isDir()) {
                kept.parts.insert(path, *entry); // its drive is not attached: a later start deletes it
                continue;
            }
            const std::optional<JournalState::Commit> &commit = entry->commit;
            const bool plausible = commit && isPlausible(path, *commit);
            const std::optional<FileIdentity> current = info.isSymLink() ? std::nullopt : FileIdentity::at(path);
            const bool isFile = current && info.isFile();
            if (plausible && isFile && commit->part.isUnchanged(*current, path)) {
                // Finished and checked, then stopped on its way to its name: the output is kept.
                finishAbandoned(path, *commit);
                continue;
            }
            // Never finished, or changed since: deleted, and its own empty placeholder with it.
            if (plausible && isOwnPlaceholder(commit->output, *commit))
                ::unlink(QFile::encodeName(commit->output).constData());
            if (!isFile)
                continue;
            if (QFile::remove(path))
                deleted.append(path);
            else
                kept.parts.insert(path, *entry); // its folder is read-only for now: a later start tries again
        }
        // The folders the run made, once their part files went: the empty ones go, the deepest
        // first. One on a drive not attached, with part files kept below it, waits with them.
        QStringList folders = listed.folders.keys();
        std::sort(folders.begin(), folders.end(),
                  [](const QString &a, const QString &b) { return a.size() > b.size(); });
        for (const QString &folder : std::as_const(folders)) {
            const std::optional<FileIdentity> current = FileIdentity::at(folder);
            if (current && QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink()) {
                if (listed.folders.value(folder).isSameFolder(*current, folder))
                    ::rmdir(QFile::encodeName(folder).constData()); // fails on a folder that holds anything
                continue;
            }
            const QString below = QDir(folder).path() + QLatin1Char('/');
            if (std::any_of(kept.parts.keyBegin(), kept.parts.keyEnd(),
                            [&](const QString &part) { return part.startsWith(below); }))
                kept.folders.insert(folder, listed.folders.value(folder));
        }
        if (!kept.isEmpty()) {
            // The kept entries move to a journal of their own, locked until complete.
            QString keptPath;
            const int keptFd = createLockedJournal(m_directory, &keptPath);
            const bool written = keptFd >= 0 && Posix::writeAll(keptFd, kept.lines()).has_value();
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
    // Told in the order of their paths, whatever order the journals kept them in.
    m_recoveredOutputs.sort();
    return deleted;
}
