#pragma once

#include "model/FileIdentity.h"
#include "model/JournalState.h"

#include <QString>
#include <QStringList>

#include <optional>

// Hidden part files a running conversion writes before its output gets its final name.
// Each process records the part files it has in flight in a journal of its own, with the final
// name a finished one is about to take (and the empty placeholder claiming it where the file
// system cannot rename without replacing) and the output folders it made, so that after a
// crash the next start deletes what was left unfinished, finishes what was finished, and
// removes the folders left empty. A journal has a random name and its process holds an
// exclusive lock on it for as long as it exists: a journal that can be locked belongs to
// nobody alive, whatever process-id namespace its writer ran in. `JournalState` is its format.
class PartFileJournal
{
public:
    // `directory` holds the journals; created when needed.
    explicit PartFileJournal(const QString &directory);
    ~PartFileJournal();

    PartFileJournal(const PartFileJournal &) = delete;
    PartFileJournal &operator=(const PartFileJournal &) = delete;

    // The default folder: "journal" in the application data folder.
    static QString defaultDirectory();

    // The hidden part-file path for a final output path: same folder, a dot name that keeps
    // the extension, so ffmpeg still picks the container from it. Its stem is shortened when
    // needed so the name fits the 255 bytes file systems allow.
    static QString partPathFor(const QString &outputPath, const QString &uniqueTag);
    static bool isPartFileName(const QString &fileName);
    // `message` with the part file named as the output the user will see.
    static QString namingOutput(QString message, const QString &partPath, const QString &outputPath);

    // The journal file while part files are in flight, else empty.
    const QString &path() const { return m_path; }
    // Once, after the journal could not be written: the message that says so (part files are
    // still deleted by this run; only a crash's would stay).
    std::optional<QString> takeProblem();
    void add(const QString &partPath);
    // The part file is gone, and with it what was said of it.
    void remove(const QString &partPath);
    // The listed part file is finished and checked, as `identity` describes it, and is about to
    // take the name `outputPath`.
    void noteComplete(const QString &partPath, const QString &outputPath, const FileIdentity &identity);
    // An empty placeholder claims that name for it: noted before it is created (with the time
    // it will be given) and again once it exists (with its device and inode).
    void notePlaceholder(const QString &partPath, const FileIdentity &identity);
    // A folder this process made for outputs, and the moment it is its no longer (it holds an
    // output, or it was removed).
    void addFolder(const QString &folder, const FileIdentity &identity);
    void removeFolder(const QString &folder);

    // Recovers what journals no live process holds list, then deletes them. A part file is
    // deleted, unless it was noted complete and is still that file: then it takes its output
    // name (over its own placeholder, else when free, else the next free " (n)" name). An empty
    // placeholder that is still the one noted goes; folders noted go when empty, the deepest
    // first. An entry whose folder is missing (a drive not attached) or whose file cannot be
    // dealt with yet (a read-only folder) is kept for a later start. Returns the part files
    // deleted.
    QStringList recoverAbandoned();
    // The outputs the last recovery finished from complete part files, sorted.
    const QStringList &recoveredOutputs() const { return m_recoveredOutputs; }

private:
    bool create();
    void close();
    // One JSON line per event (see `JournalState`), appended: a launch costs one small write
    // instead of rewriting and renaming a file.
    void append(const QByteArray &lines);
    // True when nothing is left and the journal went.
    bool closeWhenEmpty();
    // A part file noted complete and unchanged takes its output name; one that cannot yet stays
    // listed in this journal, for a later start.
    void finishAbandoned(const QString &partPath, const JournalState::Commit &commit);

    static int createLockedJournal(const QString &directory, QString *path);
    static bool refersTo(const QString &path, int fd);

    QString m_directory;
    QString m_path;
    JournalState m_state;
    int m_fd = -1;
    QStringList m_recoveredOutputs;
    // Why the journal could not be written, until taken; then `m_problemTold`.
    std::optional<QString> m_problem;
    bool m_problemTold = false;
};
