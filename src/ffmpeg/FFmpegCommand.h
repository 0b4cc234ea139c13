#pragma once

#include "ffmpeg/ConversionError.h"
#include "ffmpeg/EncoderProfile.h"
#include "ffmpeg/LoudnessNormalization.h"
#include "media/MediaInfo.h"
#include "settings/ConversionSettings.h"

#include <QStringList>
#include <QUrl>

#include <expected>
#include <optional>

// Builds the complete ffmpeg argument list of one conversion. Pure: touches no file.
namespace FFmpegCommand {

// The list, in order, ending with the output path; or the stream the format needs but the
// source lacks. The list is passed to the process as it is, never through a shell.
// With `normalization`, when the settings normalise, the audio is brought to its target first.
std::expected<QStringList, ConversionError> arguments(const QUrl &input, const QUrl &output, const MediaInfo &info,
                                                      const ConversionSettings &settings, EncoderProfile profile,
                                                      const std::optional<Normalization> &normalization = std::nullopt);

// The measuring pass of a conversion the settings normalise: the audio decoded as the
// conversion would feed its encoder (an album track cut, the channels it gets), measured by the
// EBU R128 meter and, for a track of its own, loudnorm's first pass; nothing is written.
std::expected<QStringList, ConversionError> measuringArguments(const QUrl &input, const MediaInfo &info,
                                                               const ConversionSettings &settings,
                                                               EncoderProfile profile);

// One run of several audio conversions: the argument lists that `arguments` made for each file,
// merged so that ffmpeg reads every input and writes every output in one start. The leading
// options are given once, then every input in order with its own options, then each file's
// output options with its `-map` and `-map_metadata` pointed at its own input, and its output.
// Each output is encoded exactly as its own run would encode it. Absent when the lists do not
// share their leading options or one does not read exactly one input through a `-map` of that
// input.
std::optional<QStringList> grouped(const QList<QStringList> &singles);

// How a local file travels on ffmpeg's command line so that it is always read as that file:
// an absolute path as it is (a leading "/" is never a protocol nor an option); anything
// else behind the "file:" protocol prefix, so "-x.wav" or "concat:a.wav" stay plain files.
QString pathArgument(const QUrl &file);

} // namespace FFmpegCommand
