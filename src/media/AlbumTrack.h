#pragma once

#include "media/CueSheet.h"

#include <QString>

#include <optional>

// One track of an album kept as a single file: the samples it takes of that file and the tags its
// cue sheet gives it. A conversion of the track writes only those samples.
struct AlbumTrack
{
    int number = 0; // as the cue sheet numbers it
    qint64 startSample = 0; // at the file's sample rate
    std::optional<qint64> endSample; // absent: to the end of the file
    QString title;
    QString performer; // the track's, else the album's
    QString songwriter; // the track's, else the album's
    QString album;
    QString albumPerformer;
    QString date;
    QString genre;
    std::optional<int> discNumber;

    // The tracks of FILE `file` of `sheet` at `sampleRate`, each with its tags.
    static QList<AlbumTrack> fromCue(const CueSheet &sheet, int file, qint64 sampleRate,
                                     CuePregap pregap = CuePregap::previousTrack);

    // The track's length in seconds, given the whole file's; absent when the last track's end is
    // unknown or the track would hold nothing.
    std::optional<double> duration(qint64 sampleRate, std::optional<double> fileDuration) const;

    // The tags as ffmpeg names them, in a fixed order; an empty value removes the file's own tag.
    QList<std::pair<QString, QString>> tags() const;

    friend bool operator==(const AlbumTrack &, const AlbumTrack &) = default;
};
