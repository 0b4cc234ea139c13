#pragma once

#include "ffmpeg/FFmpegLoudnormReport.h"
#include "media/Loudness.h"
#include "settings/ConversionSettings.h"

#include <QString>

#include <optional>

// A source's loudness as the measuring pass found it: the EBU R128 meter's integrated loudness
// and true peak over the whole programme (the meter the ReplayGain values and any later check
// use), and what loudnorm's own first pass printed (its range, threshold and offset, which its
// second pass takes back; absent for album mode, which needs only the meter).
struct SourceLoudness
{
    Loudness meter;
    std::optional<LoudnormReading> loudnorm;
};

// How one output is brought to its target: loudnorm's second pass from its source's measurement
// (linear where the peaks allow), or, for the files of an album, one gain applied as it is.
struct Normalization
{
    double target = -16; // LUFS
    std::optional<SourceLoudness> measured; // a track of its own
    std::optional<double> gain; // dB, for an album's file
};

// The filters of loudness normalisation: ffmpeg's two-pass loudnorm, and the album's gain.
namespace LoudnessNormalization {

// The highest true peak a normalised output may reach.
constexpr double truePeakCeiling = -1.0; // dBTP
// The widest loudness range loudnorm's target takes: a wider source is normalised dynamically.
constexpr double widestRange = 50.0; // LU

// Whether `settings` normalise: a target chosen and an audio format (every one of which encodes
// its audio; video formats, and their stream copies, are converted without it).
bool applies(const ConversionSettings &settings);

// The instance names of output `output`'s loudnorm, in the measuring pass and in the conversion;
// FFmpegLoudnormReport::reading takes the part after "loudnorm@".
QString measuringName(int output);
QString normalizingName(int output);

// The "-af" of the measuring pass (after an album track's cut): the audio at `channels`, the
// meter on a side branch, and with `withLoudnorm` loudnorm's first pass towards `target`.
QString measuringGraph(double target, bool withLoudnorm, std::optional<int> channels);

// The filters that normalise output `output`, at `channels` when given; loudnorm works at 192 kHz,
// so its output is brought back to `sampleRate`.
QString graph(const Normalization &normalization, int output, std::optional<int> channels, int sampleRate);

// One album's gain: the target's, lowered where the album's loudest true peak would pass the
// ceiling (so that every file keeps its level relative to the others and nothing is limited).
struct AlbumGain
{
    double gain = 0; // dB
    bool peakLimited = false;
};
AlbumGain albumGain(const Loudness &album, double target);

// Whether loudnorm can bring `measured` to `target` with one gain: its peaks stay under the
// ceiling and its range fits. loudnorm is dynamic otherwise.
bool allowsLinear(const SourceLoudness &measured, double target);

} // namespace LoudnessNormalization
