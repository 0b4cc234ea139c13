#pragma once

#include "media/AlbumTrack.h"
#include "media/MediaTags.h"

#include <QMetaType>
#include <QString>

#include <optional>

// The media description of one file, as the analysis found it.

struct AudioStreamInfo
{
    QString codec = QStringLiteral("?");
    std::optional<qint64> sampleRate;
    std::optional<qint64> channels;
    // ffmpeg's name for the arrangement ("stereo", "5.1(side)"); absent when the file names none.
    std::optional<QString> channelLayout;
    std::optional<QString> sampleFormat;
    std::optional<qint64> bitsPerSample;

    // Lossless and deeper than 16 bits; the sample rate plays no part.
    bool isHighResolution() const;

    friend bool operator==(const AudioStreamInfo &, const AudioStreamInfo &) = default;
};

// Lossless codecs: "pcm_*", "dsd_*" and a fixed list. Shared with the summary line.
bool isLosslessAudioCodec(const QString &codec);

struct VideoStreamInfo
{
    QString codec = QStringLiteral("?");
    qint64 width = 0; // as stored, before rotation
    qint64 height = 0; // as stored, before rotation
    std::optional<double> frameRate;
    qint64 rotation = 0; // degrees, with the tool's sign

    friend bool operator==(const VideoStreamInfo &, const VideoStreamInfo &) = default;
};

struct MediaInfo
{
    std::optional<double> duration; // seconds; absent unless positive
    std::optional<AudioStreamInfo> audio;
    std::optional<VideoStreamInfo> video;
    std::optional<qint64> coverStreamIndex;
    // ffmpeg's name for the kind of file ("wav", "mov,mp4,m4a,3gp,3g2,mj2"); absent when the
    // report names none.
    std::optional<QString> container;
    qsizetype streamCount = 0; // every stream, cover pictures and data included
    // The file's tags sit on its first audio stream while the container holds none of its own:
    // Ogg keeps Vorbis comments there, and a Matroska file may tag only its track.
    bool tagsOnAudioStream = false;
    // Set when only one track of an album kept in this file is converted; `duration` is then the
    // track's.
    std::optional<AlbumTrack> albumTrack;
    // What output names can be made of.
    MediaTags tags;

    friend bool operator==(const MediaInfo &, const MediaInfo &) = default;
};

Q_DECLARE_METATYPE(MediaInfo)
