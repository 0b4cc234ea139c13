#pragma once

#include "media/CueTrackRef.h"
#include "media/ScanProblem.h"

#include <QList>
#include <QUrl>

#include <optional>

// A media file found by the scanner, with the folder (as the user gave it) it was found under.
struct ScannedFile
{
    QUrl url;
    std::optional<QUrl> baseFolder; // absent when the user gave the file itself
    // Present for a file that must be reported but can be neither analysed nor converted;
    // its `url` then still names it, byte for byte.
    std::optional<ScanProblem> problem;
    int systemError = 0; // for an unreadable folder or file: why
    // Set for one track of an album kept as one file; `url` then names the file with the
    // track's number as its fragment ("album.flac#03").
    std::optional<CueTrackRef> cueTrack;

    friend bool operator==(const ScannedFile &, const ScannedFile &) = default;
};
