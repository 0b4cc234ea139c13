#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

#include <optional>

// ffprobe's reports of files analysed before, kept in a folder so adding the same files again
// starts no process. A report is found again only for the same file, unchanged (path, device,
// inode, size, modification and change times), analysed by the same ffprobe (its path and its
// own file's identity), so an edited, replaced or touched file, or another ffprobe, is analysed
// anew. The cache is only ever a shortcut: a folder that cannot be read or written just means
// every file is analysed.
//
// A file written within `settle` of its analysis is not kept: file systems stamp times in
// coarse ticks, and a second write in the same tick would leave its identity unchanged.
//
// The folder holds at most `slotCount` reports of at most `largestReport` bytes each; two files
// that fall in one slot take turns, the later one replacing the earlier.
class ProbeCache
{
public:
    static constexpr int slotCount = 16384;
    static constexpr qsizetype largestReport = 32 * 1024;

    explicit ProbeCache(QString folder, std::chrono::milliseconds settle = std::chrono::seconds(2));

    // The user's cache folder for Pelorin's analyses, shared by the window and pelorin-cli.
    static QString defaultFolder();

    const QString &folder() const { return m_folder; }

    // The identity of `file` as analysed by `ffprobe` (both local paths); absent when either
    // cannot be looked at or the file changed within `settle`, in which case nothing is kept.
    std::optional<QByteArray> key(const QString &file, const QString &ffprobe) const;

    // The report kept under `key`, or absent.
    std::optional<QByteArray> find(const QByteArray &key) const;
    // Keeps `report` under `key`, replacing what its slot held; quietly does nothing when the
    // report is too large or the folder cannot be written.
    void keep(const QByteArray &key, const QByteArray &report) const;

    // A file ffprobe could not read is not worth another run until it changes: its message is
    // kept under the same identity as a report would be.
    std::optional<QString> findFailure(const QByteArray &key) const;
    void keepFailure(const QByteArray &key, const QString &message) const;

private:
    QString slotPath(const QByteArray &key) const;
    std::optional<QByteArray> findEntry(const QByteArray &key) const;
    void keepEntry(const QByteArray &key, const QByteArray &contents) const;

    QString m_folder;
    std::chrono::milliseconds m_settle;
};
