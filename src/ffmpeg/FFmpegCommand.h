#pragma once

#include "ffmpeg/ConversionError.h"
#include "ffmpeg/EncoderProfile.h"
#include "media/MediaInfo.h"
#include "settings/ConversionSettings.h"

#include <QStringList>
#include <QUrl>

#include <expected>

// Builds the complete ffmpeg argument list of one conversion. Pure: touches no file.
namespace FFmpegCommand {

// The list, in order, ending with the output path; or the stream the format needs but the
// source lacks. The list is passed to the process as it is, never through a shell.
std::expected<QStringList, ConversionError> arguments(const QUrl &input, const QUrl &output, const MediaInfo &info,
                                                      const ConversionSettings &settings, EncoderProfile profile);

// How a local file travels on ffmpeg's command line so that it is always read as that file:
// an absolute path as it is (a leading "/" is never a protocol nor an option); anything
// else behind the "file:" protocol prefix, so "-x.wav" or "concat:a.wav" stay plain files.
QString pathArgument(const QUrl &file);

} // namespace FFmpegCommand
