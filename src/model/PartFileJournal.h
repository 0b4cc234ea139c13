#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Hidden part files a running conversion writes before its output gets its final name.
// Each process records the part files it has in flight in a journal of its own, so that after
// a crash the next start deletes what was left. A journal has a random name and its process
// holds an exclusive lock on it for as long as it exists: a journal that can be locked belongs
// to nobody alive, whatever process-id namespace its writer ran in.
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
    void remove(const QString &partPath);

    // Deletes the part files still listed (added, never removed) by journals no live process
    // holds, and those journals. An entry whose folder is missing (a drive not attached) or
    // whose file cannot be deleted yet (a read-only folder) is kept for a later start. Returns
    // the part files deleted.
    QStringList recoverAbandoned();

private:
    bool create();
    void close();
    // One JSON line per event, ["+", path] or ["-", path], appended: a launch costs one
    // small write instead of rewriting and renaming a file.
    void append(const QByteArray &lines);
    QString m_directory;
    QString m_path;
    QSet<QString> m_entries;
    int m_fd = -1;
    // Why the journal could not be written, until taken; then `m_problemTold`.
    std::optional<QString> m_problem;
    bool m_problemTold = false;
};
