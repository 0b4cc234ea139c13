#pragma once

#include <QUrl>

// The ffmpeg and ffprobe executables in use; ffprobe always sits beside ffmpeg.
struct FFmpegTools
{
    QUrl ffmpeg;
    QUrl ffprobe;

    // True when the pair is the application's own copy, in the folder of its executable.
    bool isBundled() const;

    friend bool operator==(const FFmpegTools &, const FFmpegTools &) = default;
};
