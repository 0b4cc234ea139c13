#pragma once

#include "ffmpeg/ConversionJob.h"
#include "ffmpeg/FFmpegError.h"
#include "media/Loudness.h"
#include "model/ConversionRun.h"
#include "settings/OutputFormat.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ItemList;
class PartFileJournal;
class ToolRunner;

// ReplayGain values of albums. An album is the files of one source folder, or the tracks of one
// album file (a cue sheet's). With album values asked for, each verified output waits here as
// its journalled part file, with the loudness measured while it converted, until no file of its
// album is still to be analysed, to wait or to convert; the album's loudness is then that of
// the files held, played one after another, and each part file gets its track's and its album's
// values by the stream copy of `ReplayGainWriter` before it is committed. A file that failed or
// left the list is not part of it.
class AlbumGain
{
    Q_DECLARE_TR_FUNCTIONS(AlbumGain)

public:
    struct Held
    {
        ConversionRun::Member member;
        std::shared_ptr<ConversionJob> conversion; // for the failure details
        Loudness track; // with its length
        OutputFormat format;
        QUrl ffmpeg; // the program that converted it, for the copy
    };

    // The album an item belongs to: the album file of a track, else the source's folder.
    static QString albumOf(const ConversionItem &item);

    void hold(Held held);
    bool isEmpty() const { return m_albums.isEmpty(); }
    bool holds(const QUuid &id) const { return m_albumOf.contains(id); }
    // Albums whose files of `list` are all held, or neither analysed nor waiting nor converted.
    QStringList complete(const ItemList &list) const;
    // The held files of `album`, in the order they were held; they leave the hold.
    QList<Held> take(const QString &album);
    std::optional<Held> takeItem(const QUuid &id);
    QList<Held> takeAll();

    // How `tracks` stand beside the files of their album in `batch`: a note when fewer of them
    // than the album's files were converted, which its values then leave out.
    static std::optional<QString> partialNote(const QList<Held> &tracks, const QList<ConversionRun::Item> &batch);

    // Asked before each file's copy and once all are done; false: it is not written, or not
    // committed (stopped, removed), and is cancelled.
    using Wanted = std::function<bool(const Held &)>;
    // Told of each copy's run and part file as it starts, so a stop can cancel it and quitting
    // can delete it.
    using Started = std::function<void(const Held &, const std::shared_ptr<ConversionJob> &, const QString &)>;
    // Gives each of `tracks` its values and the album's over all of them. By track: nothing when
    // its part file holds them and it is still wanted, else why not; nothing at all when `owner`
    // went away.
    static QCoro::Task<std::optional<QList<std::optional<FFmpegError>>>> write(QList<Held> tracks, ToolRunner &runner,
                                                                               PartFileJournal &journal,
                                                                               QPointer<QObject> owner, Wanted wanted,
                                                                               Started started);

    // What finishing an album needs beside its tracks.
    struct Finish
    {
        ToolRunner *runner;
        PartFileJournal *journal;
        QPointer<QObject> owner;
        Wanted wanted;
        Started started;
        std::function<void(const QString &)> note;
        // Each track's outcome once all are written; not called when `owner` went away.
        std::function<void(const QList<Held> &, const QList<std::optional<FFmpegError>> &)> done;
    };
    // The albums of `list` that are complete leave the hold, each with a note when it has fewer
    // files than `batch` holds of it, and get their values written.
    void finishComplete(const ItemList &list, const QList<ConversionRun::Item> &batch, const Finish &finish);

private:
    static QCoro::Task<> finishAlbum(QList<Held> tracks, Finish finish);

    QHash<QString, QList<Held>> m_albums;
    QHash<QUuid, QString> m_albumOf;
};
