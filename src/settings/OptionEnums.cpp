/*
 * Maps every option value to what the store keeps and to the label shown for it, and maps stored
 * values back. The way back has no table of its own: it walks the option's list of values and
 * compares each one's raw value with the input, so a stored spelling is written in one place. A
 * new enumerator therefore needs its cases in the switches and an entry in the list; left out of
 * the list, it could be saved but not read back.
 */
#include "OptionEnums.h"

#include <QCoreApplication>

// These strings are a storage format, separate from the labels. Changing one makes values saved
// under the old spelling unknown to `videoResolutionFromRawValue`.
QString rawValue(VideoResolution resolution)
{
    switch (resolution) {
    case VideoResolution::original: return QStringLiteral("original");
    case VideoResolution::p2160: return QStringLiteral("p2160");
    case VideoResolution::p1440: return QStringLiteral("p1440");
    case VideoResolution::p1080: return QStringLiteral("p1080");
    case VideoResolution::p720: return QStringLiteral("p720");
    case VideoResolution::p480: return QStringLiteral("p480");
    case VideoResolution::p360: return QStringLiteral("p360");
    }
    // Reached only by a value outside the enumerators, for example one made by a cast; the result
    // is then a null string.
    return {};
}

// Only the wording of `original` goes through translation; the sizes read the same in every
// language.
QString label(VideoResolution resolution)
{
    switch (resolution) {
    case VideoResolution::original: return QCoreApplication::translate("VideoResolution", "Original resolution");
    case VideoResolution::p2160: return QStringLiteral("4K (2160p)");
    case VideoResolution::p1440: return QStringLiteral("1440p");
    case VideoResolution::p1080: return QStringLiteral("1080p");
    case VideoResolution::p720: return QStringLiteral("720p");
    case VideoResolution::p480: return QStringLiteral("480p");
    case VideoResolution::p360: return QStringLiteral("360p");
    }
    return {};
}

// The limit concerns the shorter side, so orientation does not matter: 1920x1080 and 1080x1920
// both just fit 1080.
std::optional<int> shortSideLimit(VideoResolution resolution)
{
    switch (resolution) {
    case VideoResolution::original: return std::nullopt;
    case VideoResolution::p2160: return 2160;
    case VideoResolution::p1440: return 1440;
    case VideoResolution::p1080: return 1080;
    case VideoResolution::p720: return 720;
    case VideoResolution::p480: return 480;
    case VideoResolution::p360: return 360;
    }
    return std::nullopt;
}

// The match is exact and case-sensitive: "p720" is found at the fifth entry, while "P720" or an
// empty text gives nullopt.
std::optional<VideoResolution> videoResolutionFromRawValue(QStringView raw)
{
    for (VideoResolution resolution : allVideoResolutions())
        if (rawValue(resolution) == raw)
            return resolution;
    return std::nullopt;
}

// Built on the first call and kept until the program ends, so the returned reference stays valid
// and callers may hold it.
const QList<VideoResolution> &allVideoResolutions()
{
    static const QList<VideoResolution> all{VideoResolution::original, VideoResolution::p2160, VideoResolution::p1440,
                                            VideoResolution::p1080,    VideoResolution::p720,  VideoResolution::p480,
                                            VideoResolution::p360};
    return all;
}

// The enumerators are numbered with their rate in hertz, so the cast gives 48000 for `hz48000` and
// 0 for `original`.
int rawValue(AudioSampleRate rate)
{
    return static_cast<int>(rate);
}

// "44.1 kHz" is translatable, unlike the whole numbers, so a language can write its own decimal
// mark.
QString label(AudioSampleRate rate)
{
    switch (rate) {
    case AudioSampleRate::original: return QCoreApplication::translate("AudioSampleRate", "Original sample rate");
    case AudioSampleRate::hz44100: return QCoreApplication::translate("AudioSampleRate", "44.1 kHz");
    case AudioSampleRate::hz48000: return QStringLiteral("48 kHz");
    case AudioSampleRate::hz96000: return QStringLiteral("96 kHz");
    }
    return {};
}

// The comparison is made in 64 bits. A stored 4294967296 stays itself and matches nothing, where
// narrowing it to int first could turn it into 0, which is `original`.
std::optional<AudioSampleRate> audioSampleRateFromRawValue(qint64 raw)
{
    for (AudioSampleRate rate : allAudioSampleRates())
        if (rawValue(rate) == raw)
            return rate;
    return std::nullopt;
}

const QList<AudioSampleRate> &allAudioSampleRates()
{
    static const QList<AudioSampleRate> all{AudioSampleRate::original, AudioSampleRate::hz44100,
                                            AudioSampleRate::hz48000, AudioSampleRate::hz96000};
    return all;
}

QString rawValue(AudioChannels channels)
{
    switch (channels) {
    case AudioChannels::original: return QStringLiteral("original");
    case AudioChannels::stereo: return QStringLiteral("stereo");
    case AudioChannels::mono: return QStringLiteral("mono");
    }
    return {};
}

QString label(AudioChannels channels)
{
    switch (channels) {
    case AudioChannels::original: return QCoreApplication::translate("AudioChannels", "Original channels");
    case AudioChannels::stereo: return QStringLiteral("Stereo");
    case AudioChannels::mono: return QStringLiteral("Mono");
    }
    return {};
}

// Returns nullopt for unknown text instead of `original`, so the caller can tell a bad value from
// a real choice.
std::optional<AudioChannels> audioChannelsFromRawValue(QStringView raw)
{
    for (AudioChannels channels : allAudioChannels())
        if (rawValue(channels) == raw)
            return channels;
    return std::nullopt;
}

const QList<AudioChannels> &allAudioChannels()
{
    static const QList<AudioChannels> all{AudioChannels::original, AudioChannels::stereo, AudioChannels::mono};
    return all;
}

QString rawValue(ReplayGainMode mode)
{
    switch (mode) {
    case ReplayGainMode::off: return QStringLiteral("off");
    case ReplayGainMode::track: return QStringLiteral("track");
    case ReplayGainMode::album: return QStringLiteral("album");
    }
    return {};
}

QString label(ReplayGainMode mode)
{
    switch (mode) {
    case ReplayGainMode::off: return QCoreApplication::translate("ReplayGainMode", "No ReplayGain");
    case ReplayGainMode::track: return QCoreApplication::translate("ReplayGainMode", "ReplayGain per track");
    case ReplayGainMode::album: return QCoreApplication::translate("ReplayGainMode", "ReplayGain per track and album");
    }
    return {};
}

// "off" is a found value, not an absent one: it returns `ReplayGainMode::off`, and nullopt means
// the text matched no mode.
std::optional<ReplayGainMode> replayGainModeFromRawValue(QStringView raw)
{
    for (ReplayGainMode mode : allReplayGainModes())
        if (rawValue(mode) == raw)
            return mode;
    return std::nullopt;
}

const QList<ReplayGainMode> &allReplayGainModes()
{
    static const QList<ReplayGainMode> all{ReplayGainMode::off, ReplayGainMode::track, ReplayGainMode::album};
    return all;
}

// The number carries its sign: `streaming` gives -14.
int rawValue(LoudnessTarget target)
{
    return int(target);
}

// The labels contain a typographic minus sign, which is part of the text translations are looked
// up by; replacing it with a hyphen would lose the existing translations.
QString label(LoudnessTarget target)
{
    switch (target) {
    case LoudnessTarget::off: return QCoreApplication::translate("LoudnessTarget", "Off");
    case LoudnessTarget::streaming: return QCoreApplication::translate("LoudnessTarget", "−14 LUFS (streaming)");
    case LoudnessTarget::podcast: return QCoreApplication::translate("LoudnessTarget", "−16 LUFS (podcasts)");
    case LoudnessTarget::replayGain: return QCoreApplication::translate("LoudnessTarget", "−18 LUFS (ReplayGain)");
    case LoudnessTarget::broadcast: return QCoreApplication::translate("LoudnessTarget", "−23 LUFS (broadcast)");
    }
    return {};
}

// The sign counts: -16 gives `podcast`, 16 gives nullopt, and 0 gives `off`.
std::optional<LoudnessTarget> loudnessTargetFromRawValue(qint64 raw)
{
    for (LoudnessTarget target : allLoudnessTargets())
        if (rawValue(target) == raw)
            return target;
    return std::nullopt;
}

// After `off` the targets run from the loudest, -14, to the quietest, -23.
const QList<LoudnessTarget> &allLoudnessTargets()
{
    static const QList<LoudnessTarget> all{LoudnessTarget::off, LoudnessTarget::streaming, LoudnessTarget::podcast,
                                           LoudnessTarget::replayGain, LoudnessTarget::broadcast};
    return all;
}
