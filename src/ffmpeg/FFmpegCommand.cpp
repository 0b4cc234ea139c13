#include "FFmpegCommand.h"

#include "ffmpeg/AudioEncoderLimits.h"
#include "ffmpeg/LoudnessArguments.h"
#include "ffmpeg/LoudnessNormalization.h"
#include "ffmpeg/VideoArguments.h"

namespace {

using Args = QStringList;

QString s(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

bool isVaapi(EncoderProfile profile)
{
    return profile.kind() == EncoderProfile::vaapi;
}

// ---- Audio formats ----

enum class BitDepth { bits16, bits24 };

BitDepth bitDepth(const QString &presetID, const AudioStreamInfo &audio)
{
    if (presetID == QLatin1String("16"))
        return BitDepth::bits16;
    if (presetID == QLatin1String("24"))
        return BitDepth::bits24;
    return audio.isHighResolution() ? BitDepth::bits24 : BitDepth::bits16;
}

Args audioEncoderArguments(const ConversionSettings &settings, const AudioStreamInfo &audio, EncoderProfile profile)
{
    const QString &p = settings.presetID;
    const QString kbps = p + QLatin1Char('k');
    const bool deep = bitDepth(p, audio) == BitDepth::bits24;
    switch (settings.format.value()) {
    case OutputFormat::mp3: {
        Args args{s("-c:a"), s("libmp3lame")};
        if (p == QLatin1String("v0"))
            args << s("-q:a") << s("0");
        else if (p == QLatin1String("v2"))
            args << s("-q:a") << s("2");
        else
            args << s("-b:a") << kbps;
        return args << s("-id3v2_version") << s("3");
    }
    case OutputFormat::aac: return {s("-c:a"), profile.aacEncoder(), s("-b:a"), kbps};
    case OutputFormat::alac: return {s("-c:a"), s("alac"), s("-sample_fmt"), deep ? s("s32p") : s("s16p")};
    case OutputFormat::flac:
        if (deep)
            return {s("-c:a"), s("flac"), s("-sample_fmt"), s("s32"), s("-bits_per_raw_sample"), s("24")};
        return {s("-c:a"), s("flac"), s("-sample_fmt"), s("s16")};
    // Past 4 GiB the RIFF sizes would wrap: the header then becomes RF64's.
    case OutputFormat::wav: return {s("-c:a"), deep ? s("pcm_s24le") : s("pcm_s16le"), s("-rf64"), s("auto")};
    case OutputFormat::aiff: return {s("-c:a"), deep ? s("pcm_s24be") : s("pcm_s16be"), s("-write_id3v2"), s("1")};
    case OutputFormat::ogg: return {s("-c:a"), s("libvorbis"), s("-q:a"), p};
    case OutputFormat::opus: return {s("-c:a"), s("libopus"), s("-b:a"), kbps};
    case OutputFormat::wma: return {s("-c:a"), s("wmav2"), s("-b:a"), kbps};
    case OutputFormat::ac3: return {s("-c:a"), s("ac3"), s("-b:a"), kbps};
    default: return {};
    }
}

bool capsAt48k(OutputFormat format)
{
    const auto value = format.value();
    return value == OutputFormat::mp3 || value == OutputFormat::aac || value == OutputFormat::wma
        || value == OutputFormat::ac3;
}

// AIFF keeps its sizes in 32 bits, and ffmpeg lets them wrap past 4 GiB: a longer output would
// claim a fraction of what it holds. A little room is left for the header and the tags.
constexpr qint64 aiffLargestSamples = (qint64(1) << 32) - 1024 * 1024;

// About how many bytes of samples the PCM output of `audio` would hold, from the source's length,
// or absent when the source's figures do not tell.
std::optional<qint64> pcmBytes(const MediaInfo &info, const ConversionSettings &settings, const AudioStreamInfo &audio)
{
    const bool rateChosen = settings.sampleRate != AudioSampleRate::original
        && settings.format.sampleRateOptions().contains(settings.sampleRate);
    const std::optional<qint64> rate =
        rateChosen ? std::optional<qint64>(rawValue(settings.sampleRate)) : audio.sampleRate;
    const std::optional<qint64> channels = settings.channels == AudioChannels::stereo ? 2
        : settings.channels == AudioChannels::mono                                    ? 1
                                                                                      : audio.channels;
    if (!info.duration || !rate || !channels || *rate <= 0 || *channels <= 0)
        return std::nullopt;
    const int bytesPerSample = bitDepth(settings.presetID, audio) == BitDepth::bits24 ? 3 : 2;
    return qint64(*info.duration * double(*rate) * double(*channels) * bytesPerSample);
}

// One track of an album file: the decoded samples are cut where the cue sheet says, counted
// from the first sample decoded, so the tracks of a file put end to end are its samples exactly.
// (Seeking instead lands on a packet's start, which moves the cut and cannot be sample-exact.)
// The album's chapters stay behind, as they describe the whole file.
Args albumTrackArguments(const AlbumTrack &track)
{
    QString trim = QStringLiteral("atrim=start_sample=%1").arg(track.startSample);
    if (track.endSample)
        trim += QStringLiteral(":end_sample=%1").arg(*track.endSample);
    Args args{s("-af"), trim + s(",asetpts=N/SR/TB"), s("-map_chapters"), s("-1")};
    for (const auto &[key, value] : track.tags())
        args << s("-metadata") << key + QLatin1Char('=') + value;
    return args;
}

std::expected<Args, ConversionError> audioArguments(const MediaInfo &info, const ConversionSettings &settings,
                                                    EncoderProfile profile,
                                                    const std::optional<Normalization> &normalization)
{
    if (!info.audio)
        return std::unexpected(ConversionError::noAudio);
    if (settings.format == OutputFormat::aiff) {
        const std::optional<qint64> bytes = pcmBytes(info, settings, *info.audio);
        if (bytes && *bytes > aiffLargestSamples)
            return std::unexpected(ConversionError(ConversionError::tooLargeForAiff, *bytes));
    }
    const AudioStreamInfo &audio = *info.audio;
    const OutputFormat format = settings.format;
    const bool isM4a = format == OutputFormat::aac || format == OutputFormat::alac;

    Args args{s("-map"), s("0:a:0")};
    if (format.supportsCoverArt() && info.coverStreamIndex) {
        args << s("-map") << QStringLiteral("0:%1").arg(*info.coverStreamIndex) << s("-c:v") << s("copy");
        if (isM4a)
            args << s("-disposition:v:0") << s("attached_pic");
    }
    // Where the container holds no tags, the stream's are the file's (Ogg keeps them there).
    args << s("-map_metadata") << (info.tagsOnAudioStream ? s("0:s:a:0") : s("0"));
    if (info.albumTrack)
        args << albumTrackArguments(*info.albumTrack);
    const Args encoderArgs = audioEncoderArguments(settings, audio, profile);
    const QString encoder = AudioEncoderLimits::encoderIn(encoderArgs);
    args << encoderArgs;

    if (settings.sampleRate != AudioSampleRate::original && format.sampleRateOptions().contains(settings.sampleRate))
        args << s("-ar") << QString::number(rawValue(settings.sampleRate));
    else if (capsAt48k(format) && audio.sampleRate && *audio.sampleRate > 48000)
        args << s("-ar") << s("48000");
    else
        args << AudioEncoderLimits::sampleRateArguments(encoder, AudioEncoderLimits::Container::any, audio);

    if (settings.channels == AudioChannels::stereo)
        args << s("-ac") << s("2");
    else if (settings.channels == AudioChannels::mono)
        args << s("-ac") << s("1");
    else
        args << AudioEncoderLimits::channelArguments(encoder, audio);

    if (isM4a)
        args << s("-movflags") << s("+faststart");
    // Normalised first, so the meter hears the output's loudness.
    if (normalization && LoudnessNormalization::applies(settings)) {
        using LoudnessArguments::optionValue;
        const int rate = optionValue(args, "-ar").value_or(int(audio.sampleRate.value_or(48000)));
        const QString filters = LoudnessNormalization::graph(*normalization, 0, optionValue(args, "-ac"), rate);
        if (!filters.isEmpty())
            LoudnessArguments::appendAudioFilter(args, filters);
    }
    LoudnessArguments::addMeasurement(args, settings);
    return args;
}

// ffmpeg reads the 16-bit PCM of a WAV file as possibly another codec's data labelled as PCM: it
// looks at the first packet and again at each doubling of what it has read, up to 32 packets. The
// analysis kept PCM through that whole search (ffprobe runs it; the analysis helper shows the
// same packets to the demuxers that could answer otherwise), so no look found anything, the
// first included; told to stop after the first look, ffmpeg reads the file exactly as it would.
// On a file of a few seconds the search costs as much as a seventh of the whole conversion.
// The WAV reader's packets of 4 KiB also cost a hand-over each on the way to the encoder (and,
// in a run of several files, a wake-up of the input's thread): packets of 16 KiB carry the same
// samples in a quarter of them. The one look then covers the first 16 KiB, which the analysis's
// search also looked at (its third look) and found PCM in.
//
// An audio output's source is decoded on one thread: ffmpeg would give a FLAC, ALAC, WavPack or
// TTA decoder a thread a core (plus one), whose start and hand-overs cost more than decoding
// such a stream takes (a run of 32 short FLAC files to MP3 spent a fifth of its processor time
// on them). The samples are the same.
Args inputOptions(const MediaInfo &info, bool isVideo)
{
    Args args;
    if (!isVideo)
        args << s("-threads") << s("1");
    const bool plainWav = info.container == QLatin1String("wav") && info.streamCount == 1 && info.audio
        && info.audio->codec == QLatin1String("pcm_s16le");
    if (plainWav)
        args << s("-max_size") << s("16384") << s("-max_probe_packets") << s("0");
    return args;
}

// With more than one input, ffmpeg reads each on a thread of its own and hands the packets over
// through a queue, 8 packets by default: its reader then wakes for nearly every packet taken, and
// with 32 inputs those wake-ups cost about a tenth of the run's processor time (twice its system
// time). A longer queue only lets each reader run further ahead; the packets are the same.
constexpr const char *sharedRunQueue = "64";

// Where the options that belong to the input at `inputAt` (rather than to the whole run) start.
qsizetype inputOptionsStart(const Args &single, qsizetype inputAt)
{
    qsizetype at = inputAt;
    while (at >= 2
           && (single.at(at - 2) == QLatin1String("-max_probe_packets")
               || single.at(at - 2) == QLatin1String("-max_size") || single.at(at - 2) == QLatin1String("-threads")))
        at -= 2;
    return at;
}

} // namespace

namespace FFmpegCommand {

QString pathArgument(const QUrl &file)
{
    const QString path = file.toLocalFile();
    // Other paths get the file: prefix, so that ffmpeg reads neither a colon as a protocol nor a
    // leading dash as an option: C:/a.mp4 becomes file:C:/a.mp4. The URL must be local, since
    // toLocalFile is empty for others.
    if (path.startsWith(QLatin1Char('/')))
        return path;
    return QStringLiteral("file:") + path;
}

std::expected<QStringList, ConversionError> arguments(const QUrl &input, const QUrl &output, const MediaInfo &info,
                                                      const ConversionSettings &requested, EncoderProfile profile,
                                                      const std::optional<Normalization> &normalization)
{
    // ffmpeg's Matroska writer keeps no display matrix: a copied phone video would play sideways.
    // Encoding turns the pictures upright instead.
    ConversionSettings settings = requested;
    if (settings.format == OutputFormat::mkv && settings.presetID == QLatin1String("copy") && info.video
        && info.video->rotation % 360 != 0)
        settings.presetID = QStringLiteral("medium");
    const bool isVideo = settings.format.isVideo();
    const std::expected<Args, ConversionError> middle = isVideo
        ? VideoArguments::arguments(info, settings, profile)
        : audioArguments(info, settings, profile, normalization);
    if (!middle)
        return std::unexpected(middle.error());

    // Errors for the message, and the closing per-stream statistics for the check of the output.
    Args args{s("-hide_banner"), s("-nostdin"),  s("-loglevel"), s("level+verbose"),
              s("-nostats"),     s("-progress"), s("pipe:1")};
    // Each output's filter graph would start a pool of one thread a core, which no audio filter
    // used here runs on: in a run of 32 files to MP3 those threads cost a fifth of its
    // processor time. The samples are the same.
    if (!isVideo)
        args << s("-filter_threads") << s("1");
    if (isVideo && settings.presetID != QLatin1String("copy") && settings.hardwareAcceleration && !isVaapi(profile))
        args << s("-hwaccel") << s("videotoolbox");
    if (isVideo && VideoArguments::encodesWithVaapi(settings, profile))
        args << s("-vaapi_device") << settings.hardwareEncoders.renderNode;
    args << s("-y") << inputOptions(info, isVideo) << s("-i") << pathArgument(input);
    args << *middle;
    args << pathArgument(output);
    return args;
}

std::expected<QStringList, ConversionError> measuringArguments(const QUrl &input, const MediaInfo &info,
                                                               const ConversionSettings &requested,
                                                               EncoderProfile profile)
{
    // The conversion's own list, without its meter, tells how the audio reaches the encoder.
    ConversionSettings settings = requested;
    settings.replayGain = ReplayGainMode::off;
    const std::expected<Args, ConversionError> conversion =
        arguments(input, QUrl::fromLocalFile(s("/dev/null")), info, settings, profile);
    if (!conversion)
        return conversion;
    const qsizetype inputAt = conversion->indexOf(s("-i"));
    Args args = conversion->first(inputAt + 2);
    args << s("-map") << s("0:a:0");
    // An album track's cut comes first, so only the track is measured.
    QString filters;
    if (const qsizetype at = conversion->indexOf(s("-af"), inputAt); at >= 0 && at + 1 < conversion->size())
        filters = conversion->at(at + 1) + QLatin1Char(',');
    filters += LoudnessNormalization::measuringGraph(rawValue(settings.normalization), !settings.normalizeAlbums,
                                                     LoudnessArguments::optionValue(*conversion, "-ac"));
    return args << s("-af") << filters << s("-vn") << s("-sn") << s("-f") << s("null") << s("-");
}

std::optional<QStringList> grouped(const QList<QStringList> &singles)
{
    if (singles.isEmpty())
        return std::nullopt;
    const QString inputOption = s("-i");
    const qsizetype firstInput = singles.first().indexOf(inputOption);
    if (firstInput < 0)
        return std::nullopt;
    const qsizetype leadingEnd = inputOptionsStart(singles.first(), firstInput);
    const Args leading = singles.first().first(leadingEnd);

    Args inputs;
    Args outputs;
    for (qsizetype index = 0; index < singles.size(); ++index) {
        const Args &single = singles.at(index);
        // The leading options, one input with its own options, then at least the output.
        if (single.size() < leadingEnd + 3 || single.first(leadingEnd) != leading)
            return std::nullopt;
        const qsizetype inputAt = single.indexOf(inputOption, leadingEnd);
        if (inputAt < 0 || single.size() < inputAt + 3 || inputOptionsStart(single, inputAt) != leadingEnd
            || single.indexOf(inputOption, inputAt + 1) >= 0)
            return std::nullopt;
        if (singles.size() > 1)
            inputs << s("-thread_queue_size") << s(sharedRunQueue);
        inputs << single.sliced(leadingEnd, inputAt + 2 - leadingEnd);

        const QString number = QString::number(index);
        bool mapped = false;
        Args own = single.sliced(inputAt + 2);
        for (qsizetype at = 0; at + 1 < own.size() - 1; ++at) {
            const QString option = own.at(at);
            QString &value = own[at + 1];
            if (option == QLatin1String("-map")) {
                // Every stream a single run maps comes from its only input, number 0.
                if (!value.startsWith(QLatin1String("0:")))
                    return std::nullopt;
                value = number + value.sliced(1);
                mapped = true;
                ++at;
            } else if (option == QLatin1String("-map_metadata")) {
                if (value != QLatin1String("0") && !value.startsWith(QLatin1String("0:")))
                    return std::nullopt;
                value = number + value.sliced(1);
                ++at;
            } else if (option == QLatin1String("-af")) {
                // Each output's measuring filter is named after its place in the run.
                value = LoudnessArguments::forOutput(value, int(index));
                value.replace(QLatin1String("loudnorm@") + LoudnessNormalization::normalizingName(0) + QLatin1Char('='),
                              QLatin1String("loudnorm@") + LoudnessNormalization::normalizingName(int(index))
                                  + QLatin1Char('='));
                ++at;
            }
        }
        // Without a -map, ffmpeg would pick streams from any of the inputs.
        if (!mapped)
            return std::nullopt;
        outputs << own;
    }
    return leading + inputs + outputs;
}

} // namespace FFmpegCommand
