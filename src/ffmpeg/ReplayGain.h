#pragma once

#include "media/Loudness.h"
#include "settings/OutputFormat.h"

#include <QString>
#include <QStringList>

#include <optional>

// ReplayGain 2.0 values (reference −18 LUFS) and how they reach an output: measured in the run
// that converts, by a branch of the audio's filter graph, then written by a stream-copy remux
// of the finished part file, since a muxer writes its tags before the first sample.
namespace ReplayGain {

constexpr double referenceLoudness = -18.0; // LUFS
// Opus's own gain tags are relative to EBU R128's reference instead.
constexpr double opusReferenceLoudness = -23.0; // LUFS

// Whether ffmpeg's muxer of `format` can write the tags: Vorbis comments (FLAC, Ogg, Opus),
// ID3v2 TXXX frames (MP3, AIFF) and ASF attributes (WMA). Its MP4 muxer writes no freeform
// iTunes atoms (M4A, ALAC); WAV's INFO chunk knows only fixed fields; AC3 holds no tags.
bool carries(OutputFormat format);

// The value of "-af" that passes the audio through unchanged and measures it on a side branch
// named for output `output`. `channels` and `sampleRate`, when given, are what the encoder will
// be fed: the audio is brought to them first, so what is measured is what is encoded.
QString measuringGraph(int output, std::optional<int> channels, std::optional<int> sampleRate);

// "-metadata KEY=VALUE" pairs for `format`: the track's values, and the album's when given.
// Opus gets only R128_TRACK_GAIN/R128_ALBUM_GAIN (Q7.8 dB relative to −23 LUFS), which RFC 7845
// asks for in place of ReplayGain tags.
QStringList tagArguments(OutputFormat format, const Loudness &track, const std::optional<Loudness> &album);

// The ffmpeg argument list that copies `input` with every stream and tag into `output`, adding
// `tags`.
QStringList remuxArguments(const QString &input, const QString &output, OutputFormat format, const QStringList &tags);

// "+3.10 dB": the gain that brings `loudness` to the reference.
QString gainText(double loudness, double reference = referenceLoudness);
// "0.891251": the true peak as a linear amplitude (1 is full scale).
QString peakText(double truePeakDb);
// Q7.8 fixed point, clamped to what 16 bits hold.
int q78Gain(double loudness);

} // namespace ReplayGain
