#pragma once

#include "ffmpeg/ConversionError.h"
#include "ffmpeg/EncoderProfile.h"
#include "media/MediaInfo.h"
#include "settings/ConversionSettings.h"

#include <QStringList>

#include <expected>

// The stream arguments of a conversion to a video format: the maps, the video encoder (the
// platform's hardware one where it is wanted and works, else software), its filters and the
// audio encoder fitted to the source. Pure.
namespace VideoArguments {

// From the maps to the container flags, before the output path; or the video stream the
// source lacks.
std::expected<QStringList, ConversionError> arguments(const MediaInfo &info, const ConversionSettings &settings,
                                                      EncoderProfile profile);
// The H.264 or HEVC video is encoded by VA-API: its frames are uploaded after scaling and the
// run names the render node.
bool encodesWithVaapi(const ConversionSettings &settings, EncoderProfile profile);

} // namespace VideoArguments
