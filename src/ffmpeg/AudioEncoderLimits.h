#pragma once

#include "media/MediaInfo.h"

#include <QStringList>
#include <QStringView>

// What ffmpeg 5.1's audio encoders can take, and the arguments that bring a source they cannot
// take within reach: ffmpeg either refuses such a source or quietly drops or doubles audio.
// Pure; sources every encoder takes as they are get no argument at all.
namespace AudioEncoderLimits {

// Where the encoded audio goes, when that narrows what the encoder may produce.
enum class Container { any, avi };

// "-ar" and the nearest rate `encoder` can take in `container`, or nothing when the source's
// rate is one it takes (or is unknown).
QStringList sampleRateArguments(QStringView encoder, Container container, const AudioStreamInfo &audio);

// For "Original" channels: "-ac" with the source's channel count and, where ffmpeg's default
// arrangement for that count is not one the encoder takes, "-ch_layout" with one it takes; a
// larger arrangement when the source's low-frequency channel would otherwise be dropped; "-ac"
// with the most the encoder carries (a downmix) above that. Nothing when the source fits.
QStringList channelArguments(QStringView encoder, const AudioStreamInfo &audio);

// The audio encoder that `args` name ("-c:a"), or nothing.
QString encoderIn(const QStringList &args);
// `audioArgs` with the rate and channel arguments a source needs that their encoder cannot take
// as it is; a rate they set already stays.
QStringList fitted(QStringList audioArgs, const MediaInfo &info, Container container);

} // namespace AudioEncoderLimits
