/*
 * Narrows the analysis of a whole album file to one track of its cue sheet. The sheet is cut into
 * album tracks at the file's sample rate, the one with this reference's number is picked, and its
 * length and tags replace the album's.
 */
#include "media/CueTrackRef.h"

#include <QCoreApplication>

std::expected<MediaInfo, QString> CueTrackRef::narrow(MediaInfo info) const
{
    // Cue times become sample positions, so nothing can be cut without a positive rate.
    const std::optional<qint64> rate = info.audio ? info.audio->sampleRate : std::nullopt;
    if (!rate || *rate <= 0)
        return std::unexpected(QCoreApplication::translate("CueTrackRef", "The file has no audio to cut tracks from"));
    for (const AlbumTrack &each : AlbumTrack::fromCue(*sheet, file, *rate)) {
        if (each.number != number())
            continue;
        // Measured against the whole file's length, so this must come before `info.duration` is
        // overwritten.
        const std::optional<double> duration = each.duration(*rate, info.duration);
        if (!duration)
            return std::unexpected(
                QCoreApplication::translate("CueTrackRef", "Track %1 of the cue sheet starts after the end of the file")
                    .arg(number()));
        info.duration = duration;
        info.albumTrack = each;
        // Names are made of the tags the track will carry: the sheet's where it has them. The
        // file's title is the album's, never the track's.
        MediaTags &tags = info.tags;
        // An empty value from the sheet leaves the file's own tag standing.
        const auto take = [](QString &tag, const QString &value) {
            if (!value.isEmpty())
                tag = value;
        };
        tags.title = each.title;
        tags.track = QString::number(each.number);
        take(tags.artist, each.performer);
        take(tags.albumArtist, each.albumPerformer);
        take(tags.album, each.album);
        take(tags.disc, each.discNumber ? QString::number(*each.discNumber) : QString());
        take(tags.date, each.date);
        take(tags.genre, each.genre);
        return info;
    }
    // Reached when no album track made for this file has the number.
    return std::unexpected(
        QCoreApplication::translate("CueTrackRef", "Track %1 of the cue sheet starts after the end of the file")
            .arg(number()));
}
