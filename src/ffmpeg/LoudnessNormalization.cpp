#include "LoudnessNormalization.h"

#include "ffmpeg/ReplayGain.h"

#include <algorithm>
#include <cmath>

namespace {

QString figure(double value, double lowest, double highest)
{
    return QString::number(std::clamp(value, lowest, highest), 'f', 2);
}

// loudnorm's target range: the source's own (so the range never forces dynamic mode below
// loudnorm's widest), at least its default of 7 LU.
double targetRange(const LoudnormReading &reading)
{
    return std::clamp(std::ceil(reading.inputRange * 10) / 10, 7.0, LoudnessNormalization::widestRange);
}

QString channelFormat(std::optional<int> channels)
{
    return channels && *channels > 0 ? QStringLiteral("aformat=channel_layouts=%1c,").arg(*channels) : QString();
}

} // namespace

namespace LoudnessNormalization {

bool applies(const ConversionSettings &settings)
{
    return settings.normalization != LoudnessTarget::off && !settings.format.isVideo();
}

QString measuringName(int output)
{
    return QStringLiteral("measure%1").arg(output);
}

QString normalizingName(int output)
{
    return QStringLiteral("normalize%1").arg(output);
}

QString measuringGraph(double target, bool withLoudnorm, std::optional<int> channels)
{
    // The meter's branch brings the audio to `channels` itself.
    QString graph = ReplayGain::measuringGraph(0, channels, std::nullopt);
    if (withLoudnorm)
        graph += QStringLiteral(",loudnorm@%1=I=%2:TP=%3:LRA=%4:print_format=json")
                     .arg(measuringName(0), figure(target, -70, -5), figure(truePeakCeiling, -9, 0),
                          figure(widestRange, 1, widestRange));
    return graph;
}

QString graph(const Normalization &normalization, int output, std::optional<int> channels, int sampleRate)
{
    if (normalization.gain)
        return QStringLiteral("volume=%1dB").arg(QString::number(*normalization.gain, 'f', 2));
    if (!normalization.measured || !normalization.measured->loudnorm)
        return {};
    const SourceLoudness &measured = *normalization.measured;
    const LoudnormReading &reading = *measured.loudnorm;
    // The meter's figures over the whole programme, not loudnorm's own (which on a programme of
    // a few seconds differ by up to half a LU): the linear gain then lands on the target as the
    // meter measures it. loudnorm takes a range of 0 as "not measured" and would not be linear
    // on a steady programme; its range is given as at least a hundredth.
    return QStringLiteral("%1loudnorm@%2=I=%3:TP=%4:LRA=%5:measured_I=%6:measured_TP=%7:measured_LRA=%8:"
                          "measured_thresh=%9:offset=%10:linear=true:print_format=json,aresample=%11")
        .arg(channelFormat(channels), normalizingName(output), figure(normalization.target, -70, -5),
             figure(truePeakCeiling, -9, 0), figure(targetRange(reading), 1, widestRange),
             figure(measured.meter.integrated, -99, 0), figure(measured.meter.truePeak, -99, 99),
             figure(std::max(reading.inputRange, 0.01), 0, 99), figure(reading.inputThreshold, -99, 0))
        .arg(figure(reading.targetOffset, -99, 99))
        .arg(sampleRate);
}

AlbumGain albumGain(const Loudness &album, double target)
{
    const double wanted = target - album.integrated;
    if (!std::isfinite(album.truePeak) || album.truePeak + wanted <= truePeakCeiling)
        return {wanted, false};
    return {truePeakCeiling - album.truePeak, true};
}

bool allowsLinear(const SourceLoudness &measured, double target)
{
    const double gain = target - measured.meter.integrated;
    const bool rangeFits = !measured.loudnorm || measured.loudnorm->inputRange <= widestRange;
    return measured.meter.truePeak + gain <= truePeakCeiling && rangeFits;
}

} // namespace LoudnessNormalization
