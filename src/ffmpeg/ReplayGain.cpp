/*
 * Covers ReplayGain from measuring to tagging. The measuring graph meters a copy of the audio
 * during a conversion, the measured loudness is then turned into tag texts, and a remux copies the
 * finished file with those tags added. The tag arguments have to be passed on to the remux, and
 * both must be given the same format, since it decides which keys are filled and where they are
 * written.
 */
#include "ReplayGain.h"

#include "ffmpeg/FFmpegLoudnessReport.h"

#include <algorithm>
#include <cmath>

namespace ReplayGain {

namespace {

// The layout ffmpeg's "-ac N" gives N channels.
QString layoutFor(int channels)
{
    switch (channels) {
    case 1: return QStringLiteral("mono");
    case 2: return QStringLiteral("stereo");
    case 3: return QStringLiteral("2.1");
    case 4: return QStringLiteral("4.0");
    case 5: return QStringLiteral("5.0");
    case 6: return QStringLiteral("5.1");
    case 7: return QStringLiteral("6.1");
    case 8: return QStringLiteral("7.1");
    // Other counts have no layout here, and the caller then leaves the channels unconstrained.
    default: return {};
    }
}

QString metadata(const QString &key, const QString &value)
{
    return key + QLatin1Char('=') + value;
}

} // namespace

bool carries(OutputFormat format)
{
    switch (format.value()) {
    case OutputFormat::flac:
    case OutputFormat::ogg:
    case OutputFormat::opus:
    case OutputFormat::mp3:
    case OutputFormat::aiff:
    case OutputFormat::wma: return true;
    default: return false;
    }
}

// The audio is split in two: one copy is metered and thrown away in the null sink, the other goes
// on to the encoder. The format filter stands before the split, so the meter hears the same rate
// and channels as the output gets.
QString measuringGraph(int output, std::optional<int> channels, std::optional<int> sampleRate)
{
    QStringList format;
    if (sampleRate && *sampleRate > 0)
        format << QStringLiteral("sample_rates=%1").arg(*sampleRate);
    if (channels && !layoutFor(*channels).isEmpty())
        format << QStringLiteral("channel_layouts=") + layoutFor(*channels);
    // A rate of 44100 and 2 channels give "aformat=sample_rates=44100:channel_layouts=stereo,";
    // with neither, the graph starts at the split.
    const QString prepared =
        format.isEmpty() ? QString() : QStringLiteral("aformat=") + format.join(QLatin1Char(':')) + QLatin1Char(',');
    // The measuring branch logs its frames at "verbose" (kept out of every message) and its
    // summary at "info" as the run ends.
    return prepared
        + QStringLiteral("asplit[pass][measure];[measure]%1=peak=true:framelog=verbose,anullsink;[pass]anull")
              .arg(FFmpegLoudnessReport::filterName(output));
}

QString gainText(double loudness, double reference)
{
    // A loudness 7.5 above the reference gives "-7.50 dB". Differences that would round to zero
    // are set to zero, as -0.004 would otherwise print as "-0.00 dB".
    const double gain = reference - loudness;
    return QString::asprintf("%+.2f dB", std::abs(gain) < 0.005 ? 0.0 : gain);
}

// Turns decibels into a linear amplitude where 1.0 is full scale: -6 dB gives 0.501187, and the
// -inf of silence gives 0.000000.
QString peakText(double truePeakDb)
{
    return QString::asprintf("%.6f", std::isfinite(truePeakDb) ? std::pow(10.0, truePeakDb / 20.0) : 0.0);
}

int q78Gain(double loudness)
{
    // The gain is counted in steps of 1/256 dB: a loudness 2.5 above the reference gives -640.
    // Clamping comes before the conversion to int, so even an infinite loudness ends within the
    // signed 16-bit range.
    const double steps = std::round((opusReferenceLoudness - loudness) * 256.0);
    return int(std::clamp(steps, -32768.0, 32767.0));
}

QStringList tagArguments(OutputFormat format, const Loudness &track, const std::optional<Loudness> &album)
{
    // Every key is set, the ones not measured to nothing: values copied from the source's tags
    // would describe another file.
    const bool opus = format == OutputFormat::opus;
    // The text is built before this is called, wanted or not, which is why the album entries below
    // test `album` a second time before reading it.
    const auto value = [&](bool wanted, const QString &text) { return wanted ? text : QString(); };
    const QList<std::pair<QString, QString>> pairs{
        {QStringLiteral("REPLAYGAIN_TRACK_GAIN"), value(!opus, gainText(track.integrated))},
        {QStringLiteral("REPLAYGAIN_TRACK_PEAK"), value(!opus, peakText(track.truePeak))},
        {QStringLiteral("REPLAYGAIN_ALBUM_GAIN"),
         value(!opus && album, album ? gainText(album->integrated) : QString())},
        {QStringLiteral("REPLAYGAIN_ALBUM_PEAK"), value(!opus && album, album ? peakText(album->truePeak) : QString())},
        {QStringLiteral("R128_TRACK_GAIN"), value(opus, QString::number(q78Gain(track.integrated)))},
        {QStringLiteral("R128_ALBUM_GAIN"),
         value(opus && album, album ? QString::number(q78Gain(album->integrated)) : QString())},
    };
    // Ogg keeps its tags on the stream; the other formats on the file.
    const bool onStream = format == OutputFormat::ogg || opus;
    // A key with no text becomes "KEY=", which makes ffmpeg remove that tag from the output.
    QStringList arguments;
    for (const auto &[key, text] : pairs)
        arguments << (onStream ? QStringLiteral("-metadata:s:a:0") : QStringLiteral("-metadata"))
                  << metadata(key, text);
    return arguments;
}

QStringList remuxArguments(const QString &input, const QString &output, OutputFormat format, const QStringList &tags)
{
    // Every stream is mapped and copied without encoding, and the input's metadata is carried
    // over.
    QStringList arguments{QStringLiteral("-hide_banner"),
                          QStringLiteral("-nostdin"),
                          QStringLiteral("-loglevel"),
                          QStringLiteral("level+error"),
                          QStringLiteral("-i"),
                          input,
                          QStringLiteral("-map"),
                          QStringLiteral("0"),
                          QStringLiteral("-c"),
                          QStringLiteral("copy"),
                          QStringLiteral("-map_metadata"),
                          QStringLiteral("0")};
    // The tags have to stand after the input and before the output, because ffmpeg applies options
    // to the next file named; set explicitly, they override the copied metadata.
    arguments << tags;
    // MP3 gets its tags as ID3v2.3; the AIFF muxer writes an ID3v2 tag only when told to.
    if (format == OutputFormat::mp3)
        arguments << QStringLiteral("-id3v2_version") << QStringLiteral("3");
    else if (format == OutputFormat::aiff)
        arguments << QStringLiteral("-write_id3v2") << QStringLiteral("1");
    return arguments << output;
}

} // namespace ReplayGain
