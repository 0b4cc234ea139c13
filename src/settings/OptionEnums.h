#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The per-batch options. Raw values are what the preferences store keeps.

enum class VideoResolution { original, p2160, p1440, p1080, p720, p480, p360 };
enum class AudioSampleRate { original = 0, hz44100 = 44100, hz48000 = 48000, hz96000 = 96000 };
enum class AudioChannels { original, stereo, mono };
// Which ReplayGain values the outputs get: none, each track's own, or also its album's (the
// files of one source folder).
enum class ReplayGainMode { off, track, album };

// The integrated loudness outputs are brought to, in LUFS, with a true-peak ceiling of −1 dBTP;
// the raw value is the target (0 for off).
enum class LoudnessTarget { off = 0, streaming = -14, podcast = -16, replayGain = -18, broadcast = -23 };

QString rawValue(VideoResolution resolution);
QString label(VideoResolution resolution);
// Short-side limit in pixels; absent for `original`.
std::optional<int> shortSideLimit(VideoResolution resolution);
// Gives nullopt for text that matches no value; the caller picks the fallback.
std::optional<VideoResolution> videoResolutionFromRawValue(QStringView raw);
const QList<VideoResolution> &allVideoResolutions();

int rawValue(AudioSampleRate rate);
QString label(AudioSampleRate rate);
std::optional<AudioSampleRate> audioSampleRateFromRawValue(qint64 raw);
const QList<AudioSampleRate> &allAudioSampleRates();

QString rawValue(AudioChannels channels);
QString label(AudioChannels channels);
std::optional<AudioChannels> audioChannelsFromRawValue(QStringView raw);
const QList<AudioChannels> &allAudioChannels();

QString rawValue(ReplayGainMode mode);
QString label(ReplayGainMode mode);
std::optional<ReplayGainMode> replayGainModeFromRawValue(QStringView raw);
const QList<ReplayGainMode> &allReplayGainModes();

int rawValue(LoudnessTarget target);
QString label(LoudnessTarget target);
std::optional<LoudnessTarget> loudnessTargetFromRawValue(qint64 raw);
const QList<LoudnessTarget> &allLoudnessTargets();
