#include "media/AlbumTrack.h"

QList<AlbumTrack> AlbumTrack::fromCue(const CueSheet &sheet, int file, qint64 sampleRate, CuePregap pregap)
{
    QList<AlbumTrack> result;
    for (const CueTrackSpan &span : sheet.spans(file, sampleRate, pregap)) {
        const CueTrack &cue = sheet.tracks[span.track];
        AlbumTrack track;
        track.number = cue.number;
        track.startSample = span.startSample;
        track.endSample = span.endSample;
        track.title = cue.title;
        track.performer = cue.performer.isEmpty() ? sheet.performer : cue.performer;
        track.songwriter = cue.songwriter.isEmpty() ? sheet.songwriter : cue.songwriter;
        track.album = sheet.title;
        track.albumPerformer = sheet.performer;
        track.date = sheet.date;
        track.genre = sheet.genre;
        track.discNumber = sheet.discNumber;
        result << track;
    }
    return result;
}

std::optional<double> AlbumTrack::duration(qint64 sampleRate, std::optional<double> fileDuration) const
{
    if (sampleRate <= 0)
        return std::nullopt;
    const double start = double(startSample) / double(sampleRate);
    // A sheet may place a track's end past the end of the file: the track holds what is there.
    std::optional<double> end =
        endSample ? std::optional<double>(double(*endSample) / double(sampleRate)) : fileDuration;
    if (end && fileDuration)
        end = std::min(*end, *fileDuration);
    if (!end || *end <= start)
        return std::nullopt;
    return *end - start;
}

QList<std::pair<QString, QString>> AlbumTrack::tags() const
{
    QList<std::pair<QString, QString>> result;
    const auto add = [&result](const char *key, const QString &value, bool always) {
        if (always || !value.isEmpty())
            result.append({QString::fromLatin1(key), value});
    };
    // The file's own title is the album's, never a track's: without one of its own the track has
    // none. The album file's cue sheet and its track count describe the whole album.
    add("title", title, true);
    add("artist", performer, false);
    add("album_artist", albumPerformer, false);
    add("album", album, false);
    add("composer", songwriter, false);
    add("track", QString::number(number), true);
    add("disc", discNumber ? QString::number(*discNumber) : QString(), false);
    add("date", date, false);
    add("genre", genre, false);
    add("cuesheet", {}, true);
    add("tracktotal", {}, true);
    add("totaltracks", {}, true);
    return result;
}
