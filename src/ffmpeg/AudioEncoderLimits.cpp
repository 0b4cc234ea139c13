#include "AudioEncoderLimits.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>

namespace {

using AudioEncoderLimits::Container;

struct RateLimit
{
    QLatin1StringView encoder;
    Container container;
    qint64 highest; // rates above are refused
    std::span<const qint64> only; // when not empty: the only rates that work
};

// MPEG-1 rates: at the bit rate used for AVI, the half rates (MPEG-2, 16-24 kHz) cannot be
// encoded as asked, and AVI's index then makes the audio decode to twice its length.
constexpr std::array<qint64, 3> mpeg1Rates{32000, 44100, 48000};

const std::array<RateLimit, 4> rateLimits{{
    {QLatin1StringView("libvorbis"), Container::any, 192000, {}},
    {QLatin1StringView("flac"), Container::any, 384000, {}},
    {QLatin1StringView("wmav2"), Container::any, 48000, {}},
    {QLatin1StringView("libmp3lame"), Container::avi, 48000, mpeg1Rates},
}};

// Arrangements by channel count, index = count.
using Layouts = std::array<const char *, 9>;

struct ChannelLimit
{
    QLatin1StringView encoder;
    int most; // channels it carries
    Layouts layoutFor; // the arrangement used for each count; null: any named one
    std::span<const char *const> alsoTakes; // further arrangements it takes as they are
    bool namedOnly; // refuses channels the source leaves unnamed
};

// ffmpeg's own arrangement for a bare channel count (what "-ac" gives, and what it assumes
// for a file that names none).
constexpr Layouts defaultLayouts{nullptr, "mono", "stereo", "2.1", "4.0", "5.0", "5.1", "6.1", "7.1"};
constexpr Layouts upToStereo{nullptr, "mono", "stereo"};
// Vorbis and Opus (mapping family -1) share the Vorbis channel order.
constexpr Layouts vorbisLayouts{nullptr, "mono", "stereo", "3.0", "quad", "5.0", "5.1", "6.1", "7.1"};
constexpr Layouts alacLayouts{nullptr, "mono", "stereo", "3.0", "4.0", "5.0", "5.1", "6.1(back)", "7.1(wide)"};
constexpr Layouts ac3Layouts{nullptr, "mono", "stereo", "3.0", "4.0", "5.0", "5.1"};
constexpr std::array<const char *, 10> ac3AlsoTakes{
    "3.0(back)", "quad(side)", "quad",      "5.0(side)",           "2.1",
    "3.1",       "4.1",        "5.1(side)", "2 channels (FC+LFE)", "4 channels (FL+FR+LFE+BC)"};
constexpr Layouts anyNamed{};

const std::array<ChannelLimit, 8> channelLimits{{
    {QLatin1StringView("libmp3lame"), 2, upToStereo, {}, false},
    {QLatin1StringView("wmav2"), 2, upToStereo, {}, false},
    {QLatin1StringView("libopus"), 8, vorbisLayouts, {}, false},
    {QLatin1StringView("libvorbis"), 8, vorbisLayouts, {}, false},
    {QLatin1StringView("alac"), 8, alacLayouts, {}, false},
    {QLatin1StringView("ac3"), 6, ac3Layouts, ac3AlsoTakes, false},
    {QLatin1StringView("aac"), 8, anyNamed, {}, true},
    {QLatin1StringView("flac"), 8, anyNamed, {}, false},
}};

QString s(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

bool hasLowFrequency(const QString &layout)
{
    return layout.contains(QLatin1String(".1")) || layout.contains(QLatin1String("LFE"));
}

// ffmpeg names the channels of a file that does not from the channel count, but the Opus
// decoder (mapping families without a layout) and the Speex decoder replace that with their own
// unnamed channels.
bool decodesToUnnamedChannels(const AudioStreamInfo &audio)
{
    return !audio.channelLayout && (audio.codec == QLatin1String("opus") || audio.codec == QLatin1String("speex"));
}

bool takes(const ChannelLimit &limit, const QString &layout)
{
    const auto same = [&layout](const char *name) { return name && layout == QLatin1String(name); };
    return std::any_of(limit.layoutFor.cbegin(), limit.layoutFor.cend(), same)
        || std::any_of(limit.alsoTakes.begin(), limit.alsoTakes.end(), same);
}

QStringList channelCountArguments(int count, const char *layout)
{
    QStringList args{s("-ac"), QString::number(count)};
    if (layout && count < int(defaultLayouts.size()) && qstrcmp(layout, defaultLayouts[count]) != 0)
        args << s("-ch_layout") << s(layout);
    return args;
}

} // namespace

namespace AudioEncoderLimits {

QStringList sampleRateArguments(QStringView encoder, Container container, const AudioStreamInfo &audio)
{
    if (!audio.sampleRate || *audio.sampleRate <= 0)
        return {};
    const qint64 rate = *audio.sampleRate;
    for (const RateLimit &limit : rateLimits) {
        if (encoder != limit.encoder || (limit.container != Container::any && limit.container != container))
            continue;
        if (limit.only.empty())
            return rate > limit.highest ? QStringList{s("-ar"), QString::number(limit.highest)} : QStringList{};
        if (std::find(limit.only.begin(), limit.only.end(), rate) != limit.only.end())
            return {};
        // The nearest; between two equally near, the higher keeps more of the sound.
        qint64 nearest = limit.only.front();
        for (const qint64 candidate : limit.only)
            if (std::llabs(candidate - rate) <= std::llabs(nearest - rate))
                nearest = candidate;
        return {s("-ar"), QString::number(nearest)};
    }
    return {};
}

QStringList channelArguments(QStringView encoder, const AudioStreamInfo &audio)
{
    const auto limit = std::find_if(channelLimits.cbegin(), channelLimits.cend(),
                                    [encoder](const ChannelLimit &candidate) { return encoder == candidate.encoder; });
    if (limit == channelLimits.cend() || !audio.channels || *audio.channels < 1)
        return {};
    if (*audio.channels > limit->most)
        return channelCountArguments(limit->most, limit->layoutFor[limit->most]);
    const int count = int(*audio.channels);
    if (decodesToUnnamedChannels(audio))
        return limit->namedOnly ? channelCountArguments(count, nullptr) : QStringList{};

    const bool anyNamedLayout = std::all_of(limit->layoutFor.cbegin(), limit->layoutFor.cend(),
                                            [](const char *name) { return name == nullptr; });
    const QString layout = audio.channelLayout.value_or(s(defaultLayouts[count]));
    if (anyNamedLayout || takes(*limit, layout))
        return {};

    // Same count, an arrangement the encoder takes; ffmpeg maps side to back and folds centres
    // into pairs, but a low-frequency channel without a place of its own would be dropped, so
    // such a source gets the smallest arrangement that has one.
    int target = count;
    if (hasLowFrequency(layout)) {
        for (int larger = count; larger <= limit->most; ++larger)
            if (limit->layoutFor[larger] && hasLowFrequency(s(limit->layoutFor[larger]))) {
                target = larger;
                break;
            }
    }
    return channelCountArguments(target, limit->layoutFor[target]);
}

QString encoderIn(const QStringList &args)
{
    const qsizetype at = args.indexOf(QLatin1String("-c:a"));
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
}

QStringList fitted(QStringList audioArgs, const MediaInfo &info, Container container)
{
    if (!info.audio)
        return audioArgs;
    const QString encoder = encoderIn(audioArgs);
    if (!audioArgs.contains(QLatin1String("-ar")))
        audioArgs << sampleRateArguments(encoder, container, *info.audio);
    return audioArgs << channelArguments(encoder, *info.audio);
}

} // namespace AudioEncoderLimits
