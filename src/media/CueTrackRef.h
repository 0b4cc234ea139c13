#pragma once

#include "media/AlbumTrack.h"
#include "media/MediaInfo.h"

#include <QUrl>

#include <expected>
#include <memory>

// Which track of a cue sheet a listed file stands for: the album file is listed once per track.
struct CueTrackRef
{
    std::shared_ptr<const CueSheet> sheet;
    int file = 0; // the FILE of the sheet that the album file is
    int track = 0; // index into sheet->tracks
    QUrl cueSheet; // the .cue file; empty when the album file holds the sheet in its tags

    int number() const { return sheet->tracks.at(track).number; }

    // The album file's analysis narrowed to this track: its samples, tags and length; or why the
    // track cannot be cut from the file.
    std::expected<MediaInfo, QString> narrow(MediaInfo info) const;

    friend bool operator==(const CueTrackRef &, const CueTrackRef &) = default;
};
