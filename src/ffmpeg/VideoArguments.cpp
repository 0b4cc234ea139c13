/*
 * Builds the ffmpeg arguments for one video conversion as a chain of fragments, with no state kept
 * between calls. `arguments` lays down the stream maps, returns early for a stream copy, and
 * otherwise appends the format's encoders, one joined filter chain and the container flags, in
 * that order. `videoEncoderChoice` is the single decision behind both the encoder fragments and
 * `encodesWithVaapi`, so the encoder named and the upload filter added for it cannot disagree.
 */
#include "ffmpeg/VideoArguments.h"

#include "ffmpeg/AudioEncoderLimits.h"

#include <array>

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

// Index into a `Qualities` triple, ordered high, middle, low. Any other preset, an empty one
// included, gets the middle value, so the result is always within the array.
int qualityIndex(const QString &presetID)
{
    if (presetID == QLatin1String("high"))
        return 0;
    if (presetID == QLatin1String("low"))
        return 2;
    return 1;
}

using Qualities = std::array<const char *, 3>;

enum class VideoEncoder { hardware, software, vaapi };

// The H.264 or HEVC encoder for `mp4`, `mkv` and `hevc`.
VideoEncoder videoEncoderChoice(const ConversionSettings &settings, EncoderProfile profile)
{
    const bool isHevc = settings.format == OutputFormat::hevc;
    const QString softwareEncoder = isHevc ? s("libx265") : s("libx264");
    // Hardware is also wanted with acceleration switched off when the software encoder is not in
    // the list, as when libx265 is absent and the format is `hevc`.
    const bool hardwareWanted = settings.hardwareAcceleration || !settings.softwareEncoders.contains(softwareEncoder);
    if (!isVaapi(profile))
        return hardwareWanted ? VideoEncoder::hardware : VideoEncoder::software;
    const HardwareEncoders &vaapi = settings.hardwareEncoders;
    // VA-API needs both the encoder and a render node to open; lacking either, the choice falls to
    // software.
    const bool vaapiUsable = vaapi.contains(isHevc ? s("hevc_vaapi") : s("h264_vaapi")) && !vaapi.renderNode.isEmpty();
    return hardwareWanted && vaapiUsable ? VideoEncoder::vaapi : VideoEncoder::software;
}

Args aacAudio(const MediaInfo &info, EncoderProfile profile)
{
    // A source above 48 kHz is brought down to it: 96000 becomes 48000, while 44100 stays. An
    // unknown rate adds no "-ar".
    Args args{s("-c:a"), profile.aacEncoder(), s("-b:a"), s("192k")};
    if (info.audio && info.audio->sampleRate && *info.audio->sampleRate > 48000)
        args << s("-ar") << s("48000");
    return args;
}

QString gifFilter(const QString &presetID)
{
    int width = 480;
    int fps = 12;
    if (presetID == QLatin1String("high")) {
        width = 640;
        fps = 15;
    } else if (presetID == QLatin1String("low")) {
        width = 320;
        fps = 10;
    }
    // One pass does both palette steps: the frames are split, one copy yields the palette and the
    // other is drawn with it. The quotes keep the comma inside min() from ending the filter. `min`
    // never enlarges, and -2 derives an even height: 1920x1080 at the middle preset becomes
    // 480x270.
    return QStringLiteral("fps=%1,scale='min(%2,iw)':-2:flags=lanczos,split[a][b];"
                          "[a]palettegen=stats_mode=diff[p];[b][p]paletteuse=dither=bayer:bayer_scale=4:"
                          "diff_mode=rectangle")
        .arg(fps)
        .arg(width);
}

QStringList filters(const VideoStreamInfo &video, const ConversionSettings &settings)
{
    if (settings.format == OutputFormat::gif)
        return {gifFilter(settings.presetID)};
    // The limit applies to the shorter side and never enlarges; the other side follows at an even
    // size. With 720, 1920x1080 becomes 1280x720 and 1080x1920 becomes 720x1280. Both sides come
    // out even, so the parity step below is not needed as well.
    if (const std::optional<int> limit = shortSideLimit(settings.resolution))
        return {QStringLiteral("scale=w='if(gte(iw,ih),-2,trunc(min(iw,%1)/2)*2)'"
                               ":h='if(gte(iw,ih),trunc(min(ih,%1)/2)*2,-2)'")
                    .arg(*limit)};
    // 4:2:0 video needs even sides, so an odd one loses a pixel: 853x480 becomes 852x480.
    if (video.width % 2 != 0 || video.height % 2 != 0)
        return {s("scale=trunc(iw/2)*2:trunc(ih/2)*2")};
    return {};
}

Args h264Arguments(const ConversionSettings &settings, int q, EncoderProfile profile)
{
    switch (videoEncoderChoice(settings, profile)) {
    case VideoEncoder::hardware:
        // VideoToolbox's quality rises with the number, whereas the CRF and QP values below fall
        // as quality rises, hence the opposite order of the triples.
        return {s("-c:v"), s("h264_videotoolbox"), s("-q:v"),   s(Qualities{"70", "60", "48"}[q]), s("-profile:v"),
                s("high"), s("-pix_fmt"),          s("yuv420p")};
    case VideoEncoder::software:
        return {s("-c:v"),     s("libx264"), s("-preset"), s("medium"), s("-crf"), s(Qualities{"18", "22", "27"}[q]),
                s("-pix_fmt"), s("yuv420p")};
    case VideoEncoder::vaapi:
        // The frames reach the encoder as VA-API surfaces, so no pixel format is forced here.
        return {s("-c:v"), s("h264_vaapi"), s("-qp"), s(Qualities{"20", "24", "28"}[q]), s("-profile:v"), s("high")};
    }
    return {};
}

Args hevcArguments(const ConversionSettings &settings, int q, EncoderProfile profile)
{
    Args args;
    switch (videoEncoderChoice(settings, profile)) {
    case VideoEncoder::hardware:
        args = {s("-c:v"), s("hevc_videotoolbox"), s("-q:v"), s(Qualities{"68", "58", "46"}[q])};
        break;
    case VideoEncoder::software:
        args = {s("-c:v"),         s("libx265"),        s("-preset"),
                s("medium"),       s("-crf"),           s(Qualities{"20", "24", "28"}[q]),
                s("-x265-params"), s("log-level=error")};
        break;
    case VideoEncoder::vaapi: args = {s("-c:v"), s("hevc_vaapi"), s("-qp"), s(Qualities{"22", "26", "30"}[q])}; break;
    }
    // Apple's players expect HEVC in MP4 or MOV under the hvc1 tag, so it is set whichever encoder
    // was chosen.
    return args << s("-tag:v") << s("hvc1");
}

Args proresArguments(const ConversionSettings &settings, EncoderProfile profile)
{
    // The VideoToolbox encoder takes the preset's own name as its profile, while prores_ks below
    // is given a number, with 2 for any preset not listed. Both results already include the PCM
    // audio, so `arguments` adds none for this format.
    if (settings.hardwareAcceleration && !isVaapi(profile))
        return {s("-c:v"), s("prores_videotoolbox"), s("-profile:v"), settings.presetID, s("-c:a"), s("pcm_s16le")};
    const QString &p = settings.presetID;
    const QString profileNumber = p == QLatin1String("proxy") ? s("0")
        : p == QLatin1String("lt")                            ? s("1")
        : p == QLatin1String("hq")                            ? s("3")
                                                              : s("2");
    return {s("-c:v"),        s("prores_ks"), s("-profile:v"), profileNumber, s("-pix_fmt"),
            s("yuv422p10le"), s("-vendor"),   s("apl0"),       s("-c:a"),     s("pcm_s16le")};
}

} // namespace

namespace VideoArguments {

bool encodesWithVaapi(const ConversionSettings &settings, EncoderProfile profile)
{
    const auto format = settings.format.value();
    // The format must be checked first, because `videoEncoderChoice` treats everything but `hevc`
    // as H.264 and could answer `vaapi` for a format such as `webm`. A copy has no encoder to
    // upload frames for.
    const bool h264OrHevc = format == OutputFormat::mp4 || format == OutputFormat::mkv || format == OutputFormat::hevc;
    return h264OrHevc && settings.presetID != QLatin1String("copy")
        && videoEncoderChoice(settings, profile) == VideoEncoder::vaapi;
}

std::expected<QStringList, ConversionError> arguments(const MediaInfo &info, const ConversionSettings &settings,
                                                      EncoderProfile profile)
{
    if (!info.video)
        return std::unexpected(ConversionError::noVideo);
    const VideoStreamInfo &video = *info.video;
    const OutputFormat format = settings.format;

    // Capital V passes over attached pictures, so cover art is not taken for the video. The "?" on
    // the audio map below lets a source without audio convert.
    Args args{s("-map"), s("0:V:0")};
    if (format != OutputFormat::gif)
        args << s("-map") << s("0:a?");
    args << s("-map_metadata") << s("0");

    // Leaves before any filter is built, since ffmpeg cannot filter a stream it copies.
    if (settings.presetID == QLatin1String("copy")) {
        args << s("-c") << s("copy");
        if (format == OutputFormat::mp4) {
            if (video.codec == QLatin1String("hevc"))
                args << s("-tag:v") << s("hvc1");
            args << s("-movflags") << s("+faststart");
        }
        return args;
    }

    QStringList filterList = filters(video, settings);
    const int q = qualityIndex(settings.presetID);
    using AudioEncoderLimits::Container;
    switch (format.value()) {
    case OutputFormat::mp4:
    case OutputFormat::mkv:
        args << h264Arguments(settings, q, profile)
             << AudioEncoderLimits::fitted(aacAudio(info, profile), info, Container::any);
        break;
    case OutputFormat::hevc:
        args << hevcArguments(settings, q, profile)
             << AudioEncoderLimits::fitted(aacAudio(info, profile), info, Container::any);
        break;
    case OutputFormat::prores: args << proresArguments(settings, profile); break;
    case OutputFormat::webm:
        // With libvpx-vp9, a zero bitrate makes the CRF a constant quality target; otherwise it
        // would only bound a bitrate-driven encode.
        args << s("-c:v") << s("libvpx-vp9") << s("-crf") << s(Qualities{"28", "33", "38"}[q]) << s("-b:v") << s("0")
             << s("-row-mt") << s("1") << s("-deadline") << s("good") << s("-cpu-used") << s("4") << s("-pix_fmt")
             << s("yuv420p")
             << AudioEncoderLimits::fitted({s("-c:a"), s("libopus"), s("-b:a"), s("128k")}, info, Container::any);
        break;
    case OutputFormat::avi:
        args << s("-c:v") << s("mpeg4") << s("-vtag") << s("xvid") << s("-q:v") << s(Qualities{"2", "4", "7"}[q])
             << AudioEncoderLimits::fitted({s("-c:a"), s("libmp3lame"), s("-b:a"), s("192k")}, info, Container::avi);
        break;
    case OutputFormat::wmv:
        args << s("-c:v") << s("wmv2") << s("-q:v") << s(Qualities{"2", "4", "7"}[q])
             << AudioEncoderLimits::fitted({s("-c:a"), s("wmav2"), s("-b:a"), s("192k")}, info, Container::any);
        break;
    case OutputFormat::gif: args << s("-loop") << s("0"); break;
    default: break;
    }

    // Software-decoded frames are uploaded to the GPU after scaling.
    if (encodesWithVaapi(settings, profile))
        filterList << s("format=nv12,hwupload");
    // All filters share one "-vf", since a repeated option would replace the earlier one. Order
    // matters: the software scale must precede the upload, which leaves the frames in GPU memory.
    if (!filterList.isEmpty())
        args << s("-vf") << filterList.join(QLatin1Char(','));

    // Moves the index ahead of the media data, so playback can begin before the whole file has
    // arrived. The flag belongs to the MP4/MOV muxer, so the other formats go without it.
    if (format == OutputFormat::mp4 || format == OutputFormat::hevc || format == OutputFormat::prores)
        args << s("-movflags") << s("+faststart");
    return args;
}

} // namespace VideoArguments
