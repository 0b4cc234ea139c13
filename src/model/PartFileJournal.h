#pragma once

#include <QSet>
#include <QString>

// Hidden part files a running conversion writes before its output gets its final name.
// Each process records the part files it has in flight in a journal of its own (named
// after its process id) so that, after a crash, the next start deletes what was left.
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
    // the extension, so ffmpeg still picks the container from it.
    static QString partPathFor(const QString &outputPath, const QString &uniqueTag);
    static bool isPartFileName(const QString &fileName);

    void add(const QString &partPath);
    void remove(const QString &partPath);

    // Deletes the part files still listed (added, never removed) by journals of processes
    // that no longer run, and those journals. Returns the part files deleted.
    QStringList recoverAbandoned();

private:
    // One JSON line per event, ["+", path] or ["-", path], appended: a launch costs one
    // small write instead of rewriting and renaming a file.
    void append(const char *event, const QString &partPath);
    QString m_directory;
    QString m_path;
    QSet<QString> m_entries;
    int m_fd = -1;
};
