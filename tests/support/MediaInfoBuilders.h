#pragma once

// What the analysis reports for typical sources, built by hand for tests that need a
// MediaInfo without running ffprobe. Every file lasts one second.
#include "media/MediaInfo.h"

#include <concepts>
#include <optional>

// A stereo audio stream.
inline AudioStreamInfo audioStream(const char *codec, qint64 rate, qint64 bits)
{
    AudioStreamInfo audio;
    audio.codec = QString::fromLatin1(codec);
    audio.sampleRate = rate;
    audio.channels = 2;
    audio.bitsPerSample = bits;
    return audio;
}

inline MediaInfo audioFile(const char *codec, qint64 rate, qint64 bits, std::optional<qint64> cover = {})
{
    MediaInfo info;
    info.duration = 1;
    info.audio = audioStream(codec, rate, bits);
    info.coverStreamIndex = cover;
    info.streamCount = cover ? 2 : 1;
    return info;
}

// A video with stereo AAC at `audioRate`, or silent without one.
inline MediaInfo videoFile(const char *codec, qint64 width, qint64 height, std::optional<qint64> audioRate = 44100)
{
    MediaInfo info;
    info.duration = 1;
    VideoStreamInfo video;
    video.codec = QString::fromLatin1(codec);
    video.width = width;
    video.height = height;
    info.video = video;
    info.streamCount = 1;
    if (audioRate) {
        info.audio = audioStream("aac", *audioRate, 0);
        ++info.streamCount;
    }
    return info;
}

// A bool would silently become a rate of 0 or 1: say std::nullopt for a silent video.
template<typename T>
requires std::same_as<T, bool> MediaInfo videoFile(const char *codec, qint64 width, qint64 height, T withAudio)
= delete;

// `info` with its audio replaced; a null `layout` leaves the layout unknown.
inline MediaInfo withAudio(MediaInfo info, const char *codec, qint64 rate, qint64 channels, const char *layout)
{
    if (!info.audio)
        ++info.streamCount;
    info.audio = audioStream(codec, rate, 0);
    info.audio->channels = channels;
    if (layout)
        info.audio->channelLayout = QString::fromLatin1(layout);
    return info;
}

// Audio only, with many channels.
inline MediaInfo surround(qint64 channels, const char *layout, qint64 rate = 48000, const char *codec = "ac3")
{
    return withAudio(MediaInfo{.duration = 1}, codec, rate, channels, layout);
}
