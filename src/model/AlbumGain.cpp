/*
 * Holds converted files by album until the album can be measured as a whole, then writes the gain
 * values into their part files. `hold` files an output under its album, and `finishComplete` takes
 * out the albums with nothing pending and starts a detached `finishAlbum` for each, which awaits
 * `write` and reports the outcomes. Two maps carry the state, files by album and album by item id,
 * and they must change together: `takeItem` relies on an id in one being found in the other.
 */
#include "model/AlbumGain.h"

#include "model/ItemList.h"
#include "model/ReplayGainWriter.h"
#include "process/Detached.h"

#include <algorithm>

// For "/music/a/01.flac" this gives "/music/a/", and for a track of "/music/album.flac" the path
// of that file itself.
QString AlbumGain::albumOf(const ConversionItem &item)
{
    const QString path = item.url().adjusted(QUrl::RemoveFragment).toLocalFile();
    if (item.info() && item.info()->albumTrack)
        return path;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A folder ends with its slash, so no file's path reads as one.
    return slash < 0 ? QString() : path.first(slash + 1);
}

void AlbumGain::hold(Held held)
{
    // The album is recorded by id as well, so `takeItem` finds the file under the name it was held
    // by without working it out again.
    const QString album = albumOf(*held.member.item);
    m_albumOf.insert(held.member.item->id(), album);
    m_albums[album].append(std::move(held));
}

QStringList AlbumGain::complete(const ItemList &list) const
{
    // Starts from every held album and strikes out those with a file still pending.
    QSet<QString> open(m_albums.keyBegin(), m_albums.keyEnd());
    for (const ConversionRun::Item &item : list.items()) {
        if (open.isEmpty())
            break;
        const ConversionStatus::Kind kind = item->status().kind();
        const bool pending = kind == ConversionStatus::probing || kind == ConversionStatus::waiting
            || kind == ConversionStatus::converting;
        // A held file does not keep its own album open, whatever its status says.
        if (pending && !m_albumOf.contains(item->id()))
            open.remove(albumOf(*item));
    }
    QStringList albums(open.cbegin(), open.cend());
    // A set has no fixed order; sorting makes the order of the albums repeatable.
    albums.sort();
    return albums;
}

QList<AlbumGain::Held> AlbumGain::take(const QString &album)
{
    QList<Held> held = m_albums.take(album);
    for (const Held &one : std::as_const(held))
        m_albumOf.remove(one.member.item->id());
    return held;
}

std::optional<AlbumGain::Held> AlbumGain::takeItem(const QUuid &id)
{
    const auto found = m_albumOf.constFind(id);
    if (found == m_albumOf.cend())
        return std::nullopt;
    // Copied before the erase, which invalidates `found`.
    const QString album = *found;
    m_albumOf.erase(found);
    QList<Held> &held = m_albums[album];
    const auto at =
        std::find_if(held.begin(), held.end(), [&](const Held &one) { return one.member.item->id() == id; });
    Held taken = std::move(*at);
    held.erase(at);
    // An empty list left behind would make `isEmpty` false and let `complete` report an album
    // without files.
    if (held.isEmpty())
        m_albums.remove(album);
    return taken;
}

QList<AlbumGain::Held> AlbumGain::takeAll()
{
    QList<Held> all;
    for (QList<Held> &held : m_albums)
        all.append(std::move(held));
    m_albums.clear();
    m_albumOf.clear();
    return all;
}

std::optional<QString> AlbumGain::partialNote(const QList<Held> &tracks, const QList<ConversionRun::Item> &batch)
{
    if (tracks.isEmpty())
        return std::nullopt;
    const QString album = albumOf(*tracks.first().member.item);
    const qsizetype files = std::count_if(batch.cbegin(), batch.cend(),
                                          [&](const ConversionRun::Item &item) { return albumOf(*item) == album; });
    // With 3 files held of an album that has 12 in the batch, the note says 3 of 12; with all 12
    // held there is none.
    if (files <= tracks.size())
        return std::nullopt;
    return tr("The album values of %1 cover %2 of its %3 files: the others were not converted.")
        .arg(album)
        .arg(tracks.size())
        .arg(files);
}

QCoro::Task<std::optional<QList<std::optional<FFmpegError>>>> AlbumGain::write(QList<Held> tracks, ToolRunner &runner,
                                                                               PartFileJournal &journal,
                                                                               QPointer<QObject> owner, Wanted wanted,
                                                                               Started started)
{
    QList<Loudness> measured;
    for (const Held &held : std::as_const(tracks))
        measured.append(held.track);
    // Combined once, before any copy: a file stopped during the writing still counts in the
    // album's value that the others receive.
    const std::optional<Loudness> album = Loudness::combined(measured);

    // One entry per track, at the same index; an empty entry means no error.
    QList<std::optional<FFmpegError>> errors(tracks.size());
    for (qsizetype index = 0; index < tracks.size(); ++index) {
        const Held &held = tracks.at(index);
        if (!wanted(held))
            continue;
        const ConversionRun::Member &member = held.member;
        ReplayGainWriter writer(runner, journal, owner);
        QCoro::Task<std::expected<void, QString>> writing = writer.write(
            held.ffmpeg, member.partPath, member.outputPath, member.item->id().toString(QUuid::Id128).left(12),
            held.format, held.track, album,
            [&](const std::shared_ptr<ConversionJob> &job, const QString &copyPath) { started(held, job, copyPath); });
        // The files are copied one after another. Everything used after this point has to live in
        // the coroutine's frame or be checked again, since the owner may be destroyed while it
        // waits.
        const std::expected<void, QString> written = co_await writing;
        if (!owner)
            co_return std::nullopt;
        // One failed copy is noted for its track alone, and the loop goes on with the rest.
        if (!written)
            errors[index] = FFmpegError::failure(written.error());
    }
    // Stopped or removed meanwhile, a file is not committed, whatever its copy did.
    for (qsizetype index = 0; index < tracks.size(); ++index)
        if (!wanted(tracks.at(index)))
            errors[index] = FFmpegError::cancellation();
    co_return errors;
}

void AlbumGain::finishComplete(const ItemList &list, const QList<ConversionRun::Item> &batch, const Finish &finish)
{
    for (const QString &album : complete(list)) {
        // The album leaves the hold before its writing starts, so a later call cannot start it a
        // second time.
        QList<Held> tracks = take(album);
        if (const std::optional<QString> partial = partialNote(tracks, batch))
            finish.note(*partial);
        startDetached(finishAlbum(std::move(tracks), finish));
    }
}

// `finish` is taken by value because the task outlives the call that started it. `tracks` is
// passed to `write` as a copy, since `done` needs the list afterwards.
QCoro::Task<> AlbumGain::finishAlbum(QList<Held> tracks, Finish finish)
{
    // g++ 12 destroys temporaries of a co_await expression twice: start the task first.
    QCoro::Task<std::optional<QList<std::optional<FFmpegError>>>> writing =
        write(tracks, *finish.runner, *finish.journal, finish.owner, finish.wanted, finish.started);
    const std::optional<QList<std::optional<FFmpegError>>> errors = co_await writing;
    if (finish.owner && errors)
        finish.done(tracks, *errors);
}
