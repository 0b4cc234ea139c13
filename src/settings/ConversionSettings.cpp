#include "ConversionSettings.h"

namespace {

// A rate the format does not offer is not applied.
AudioSampleRate appliedRate(const ConversionSettings &settings)
{
    return settings.format.sampleRateOptions().contains(settings.sampleRate) ? settings.sampleRate
                                                                             : AudioSampleRate::original;
}

} // namespace

bool ConversionSettings::makesSameOutputAs(const ConversionSettings &other) const
{
    if (format != other.format || presetID != other.presetID || namePattern != other.namePattern
        || replacesUnsafeCharacters != other.replacesUnsafeCharacters)
        return false;
    if (format.isVideo()) {
        // A copy is not encoded: neither the size nor the encoder applies.
        if (presetID == QLatin1StringView("copy"))
            return true;
        return hardwareAcceleration == other.hardwareAcceleration
            && (format == OutputFormat::gif || resolution == other.resolution);
    }
    // Album mode changes the outputs only when they are normalised.
    const bool sameLoudness = normalization == other.normalization
        && (normalization == LoudnessTarget::off || normalizeAlbums == other.normalizeAlbums);
    return appliedRate(*this) == appliedRate(other) && channels == other.channels && replayGain == other.replayGain
        && sameLoudness;
}
